#pragma once
// A recorded game shown again: the script's keys and clicks, each due at its
// time on the game's clock, in place of the player's.
#include "runtime/input_feed.h"
#include "tools/replay/script.h"
#include "tools/replay/timeline.h"

namespace korvanth {

class ScriptFeed : public rt::InputFeed {
 public:
  explicit ScriptFeed(replay::Script script) : script_(std::move(script)), timeline_(script_) { advance(); }
  bool peek(rt::FedInput& next) override;
  void pop() override { advance(); }
  std::int64_t endsAt() const override { return timeline_.endsAt(); }

 private:
  void advance();

  replay::Script script_;
  replay::Timeline timeline_;
  rt::FedInput current_;
  bool hasCurrent_ = false;
};

}  // namespace korvanth
