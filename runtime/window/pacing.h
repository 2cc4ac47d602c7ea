#pragma once
// When the window works: the real clock's readings; frames on a 60 Hz grid
// where the backend paces them (a window), or at the page's animation
// frames; and between turns of the loop, a sleep until the next thing due
// (a tick, a frame, an input) or an event.
#include <cstdint>
#include <initializer_list>

namespace rt {

// Monotonic nanoseconds, the readings the real clock is fed with.
std::int64_t monotonicNs();

class Pacing {
 public:
  // Whether a frame may be shown at `now`; one that may takes its place on
  // the grid.
  bool frameDue(std::int64_t now);
  // Where the next frame stands on the grid.
  std::int64_t nextFrameNs() const { return nextFrameNs_; }

  // Sleeps until the earliest of `wakes` (readings; negative ones are none)
  // or an event, at most a tenth of a second; in a page, until the next
  // animation frame. True when the program stood still meanwhile (a page
  // hidden): that time is not the game's.
  bool sleep(std::int64_t now, std::initializer_list<std::int64_t> wakes);

 private:
  std::int64_t nextFrameNs_ = 0;
};

}  // namespace rt
