#include "tools/replay/runner.h"

#include <type_traits>

#include "runtime/dump.h"
#include "runtime/form.h"
#include "runtime/json.h"

namespace replay {
namespace {

// Drives one session through the commands, keeping the frame clock.
class Driver {
 public:
  Driver(rt::HeadlessSession& session, std::ostream& out, const RunOptions& options)
      : s_(session), out_(out), options_(options) {}

  // Runs the commands; false when the program ended on the way.
  bool run(const std::vector<Command>& commands) {
    frame();  // the frame at t = 0
    for (const Command& c : commands) {
      if (s_.finished()) return false;
      std::visit([this](const auto& command) { execute(command); }, c);
    }
    return !s_.finished();
  }

 private:
  void execute(const Wait& w) { wait(w.ms); }
  void execute(const Key& k) { s_.key(static_cast<rt::Integer>(k.keyCode)); }
  void execute(const Repeat& r) {
    for (std::int64_t i = 0; i < r.count && !s_.finished(); ++i) {
      if (i > 0) wait(r.ms);
      if (!s_.finished()) s_.key(static_cast<rt::Integer>(r.keyCode));
    }
  }
  void execute(const Click& c) { s_.click(std::string(c.target)); }
  void execute(const Dump&) {
    if (!options_.printDumps) return;
    std::string line;
    s_.onProgram([&] { line = stateLine(s_.app()); });
    if (!s_.finished()) out_ << line << '\n';
  }

  void wait(std::int64_t ms) {
    std::int64_t target = now_ + ms;
    if (options_.onFrame) {
      while (nextFrameAt() <= target && !s_.finished()) {
        advanceTo(nextFrameAt());
        frame();
      }
    }
    advanceTo(target);
  }
  void advanceTo(std::int64_t t) {
    if (t > now_ && !s_.finished()) s_.wait(t - now_);
    now_ = t;
  }
  std::int64_t nextFrameAt() const { return frames_ * 1000 / options_.framesPerSecond; }
  void frame() {
    if (!options_.onFrame || s_.finished()) return;
    s_.onProgram([this] { options_.onFrame(s_.app()); });
    ++frames_;
  }

  rt::HeadlessSession& s_;
  std::ostream& out_;
  const RunOptions& options_;
  std::int64_t now_ = 0;
  std::int64_t frames_ = 0;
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

RunResult runScript(const Script& script, const rt::HeadlessSession::Program& program, std::ostream& out,
                    const RunOptions& options) {
  rt::HeadlessSession session(script.width, script.height, program);
  Driver driver(session, out, options);
  RunResult result;
  result.ended = !driver.run(script.commands);
  result.finalMs = session.app().now();
  if (result.ended) out << "{\"t\":" << result.finalMs << ",\"ended\":true}\n";
  return result;
}

}  // namespace replay
