#include "runtime/headless/headless.h"

#include <utility>

namespace rt {
namespace {

struct InputClosed {};  // no more input: unwind the program

class HeadlessLoop : public Backend {
 public:
  HeadlessLoop(App& app, const Refill& refill) : app(app), refill_(refill) { app.setBackend(this); }
  ~HeadlessLoop() override { app.setBackend(nullptr); }

  // A modal wait (or the program's main loop) ends between two inputs: an
  // input that finds it over after the ticks before it stays for the loop
  // outside.
  void runUntil(App&, const std::function<bool()>& done) override {
    while (!done()) {
      while (queue_.empty())
        if (!refill_(queue_)) throw InputClosed{};
      app.scheduler().advanceTo(queue_.front().at);
      if (done()) return;
      TimedInput in = std::move(queue_.front());
      queue_.pop_front();
      if (in.kind == TimedInput::Call)
        in.call();
      else
        handToProgram(app, in);
    }
  }

  App& app;

 private:
  std::deque<TimedInput> queue_;
  const Refill& refill_;
};

}  // namespace

HeadlessOutcome runHeadless(int widthPixels, int heightPixels, const Program& program, const Refill& refill) {
  App app(widthPixels, heightPixels);
  return runHeadless(app, program, refill);
}

HeadlessOutcome runHeadless(App& app, const Program& program, const Refill& refill) {
  HeadlessLoop loop(app, refill);
  HeadlessOutcome outcome;
  try {
    program(loop.app);
  } catch (const ProgramEnd&) {
    outcome.ended = true;
  } catch (const InputClosed&) {
  }
  outcome.finalMs = loop.app.now();
  return outcome;
}

}  // namespace rt
