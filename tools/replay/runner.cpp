#include "tools/replay/runner.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "runtime/dump.h"
#include "runtime/form.h"
#include "runtime/json.h"

namespace replay {
namespace {

// Drives one session through the commands, keeping the frame clock.
//
// Every input costs two thread handoffs between the driver and the program,
// which is most of the cost of a script that holds a key down. So a repeat,
// and a wait with frames, run as one call on the program's thread that does
// for each key and each stretch of waiting just what the session does for
// those inputs. The session checks between inputs whether a modal wait is
// over, which happens only when a form is loaded, unloaded, shown or hidden;
// so such a call stops after any step that changes those, and the rest goes
// input by input.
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
  using FormsState = std::vector<std::pair<const rt::Form*, bool>>;

  void execute(const Wait& w) { waitUntil(now_ + w.ms); }
  void execute(const Key& k) { s_.key(static_cast<rt::Integer>(k.keyCode)); }
  void execute(const Click& c) { s_.click(std::string(c.target)); }
  void execute(const Dump&) {
    if (!options_.printDumps) return;
    std::string line;
    s_.onProgram([&] { line = stateLine(s_.app()); });
    if (!s_.finished()) out_ << line << '\n';
  }

  // Key k of the repeat is due at start + k * MS.
  void execute(const Repeat& r) {
    const std::int64_t start = now_;
    const auto vk = static_cast<rt::Integer>(r.keyCode);
    std::int64_t sent = 0;
    s_.onProgram([&] {
      rt::App& app = s_.app();
      const FormsState before = formsState(app);
      while (sent < r.count) {
        if (!advanceHere(app, start + sent * r.ms, before)) return;
        if (rt::Form* f = app.activeForm()) f->deliverKey(vk, 0);  // as the session delivers a key
        ++sent;
        if (formsState(app) != before) return;
      }
    });
    for (; sent < r.count && !s_.finished(); ++sent) {
      waitUntil(start + sent * r.ms);
      if (!s_.finished()) s_.key(vk);
    }
  }

  void waitUntil(std::int64_t target) {
    if (options_.onFrame && now_ < target && !s_.finished())
      s_.onProgram([&] { advanceHere(s_.app(), target, formsState(s_.app())); });
    // Input by input, for what a change of forms left over.
    if (options_.onFrame) {
      while (nextFrameAt() <= target && !s_.finished()) {
        advanceTo(nextFrameAt());
        frame();
      }
    }
    advanceTo(target);
  }

  // On the program's thread: moves the clock to `target`, with the frames on
  // the way; false, stopping short, when the forms changed at a frame.
  bool advanceHere(rt::App& app, std::int64_t target, const FormsState& before) {
    if (options_.onFrame) {
      while (nextFrameAt() <= target) {
        moveClock(app, nextFrameAt());
        if (formsState(app) != before) return false;
        options_.onFrame(app);
        ++frames_;
      }
    }
    moveClock(app, target);
    return true;
  }
  // What the session does for a wait.
  void moveClock(rt::App& app, std::int64_t t) {
    if (t > now_) app.scheduler().advanceTo(app.now() + (t - now_));
    now_ = std::max(now_, t);
  }

  static FormsState formsState(const rt::App& app) {
    FormsState state{{app.activeForm(), true}};
    for (const rt::Form* f : app.forms()) state.emplace_back(f, f->loaded());
    return state;
  }

  // Input by input, through the session.
  void advanceTo(std::int64_t t) {
    if (t > now_ && !s_.finished()) s_.wait(t - now_);
    now_ = std::max(now_, t);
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
