#pragma once
// A recording made while another is shown, kept as compact as the one shown:
// the keys one of its `repeat` lines gives are written as one `repeat` line
// again, not a line a key (a repeat of a million keys stays one line), and
// every other line passes on as it came, so that a shown recording without
// repeats is recorded again byte for byte. It replays exactly as the
// unfolded lines would.
#include <cstdint>
#include <functional>
#include <string>

#include "recording/script_writer.h"

namespace recording {

class RepeatFoldingSink : public ScriptSink {
 public:
  // `repeatOfKey`: which of the shown recording's repeats the key being
  // written comes from (ScriptFeed::takenRepeat), 0 for a key of its own.
  RepeatFoldingSink(ScriptSink& out, std::function<std::int64_t()> repeatOfKey)
      : out_(out), repeatOfKey_(std::move(repeatOfKey)) {}

  void line(const std::string& text) override;
  void finish(const std::string& finalLine) override;
  void stop(const std::string& why) override;

 private:
  // Writes the run and the wait after it, if any.
  void flush();

  ScriptSink& out_;
  std::function<std::int64_t()> repeatOfKey_;
  int key_ = -1;                  // the run's key, or -1 when there is no run
  std::int64_t repeat_ = 0;       // the shown repeat it comes from
  std::int64_t count_ = 0;        // its keys so far
  std::int64_t interval_ = 0;     // the ms between them, once it has two
  std::int64_t waitAfter_ = -1;   // a wait after its last key, or -1: it may go on the run
  std::int64_t repeatKeys_ = 0;   // keys written as repeats so far (a script holds kMaxRepeatKeys)
};

}  // namespace recording
