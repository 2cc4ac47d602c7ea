#pragma once
// The game's clock in a window: whole milliseconds since the program started,
// read from a monotonic clock. It follows that clock without drift, but moves
// at most 250 ms from one frame to the next: after a stall (the process
// suspended, a very slow frame) the game goes on from where it was instead of
// replaying every missed tick in a burst. The time the stall swallowed is
// skipped for good. Time the program is told it stood still (a page while it
// is hidden) is skipped whole. Readings are monotonic nanoseconds from any
// origin.
#include <cstdint>

namespace rt {

class RealClock {
 public:
  static constexpr std::int64_t kMaxStepMs = 250;

  explicit RealClock(std::int64_t startNs) : startNs_(startNs) {}

  // Starts a frame at `readingNs` and returns its time: the clock's time at
  // that reading, at most kMaxStepMs past the previous frame.
  std::int64_t frame(std::int64_t readingNs);
  // The time of an input that arrived at `readingNs`, within the current
  // frame: not before the previous frame, not after this one.
  std::int64_t at(std::int64_t readingNs) const;
  // The earliest reading at which the clock shows `ms` (for sleeping until a
  // tick is due), assuming no further stall.
  std::int64_t readingFor(std::int64_t ms) const;
  // The program stood still until `readingNs` (a hidden page): none of the
  // time since the current frame passes for the game, whose next frame goes
  // on from this one's time.
  void standStill(std::int64_t readingNs);

  std::int64_t now() const { return frameMs_; }
  // Whether this frame came after a stall: later than the clock follows, so
  // that it swallowed time.
  bool stalled() const { return stalled_; }
  std::int64_t skippedMs() const { return skippedNs_ / 1'000'000; }

 private:
  // Unskipped time since start at a reading, in whole ms (never negative).
  std::int64_t follow(std::int64_t readingNs, std::int64_t skippedNs) const;

  std::int64_t startNs_;
  std::int64_t skippedNs_ = 0;       // swallowed by stalls so far
  std::int64_t skippedBeforeNs_ = 0; // as it stood before this frame
  std::int64_t previousMs_ = 0;      // the previous frame's time
  std::int64_t frameMs_ = 0;
  bool stalled_ = false;
};

}  // namespace rt
