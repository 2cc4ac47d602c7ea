#pragma once
// The recorder: a game written as a replay script as it is played, into a
// sink (a file, or a page's memory), built the same way for each: the `display` line
// first, then every key and click the program got with the `wait` that
// brings the clock to it, and a final `dump` when the game ends, followed by
// the state line that korvanth-replay prints last for that script. Where the
// lines go is the sink's business: a file beside the game (ScriptFileSink)
// or memory (MemorySink).
//
// A script holds what korvanth-replay will run: a game that goes on past
// the longest time a script may wait (about 11.6 days), or that gets more
// keys and clicks at one instant than a script may send, is recorded up to
// there, and the sink told why the recording stops (script.h has the caps).
#include <cstdint>
#include <functional>
#include <string>

#include "recording/game_names.h"
#include "runtime/input/input_recorder.h"

namespace recording {

// Where a script's lines go, a whole line at a time.
class ScriptSink {
 public:
  virtual ~ScriptSink() = default;
  // One line of the script, newline included; after a failure, nothing.
  virtual void line(const std::string& text) = 0;
  // The script is whole: `finalLine` (newline included) is the state its
  // replay ends on.
  virtual void finish(const std::string& finalLine) = 0;
  // The script ends here, incomplete, for the reason given: what it holds
  // replays, but no final state follows.
  virtual void stop(const std::string& why) = 0;
};

// A script kept in memory, for tests and for a recording that is not a file.
class MemorySink : public ScriptSink {
 public:
  void line(const std::string& text) override { script += text; }
  void finish(const std::string& finalLine) override {
    finalState = finalLine;
    finished = true;
  }
  void stop(const std::string& why) override { stopped = why; }
  std::string script;
  std::string finalState;
  bool finished = false;
  std::string stopped;  // why the script ended incomplete
};

class ScriptWriter : public rt::InputRecorder {
 public:
  // `names`: what the game's clicks and state lines name (see game_names.h).
  ScriptWriter(ScriptSink& sink, const GameNames& names) : sink_(sink), names_(names) {}

  void start(int widthPixels, int heightPixels) override;
  void key(std::int64_t t, rt::Integer keyCode) override;
  void click(std::int64_t t, const std::string& target) override;
  void closing(const rt::App& app) override;
  void ended(std::int64_t t) override;
  // The display gone: the recording ends as on a close request (once the
  // game started), and then `afterDisplayLost` runs: the game's last words,
  // for the program ends without returning to it.
  void displayLost(const rt::App* app) override;
  std::function<void()> afterDisplayLost;

  bool started() const { return started_; }
  // The game is shown calm: its script says so after the display line.
  void setCalm(bool calm) { calm_ = calm; }

 private:
  bool admit(std::int64_t t);
  bool oneMore();
  void waitUntil(std::int64_t t);

  ScriptSink& sink_;
  GameNames names_;
  bool started_ = false;
  bool calm_ = false;
  bool stopped_ = false;
  std::int64_t t_ = 0;  // the time the script's waits have reached
  std::int64_t atOnce_ = 0;  // keys and clicks written at t_
};

}  // namespace recording
