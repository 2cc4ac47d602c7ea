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
  void pop() override { advance(); }
  std::int64_t endsAt() const override { return timeline_.endsAt(); }
  // Why the recording's file could not be read to its end as it played
  // (it changed meanwhile), or empty.
  std::string error() const { return script_.source ? script_.source->error() : std::string(); }

 private:
  void advance();

  Script script_;
  Timeline timeline_;
  rt::TimedInput current_;
  bool hasCurrent_ = false;
};

}  // namespace recording
