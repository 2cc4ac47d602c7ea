#pragma once
// A recorded game shown again: the script's keys and clicks, each due at its
// time on the game's clock, in place of the player's.
#include <cstdint>

#include "recording/script.h"
#include "recording/timeline.h"
#include "runtime/input/input_feed.h"

namespace recording {

class ScriptFeed : public rt::InputFeed {
 public:
  explicit ScriptFeed(Script script) : script_(std::move(script)), timeline_(script_) { advance(); }
  bool peek(rt::TimedInput& next) override;
  void pop() override { advance(); }
  std::int64_t endsAt() const override { return timeline_.endsAt(); }

 private:
  void advance();

  Script script_;
  Timeline timeline_;
  rt::TimedInput current_;
  bool hasCurrent_ = false;
};

}  // namespace recording
