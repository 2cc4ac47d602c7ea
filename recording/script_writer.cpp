#include "recording/script_writer.h"

#include "recording/script.h"
#include "recording/state_line.h"
#include "runtime/forms/app.h"

namespace recording {

void ScriptWriter::waitUntil(std::int64_t t) {
  if (t <= t_) return;
  sink_.line("wait " + std::to_string(t - t_) + "\n");
  t_ = t;
}

void ScriptWriter::start(int widthPixels, int heightPixels) {
  started_ = true;
  sink_.line("display " + std::to_string(widthPixels) + " " + std::to_string(heightPixels) + "\n");
}

void ScriptWriter::key(std::int64_t t, rt::Integer keyCode) {
  waitUntil(t);
  sink_.line("key " + std::to_string(keyCode) + "\n");
}

void ScriptWriter::click(std::int64_t t, const std::string& target) {
  // Only what a script can name; a click that reached nothing else did nothing.
  if (clickTarget(target).empty()) return;
  waitUntil(t);
  sink_.line("click " + target + "\n");
}

void ScriptWriter::closing(const rt::App& app) {
  waitUntil(app.now());
  sink_.line("dump\n");
  sink_.finish(stateLine(app) + "\n");
}

void ScriptWriter::ended(std::int64_t t) {
  // The replay prints the end of the program where the script ends it, and
  // skips this dump.
  sink_.line("dump\n");
  sink_.finish("{\"t\":" + std::to_string(t) + ",\"ended\":true}\n");
}

}  // namespace recording
