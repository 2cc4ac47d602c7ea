#include "runtime/input/real_clock.h"

#include <algorithm>

namespace rt {

namespace {
constexpr std::int64_t kNsPerMs = 1'000'000;
}

std::int64_t RealClock::follow(std::int64_t readingNs, std::int64_t skippedNs) const {
  return std::max<std::int64_t>(0, (readingNs - startNs_ - skippedNs) / kNsPerMs);
}

std::int64_t RealClock::frame(std::int64_t readingNs) {
  previousMs_ = frameMs_;
  skippedBeforeNs_ = skippedNs_;
  std::int64_t t = follow(readingNs, skippedNs_);
  stalled_ = t > frameMs_ + kMaxStepMs;
  if (stalled_) {
    // Swallow the stall, keeping the sub-millisecond phase so that the
    // clock still ticks over on exact millisecond boundaries afterwards.
    std::int64_t target = frameMs_ + kMaxStepMs;
    skippedNs_ += (t - target) * kNsPerMs;
    t = target;
  }
  frameMs_ = std::max(frameMs_, t);
  return frameMs_;
}

std::int64_t RealClock::at(std::int64_t readingNs) const {
  // Inputs that came during a stall are placed as if it had not swallowed
  // their share yet, then kept inside this frame.
  return std::clamp(follow(readingNs, skippedBeforeNs_), previousMs_, frameMs_);
}

std::int64_t RealClock::readingFor(std::int64_t ms) const { return startNs_ + skippedNs_ + ms * kNsPerMs; }

void RealClock::standStill(std::int64_t readingNs) {
  // The clock reads this frame's time at `readingNs`, and follows on from there.
  skippedNs_ = std::max(skippedNs_, readingNs - startNs_ - frameMs_ * kNsPerMs);
}

}  // namespace rt
