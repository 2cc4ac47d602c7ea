#include "tools/replay/runner.h"

#include <utility>
#include <vector>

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
  // A repeat is the steps key, wait, key, ..., key: 2N - 1 of them.
  void execute(const Repeat& r) {
    const std::int64_t steps = 2 * r.count - 1;
    std::int64_t step = options_.onFrame ? 0 : batch(r, steps);
    for (; step < steps && !s_.finished(); ++step) {
      if (step % 2 == 0)
        s_.key(static_cast<rt::Integer>(r.keyCode));
      else
        wait(r.ms);
    }
  }

  // Runs the first steps of a repeat in one call on the program's thread,
  // doing for each key and wait just what the session does for those inputs,
  // and saving two thread handoffs per key (most of the cost of a script
  // that holds a key down). The session checks between inputs whether a
  // modal wait is over, which happens only when a form is loaded, unloaded,
  // shown or hidden; so the batch stops after any step that changes those,
  // and the rest of the repeat goes input by input. Returns the steps done.
  std::int64_t batch(const Repeat& r, std::int64_t steps) {
    std::int64_t step = 0;
    s_.onProgram([&] {
      rt::App& app = s_.app();
      const FormsState before = formsState(app);
      while (step < steps) {
        if (step % 2 == 0) {
          if (rt::Form* f = app.activeForm()) f->deliverKey(static_cast<rt::Integer>(r.keyCode), 0);
        } else {
          app.scheduler().advanceTo(app.now() + r.ms);
          now_ += r.ms;
        }
        ++step;
        if (formsState(app) != before) break;
      }
    });
    return step;
  }

  using FormsState = std::vector<std::pair<const rt::Form*, bool>>;
  static FormsState formsState(const rt::App& app) {
    FormsState state{{app.activeForm(), true}};
    for (const rt::Form* f : app.forms()) state.emplace_back(f, f->loaded());
    return state;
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
