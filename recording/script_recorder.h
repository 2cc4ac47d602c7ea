#pragma once
// A game recorded as it is played: every key and click the program got,
// written as a replay script at the time it got it, a line at a time and
// flushed at once, so a crash loses nothing written. When the game ends the
// script gets a final `dump`, and FILE.final.json the state line that
// korvanth-replay prints last for that script.
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/input/input_recorder.h"

namespace recording {

class ScriptRecorder : public rt::InputRecorder {
 public:
  ~ScriptRecorder() override;

  // Creates FILE and FILE.final.json (replacing them only with `force`);
  // false with `error` when either cannot be made.
  bool open(const std::string& path, bool force, std::string& error);
  // Removes both files when no game was recorded (no window opened).
  void discardIfUnused();
  // False once a write failed; `error` says why.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  void start(int widthPixels, int heightPixels) override;
  void key(std::int64_t t, rt::Integer keyCode) override;
  void click(std::int64_t t, const std::string& target) override;
  void closing(const rt::App& app) override;
  void ended(std::int64_t t) override;

 private:
  void waitUntil(std::int64_t t);
  void line(const std::string& text);
  void finish(const std::string& finalLine);

  std::string path_;
  std::FILE* script_ = nullptr;
  std::FILE* final_ = nullptr;
  bool started_ = false;
  std::int64_t t_ = 0;  // the time the script's waits have reached
  std::string error_;
};

}  // namespace recording
