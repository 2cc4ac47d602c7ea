#pragma once
// A script's inputs in order, each with the time it is due on the program's
// clock: the sum of the waits before it. A repeat gives its keys one by one,
// so a script of any length is walked without being spelt out in memory.
// The replay runner turns these into the headless session's inputs; the game
// shows a recording again in its window from the same walk.
#include <cstdint>
#include <string_view>

#include "tools/replay/script.h"

namespace replay {

struct TimedInput {
  enum Kind { Key, Click, Dump } kind = Key;
  std::int64_t at = 0;
  int keyCode = 0;          // Key
  std::string_view target;  // Click: one of the four names, in static storage
};

class Timeline {
 public:
  explicit Timeline(const Script& script) : script_(script) {}
  // The next input; false once the script has no more.
  bool next(TimedInput& out);
  // The time at the script's end, after its last wait.
  std::int64_t endsAt() const { return script_.totalMs; }

 private:
  const Script& script_;
  std::size_t command_ = 0;
  std::int64_t t_ = 0;               // the time the commands so far have reached
  const Repeat* repeat_ = nullptr;   // a repeat under way
  std::int64_t repeatSent_ = 0;
};

}  // namespace replay
