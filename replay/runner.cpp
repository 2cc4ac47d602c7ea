#include "replay/runner.h"

#include <deque>
#include <utility>

#include "recording/state_line.h"
#include "recording/timeline.h"

namespace replay {
namespace {

// Turns the script's inputs into the headless loop's, a batch at a time: the
// frames that fall on the way (a call at each), and a dump as a call that
// prints the state. The times are the script's own, which the program's
// clock follows.
class Inputs {
 public:
  Inputs(const recording::Script& script, std::ostream& out, const RunOptions& options)
      : timeline_(script), names_(script.names), out_(out), options_(options) {}

  // Appends the next batch; false when the script has no more.
  bool refill(std::deque<rt::TimedInput>& queue) {
    rt::TimedInput in;
    while (queue.size() < kBatch) {
      if (!timeline_.next(in)) {
        if (ended_) return !queue.empty();
        ended_ = true;
        framesUntil(timeline_.endsAt(), queue);
        queue.push_back(rt::TimedInput::wait(timeline_.endsAt()));  // the waits after the last input
        return true;
      }
      framesUntil(in.at, queue);
      if (in.kind == rt::TimedInput::Dump) {
        if (!options_.printDumps) continue;
        in.kind = rt::TimedInput::Call;
        in.call = [this] { out_ << recording::stateLine(*app_, names_) << '\n'; };
      }
      queue.push_back(std::move(in));
    }
    return true;
  }

  rt::App* app_ = nullptr;  // set once the program runs

 private:
  static constexpr std::size_t kBatch = 1024;

  // A frame at every frame time up to `t`, each after the ticks due by then.
  void framesUntil(std::int64_t t, std::deque<rt::TimedInput>& q) {
    if (!options_.onFrame) return;
    for (std::int64_t at; (at = frames_ * 1000 / options_.framesPerSecond) <= t; ++frames_)
      q.push_back(rt::TimedInput::callAt(at, [this] { options_.onFrame(*app_); }));
  }

  recording::Timeline timeline_;
  recording::GameNames names_;
  std::ostream& out_;
  const RunOptions& options_;
  std::int64_t frames_ = 0;
  bool ended_ = false;
};

}  // namespace

rt::HeadlessOutcome runScript(const recording::Script& script, const rt::Program& program, std::ostream& out,
                              const RunOptions& options) {
  Inputs inputs(script, out, options);
  rt::HeadlessOutcome outcome = rt::runHeadless(
      script.width, script.height,
      [&](rt::App& app) {
        inputs.app_ = &app;
        program(app);
      },
      [&](std::deque<rt::TimedInput>& queue) { return inputs.refill(queue); });
  if (outcome.ended) out << "{\"t\":" << outcome.finalMs << ",\"ended\":true}\n";
  return outcome;
}

}  // namespace replay
