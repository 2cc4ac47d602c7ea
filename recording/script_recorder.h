#pragma once
// A game recorded as it is played: every key and click the program got,
// written as a replay script at the time it got it, a whole line at a time
// with one write, so a crash or a full disk loses nothing written and leaves
// no part of a line. When the game ends the script gets a final `dump`, and
// FILE.final.json the state line that korvanth-replay prints last for that
// script.
//
// The new recording is made under a temporary name beside FILE and takes
// FILE's place once its first line is written: until then an old FILE (or
// what a symbolic link named FILE points at) is left as it was, and a game
// that never starts leaves the folder as it found it. FILE.final.json is
// written only at the end, the same way, so after a crash there is none.
// Nothing is removed, cut or renamed over but what the recorder made itself
// and, with `force`, FILE and FILE.final.json, each only while it is a
// regular file or a symbolic link.
#include <cstdint>
#include <string>

#include "runtime/input/input_recorder.h"

namespace recording {

class ScriptRecorder : public rt::InputRecorder {
 public:
  ~ScriptRecorder() override;

  // Checks FILE and FILE.final.json (each must be new, or with `force` a
  // regular file or a symbolic link) and makes the temporary file for the
  // recording; false with `error` when either name is taken or the
  // temporary file cannot be made.
  bool open(const std::string& path, bool force, std::string& error);
  // Removes the temporary file when no game was recorded (no window opened).
  void discardIfUnused();
  // False once the recording could not be written whole; `error` says why.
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
  void putInPlace();
  void finish(const std::string& finalLine);
  void fail(const std::string& name, int errorNumber);

  std::string path_;
  bool force_ = false;
  int fd_ = -1;
  std::string temporary_;  // the recording's name until it is in place
  bool inPlace_ = false;
  std::int64_t written_ = 0;  // bytes of whole lines in the file
  bool started_ = false;
  std::int64_t t_ = 0;  // the time the script's waits have reached
  std::string error_;
};

}  // namespace recording
