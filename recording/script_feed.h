#pragma once
// A recorded game shown again: the script's keys and clicks, each due at its
// time on the game's clock, in place of the player's.
#include <cstdint>
#include <string>

#include "recording/script.h"
#include "recording/timeline.h"
#include "runtime/input/input_feed.h"

namespace recording {

class ScriptFeed : public rt::InputFeed {
 public:
  explicit ScriptFeed(Script script) : script_(std::move(script)), timeline_(script_) { advance(); }
  bool peek(rt::TimedInput& next) override;
  void pop() override {
    takenRepeat_ = currentRepeat_;
    advance();
  }
  std::int64_t endsAt() const override { return timeline_.endsAt(); }
  // Which of the script's repeats the input last taken came from, numbered
  // from 1, or 0 when it came from a line of its own: a recording made
  // while this one is shown keeps its repeats (RepeatFoldingSink).
  std::int64_t takenRepeat() const { return takenRepeat_; }
  // Why the recording's file could not be read to its end as it played
  // (it changed meanwhile), or empty.
  std::string error() const { return script_.source ? script_.source->error() : std::string(); }

 private:
  void advance();

  Script script_;
  Timeline timeline_;
  rt::TimedInput current_;
  bool hasCurrent_ = false;
  std::int64_t currentRepeat_ = 0;  // the repeat current_ comes from
  std::int64_t takenRepeat_ = 0;
};

}  // namespace recording
