#include "tools/replay/runner.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "runtime/dump.h"
#include "runtime/form.h"
#include "runtime/json.h"

namespace replay {
namespace {

// Turns the script's commands into the headless session's inputs, a batch at
// a time: a repeat into its keys with waits between them, a wait into waits
// split at the frames that fall on the way (with a frame input at each), a
// dump into a call that prints the state. The times here are the script's
// own (the sum of its waits so far), which the program's clock follows.
class Inputs {
 public:
  Inputs(const Script& script, std::ostream& out, const RunOptions& options)
      : commands_(script.commands), out_(out), options_(options) {}

  // Appends the next batch; false when the script has no more.
  bool refill(std::deque<rt::Input>& queue) {
    if (!started_) {
      started_ = true;
      frameAt(0, queue);  // the frame at t = 0
    }
    while (queue.size() < kBatch) {
      if (repeatSent_ < repeatCount()) {
        sendRepeatKey(queue);
        continue;
      }
      if (next_ == commands_.size()) return !queue.empty();
      const Command& c = commands_[next_++];
      repeatSent_ = 0;
      std::visit([&](const auto& command) { add(command, queue); }, c);
    }
    return true;
  }

 private:
  static constexpr std::size_t kBatch = 1024;

  void add(const Wait& w, std::deque<rt::Input>& q) { waitUntil(t_ + w.ms, q); }
  void add(const Key& k, std::deque<rt::Input>& q) { q.push_back(rt::Input::key(static_cast<rt::Integer>(k.keyCode))); }
  void add(const Click& c, std::deque<rt::Input>& q) { q.push_back(rt::Input::click(std::string(c.target))); }
  void add(const Dump&, std::deque<rt::Input>& q) {
    if (!options_.printDumps) return;
    q.push_back(rt::Input::callOf([this] { out_ << stateLine(*app_) << '\n'; }));
  }
  // Key k of the repeat is due at start + k * MS.
  void add(const Repeat& r, std::deque<rt::Input>&) {
    repeat_ = &r;
    repeatStart_ = t_;
  }
  std::int64_t repeatCount() const { return repeat_ ? repeat_->count : 0; }
  void sendRepeatKey(std::deque<rt::Input>& q) {
    waitUntil(repeatStart_ + repeatSent_ * repeat_->ms, q);
    q.push_back(rt::Input::key(static_cast<rt::Integer>(repeat_->keyCode)));
    if (++repeatSent_ == repeat_->count) repeat_ = nullptr;
  }

  void waitUntil(std::int64_t target, std::deque<rt::Input>& q) {
    if (options_.onFrame) {
      while (nextFrameAt() <= target) frameAt(nextFrameAt(), q);
    }
    if (target > t_) q.push_back(rt::Input::waitFor(target - t_));
    t_ = std::max(t_, target);
  }
  // Moves to the next frame's time `at` and shows the frame there.
  void frameAt(std::int64_t at, std::deque<rt::Input>& q) {
    if (!options_.onFrame) return;
    if (at > t_) q.push_back(rt::Input::waitFor(at - t_));
    t_ = std::max(t_, at);
    q.push_back(rt::Input::frame());
    ++frames_;
  }
  std::int64_t nextFrameAt() const { return frames_ * 1000 / options_.framesPerSecond; }

 public:
  const rt::App* app_ = nullptr;  // set once the program runs, for dumps

 private:
  const std::vector<Command>& commands_;
  std::ostream& out_;
  const RunOptions& options_;
  std::size_t next_ = 0;
  const Repeat* repeat_ = nullptr;
  std::int64_t repeatStart_ = 0, repeatSent_ = 0;
  std::int64_t t_ = 0;  // the script's time at the end of what was queued
  std::int64_t frames_ = 0;
  bool started_ = false;
};

}  // namespace

std::string stateLine(const rt::App& app) {
  rt::Json j;
  j.beginObject();
  j.key("t").value(static_cast<std::int64_t>(app.now()));
  j.key("shown");
  if (const rt::Form* shown = app.activeForm())
    j.value(std::string_view(shown->name()));
  else
    j.null();
  j.key("intro");
  const rt::Form* intro = app.findForm("frmIntro");
  if (intro != nullptr && intro->loaded())
    rt::writeFormState(j, *intro);
  else
    j.null();
  j.key("battle");
  if (const rt::Form* battle = app.findForm("frmBattle"))
    rt::writeFormState(j, *battle);
  else
    j.null();
  j.endObject();
  return j.str();
}

RunResult runScript(const Script& script, const rt::Program& program, std::ostream& out,
                    const RunOptions& options) {
  Inputs inputs(script, out, options);
  rt::HeadlessOutcome outcome = rt::runHeadless(
      script.width, script.height,
      [&](rt::App& app) {
        inputs.app_ = &app;
        program(app);
      },
      [&](std::deque<rt::Input>& queue) { return inputs.refill(queue); }, options.onFrame);
  RunResult result;
  result.ended = outcome.ended;
  result.finalMs = outcome.finalMs;
  if (result.ended) out << "{\"t\":" << result.finalMs << ",\"ended\":true}\n";
  return result;
}

}  // namespace replay
