#pragma once
// Inputs that take the player's place in the window (a recorded game shown
// again): each due at a time on the game's clock, handed to the program
// after every tick due by then, as the headless backend does.
#include <cstdint>
#include <string>

#include "runtime/values.h"

namespace rt {

struct FedInput {
  enum Kind { Key, Click } kind = Key;
  std::int64_t at = 0;  // on the game's clock
  Integer keyCode = 0;  // Key
  std::string target;   // Click: a control's or the shown form's own name
};

class InputFeed {
 public:
  virtual ~InputFeed() = default;
  // The next input, without taking it; false when there is none left.
  virtual bool peek(FedInput& next) = 0;
  virtual void pop() = 0;
  // The time at which the feed is over (after its last wait).
  virtual std::int64_t endsAt() const = 0;
};

}  // namespace rt
