#pragma once
// A script's inputs in order, each with the time it is due on the program's
// clock: the sum of the waits before it. A repeat gives its keys one by one,
// so a script of any length is walked without being spelt out in memory;
// a script read from a file as it runs is walked as its commands come.
// The replay runner hands these to the headless loop; the game shows a
// recording again in its window from the same walk.
#include <cstddef>
#include <cstdint>

#include "recording/script.h"
#include "runtime/input/timed_input.h"

namespace recording {

class Timeline {
 public:
  explicit Timeline(const Script& script) : script_(script) {}
  // The next input (a key, a click by name, or a dump); false once the
  // script has no more.
  bool next(rt::TimedInput& out);
  // The time at the script's end, after its last wait.
  std::int64_t endsAt() const { return script_.totalMs; }
  // Which of the script's repeats the last input came from, numbered from 1
  // in order, or 0 when it came from a line of its own.
  std::int64_t repeatOfLast() const { return repeatOfLast_; }

 private:
  bool nextCommand(Command& out);

  const Script& script_;
  std::size_t command_ = 0;
  std::int64_t t_ = 0;               // the time the commands so far have reached
  Repeat repeat_{};                  // a repeat under way, while repeatSent_ < its count
  std::int64_t repeatSent_ = 0;
  std::int64_t repeats_ = 0;         // repeats met so far
  std::int64_t repeatOfLast_ = 0;
};

}  // namespace recording
