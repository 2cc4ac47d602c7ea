#pragma once
// A game recorded to a file as it is played: the script writer's lines
// going to a file sink (script_writer.h, script_file_sink.h), as the
// window's recorder.
#include <cstdint>
#include <functional>
#include <string>

#include "recording/script_file_sink.h"
#include "recording/script_writer.h"

namespace recording {

class ScriptRecorder : public rt::InputRecorder {
 public:
  // See ScriptFileSink::open.
  bool open(const std::string& path, bool force, std::string& error) { return file_.open(path, force, error); }
  // Removes the temporary file when no game was recorded (no window opened).
  void discardIfUnused() { file_.discardIfUnused(); }
  // False once the recording could not be written whole; `error` says why.
  bool ok() const { return file_.ok(); }
  const std::string& error() const { return file_.error(); }
  // The recording is whole, its final state missing: why.
  const std::string& finalStateError() const { return file_.finalStateError(); }
  // The recording's own name when another game took FILE first.
  const std::string& ownName() const { return file_.ownName(); }

  void setCalm(bool calm) { writer_.setCalm(calm); }
  void start(int widthPixels, int heightPixels) override { writer_.start(widthPixels, heightPixels); }
  void key(std::int64_t t, rt::Integer keyCode) override { writer_.key(t, keyCode); }
  void click(std::int64_t t, const std::string& target) override { writer_.click(t, target); }
  void closing(const rt::App& app) override { writer_.closing(app); }
  void ended(std::int64_t t) override { writer_.ended(t); }
  // The display gone: the recording ends as on a close request, and then
  // `afterDisplayLost` runs (the game's last words: the program ends
  // without returning to it).
  void displayLost(const rt::App* app) override {
    if (app && writer_.started()) writer_.closing(*app);
    discardIfUnused();
    if (afterDisplayLost) afterDisplayLost();
  }
  std::function<void()> afterDisplayLost;

 private:
  ScriptFileSink file_;
  ScriptWriter writer_{file_};
};

}  // namespace recording
