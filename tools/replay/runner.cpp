#include "tools/replay/runner.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "runtime/dump.h"
#include "runtime/form.h"
#include "runtime/json.h"
#include "tools/replay/timeline.h"

namespace replay {
namespace {

// Turns the script's inputs into the headless session's, a batch at a time:
// before each input the wait that brings the clock to its time, split at the
// frames that fall on the way (with a frame input at each); a dump becomes a
// call that prints the state. The times are the script's own, which the
// program's clock follows.
class Inputs {
 public:
  Inputs(const Script& script, std::ostream& out, const RunOptions& options)
      : timeline_(script), out_(out), options_(options) {}

  // Appends the next batch; false when the script has no more.
  bool refill(std::deque<rt::Input>& queue) {
    if (!started_) {
      started_ = true;
      frameAt(0, queue);  // the frame at t = 0
    }
    TimedInput in;
    while (queue.size() < kBatch) {
      if (!timeline_.next(in)) {
        if (!ended_) waitUntil(timeline_.endsAt(), queue);  // the waits after the last input
        ended_ = true;
        return !queue.empty();
      }
      waitUntil(in.at, queue);
      switch (in.kind) {
        case TimedInput::Key:
          queue.push_back(rt::Input::key(static_cast<rt::Integer>(in.keyCode)));
          break;
        case TimedInput::Click:
          queue.push_back(rt::Input::click(std::string(in.target)));
          break;
        case TimedInput::Dump:
          if (options_.printDumps) queue.push_back(rt::Input::callOf([this] { out_ << stateLine(*app_) << '\n'; }));
          break;
      }
    }
    return true;
  }

  const rt::App* app_ = nullptr;  // set once the program runs, for dumps

 private:
  static constexpr std::size_t kBatch = 1024;

  void waitUntil(std::int64_t target, std::deque<rt::Input>& q) {
    if (options_.onFrame)
      while (nextFrameAt() <= target) frameAt(nextFrameAt(), q);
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

  Timeline timeline_;
  std::ostream& out_;
  const RunOptions& options_;
  std::int64_t t_ = 0;  // the time at the end of what was queued
  std::int64_t frames_ = 0;
  bool started_ = false, ended_ = false;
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
