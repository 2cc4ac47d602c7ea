/*
 * Records a game as a script file of display, wait, key, click and dump lines, plus a companion
 * path.final.json that holds one final line. open creates both files or neither. start marks the
 * recording as used, and discardIfUnused deletes both files if it never was. Each script line is
 * flushed as it is written; the first write failure is kept in error_ and later ones are ignored.
 */
#include "app/script_recorder.h"

#include <cerrno>
#include <cstring>

#include "runtime/files.h"
#include "tools/replay/runner.h"
#include "tools/replay/script.h"

namespace korvanth {
namespace {

// On failure, `error` gets the path and the reason; an existing file (errno EEXIST) gets a hint at
// --force instead of the system message.
std::FILE* create(const std::string& path, bool force, std::string& error) {
  // Never over an existing file unless asked to.
  std::FILE* f = rt::createFile(path, force);
  if (!f)
    error = path + ": " + (errno == EEXIST ? std::string("exists (--force replaces it)") : std::strerror(errno));
  return f;
}

}  // namespace

ScriptRecorder::~ScriptRecorder() {
  if (script_) std::fclose(script_);
  if (final_) std::fclose(final_);
}

bool ScriptRecorder::open(const std::string& path, bool force, std::string& error) {
  path_ = path;
  script_ = create(path, force, error);
  if (!script_) return false;
  final_ = create(path + ".final.json", force, error);
  // If the final file cannot be made, the script file just created is closed and deleted, so a
  // failed open leaves neither file behind.
  if (!final_) {
    std::fclose(script_);
    script_ = nullptr;
    rt::removeFile(path);
    return false;
  }
  return true;
}

void ScriptRecorder::discardIfUnused() {
  // Does nothing once start has run or if open never succeeded.
  if (started_ || !script_) return;
  std::fclose(script_);
  std::fclose(final_);
  script_ = final_ = nullptr;
  rt::removeFile(path_);
  rt::removeFile(path_ + ".final.json");
}

void ScriptRecorder::line(const std::string& text) {
  if (!script_) return;
  // Each line is flushed as written, so what was recorded so far is already on disk; only the
  // first failure is kept.
  if (std::fputs(text.c_str(), script_) < 0 || std::fputc('\n', script_) < 0 || std::fflush(script_) != 0) {
    if (error_.empty()) error_ = path_ + ": " + std::strerror(errno);
  }
}

// Writes the gap since the last written time, then moves the clock forward. For example, t_ 100
// and t 250 write "wait 150" and set t_ to 250. A t at or before t_ writes nothing, so t_ never
// goes back.
void ScriptRecorder::waitUntil(std::int64_t t) {
  if (t > t_) line("wait " + std::to_string(t - t_));
  if (t > t_) t_ = t;
}

void ScriptRecorder::start(int widthPixels, int heightPixels) {
  started_ = true;
  line("display " + std::to_string(widthPixels) + " " + std::to_string(heightPixels));
}

void ScriptRecorder::key(std::int64_t t, rt::Integer keyCode) {
  waitUntil(t);
  line("key " + std::to_string(keyCode));
}

void ScriptRecorder::click(std::int64_t t, const std::string& target) {
  // Only what a script can name; a click that reached nothing else did nothing.
  if (replay::clickTarget(target).empty()) return;
  waitUntil(t);
  line("click " + target);
}

void ScriptRecorder::closing(const rt::App& app) {
  // The wait up to the app's present time puts the replay's dump at the moment the final state
  // line is taken.
  waitUntil(app.now());
  line("dump");
  finish(replay::stateLine(app));
}

void ScriptRecorder::ended(std::int64_t t) {
  // The replay prints the end of the program where the script ends it, and
  // skips this dump.
  line("dump");
  finish("{\"t\":" + std::to_string(t) + ",\"ended\":true}");
}

// final_ becomes null even when writing or closing fails, so a second finish and the destructor
// both leave it alone.
void ScriptRecorder::finish(const std::string& finalLine) {
  if (!final_) return;
  if (std::fputs(finalLine.c_str(), final_) < 0 || std::fputc('\n', final_) < 0 || std::fclose(final_) != 0) {
    if (error_.empty()) error_ = path_ + ".final.json: " + std::strerror(errno);
  }
  final_ = nullptr;
}

}  // namespace korvanth
