#include "recording/script_writer.h"

#include "recording/script.h"
#include "recording/state_line.h"
#include "runtime/forms/app.h"

namespace recording {

void ScriptWriter::waitUntil(std::int64_t t) {
  if (t <= t_) return;
  sink_.line("wait " + std::to_string(t - t_) + "\n");
  t_ = t;
  atOnce_ = 0;
}

// Whether a line at `t` stays within what a script may hold; if not, the
// recording stops before it, for good.
bool ScriptWriter::admit(std::int64_t t) {
  if (stopped_) return false;
  if (t > kMaxScriptMs) {
    stopped_ = true;
    sink_.stop("the game went on past " + std::to_string(kMaxScriptMs) +
               " ms (about 11.6 days), the longest a recording holds; it replays to there");
    return false;
  }
  return true;
}

void ScriptWriter::start(int widthPixels, int heightPixels) {
  started_ = true;
  sink_.line("display " + std::to_string(widthPixels) + " " + std::to_string(heightPixels) + "\n");
  if (calm_) sink_.line("calm\n");
}

void ScriptWriter::key(std::int64_t t, rt::Integer keyCode) {
  if (!admit(t)) return;
  waitUntil(t);
  if (!oneMore()) return;
  sink_.line("key " + std::to_string(keyCode) + "\n");
}

bool ScriptWriter::oneMore() {
  if (++atOnce_ <= kMaxInputsAtOnce) return true;
  stopped_ = true;
  sink_.stop("more than " + std::to_string(kMaxInputsAtOnce) +
             " keys and clicks came at one instant, more than a recording holds; it replays to there");
  return false;
}

void ScriptWriter::click(std::int64_t t, const std::string& target) {
  // Only what a script can name; a click that reached nothing else did nothing.
  if (clickTarget(target, names_).empty() || !admit(t)) return;
  waitUntil(t);
  if (!oneMore()) return;
  sink_.line("click " + target + "\n");
}

void ScriptWriter::closing(const rt::App& app) {
  if (!admit(app.now())) return;
  waitUntil(app.now());
  sink_.line("dump\n");
  sink_.finish(stateLine(app, names_) + "\n");
}

void ScriptWriter::displayLost(const rt::App* app) {
  if (app && started_) closing(*app);
  if (afterDisplayLost) afterDisplayLost();
}

void ScriptWriter::ended(std::int64_t t) {
  // The replay prints the end of the program where the script ends it, and
  // skips this dump. (The end comes with a click the script holds, or with
  // nothing since the last line: within the caps.)
  if (stopped_) return;
  sink_.line("dump\n");
  sink_.finish("{\"t\":" + std::to_string(t) + ",\"ended\":true}\n");
}

}  // namespace recording
