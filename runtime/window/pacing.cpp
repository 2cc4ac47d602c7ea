#include "runtime/window/pacing.h"

#include <SDL.h>

#include <algorithm>

#include "runtime/window/platform.h"

namespace rt {
namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr std::int64_t kFramePeriodNs = 1'000'000'000 / 60;  // at most 60 frames a second
// Longest sleep with nothing due: bounds how long a close request from a
// signal could sit unnoticed should it not wake the wait itself.
constexpr std::int64_t kMaxSleepMs = 100;

}  // namespace

std::int64_t monotonicNs() {
  static const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 count = SDL_GetPerformanceCounter();
  // Split so that count * 1e9 cannot overflow.
  return static_cast<std::int64_t>(count / frequency * 1'000'000'000ULL +
                                   count % frequency * 1'000'000'000ULL / frequency);
}

bool Pacing::frameDue(std::int64_t now) {
  if (platform::pacesFrames()) return true;
  if (now < nextFrameNs_) return false;
  // Frames keep to a 60 Hz grid, so a slightly late one does not push the
  // next ones back; after a pause the grid starts again from now.
  nextFrameNs_ += kFramePeriodNs;
  if (nextFrameNs_ <= now) nextFrameNs_ = now + kFramePeriodNs;
  return true;
}

bool Pacing::sleep(std::int64_t now, std::initializer_list<std::int64_t> wakes) {
  std::int64_t wake = now + kMaxSleepMs * kNsPerMs;
  for (std::int64_t w : wakes)
    if (w >= 0) wake = std::min(wake, w);
  // In a page everything waits for the next animation frame: ticks due by
  // then run at it, in order, and the frame shows them all at once.
  if (wake <= now && !platform::pacesFrames()) return false;
  return platform::wait(static_cast<int>(std::max<std::int64_t>(0, wake - now + kNsPerMs - 1) / kNsPerMs));
}

}  // namespace rt
