#pragma once
// Inputs that take the player's place in the window (a recorded game shown
// again): keys and clicks, each due at its time on the game's clock.
#include <cstdint>

#include "runtime/input/timed_input.h"

namespace rt {

class InputFeed {
 public:
  virtual ~InputFeed() = default;
  // The next input, without taking it; false when there is none left.
  virtual bool peek(TimedInput& next) = 0;
  virtual void pop() = 0;
  // The time at which the feed is over (after its last wait).
  virtual std::int64_t endsAt() const = 0;
};

}  // namespace rt
