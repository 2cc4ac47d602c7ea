#include "runtime/raster_canvas.h"

namespace rt {

ClipBox boxAt(long long x, long long y, long long width, long long height) {
  // Far enough that nothing on a frame can tell, near enough that sums of a
  // few of these never overflow an int.
  static constexpr long long kFar = 1LL << 28;
  auto clamp = [](long long v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
  width = std::max(0LL, width);
  height = std::max(0LL, height);
  return {clamp(x), clamp(y), clamp(x + width), clamp(y + height)};
}

}  // namespace rt
