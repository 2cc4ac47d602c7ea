#include "runtime/drawing/raster_canvas.h"

#include <cstring>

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

void Canvas::fill(const ClipBox& box, std::uint32_t rgb) {
  ClipBox b = clip_.intersect(box);
  if (b.empty()) return;
  // One row filled, then copied: copies run at memory speed where a plain
  // fill loop of 32-bit stores does not.
  run(b.x0, b.x1, b.y0, rgb);
  const std::size_t bytes = static_cast<std::size_t>(b.x1 - b.x0) * sizeof(std::uint32_t);
  for (int y = b.y0 + 1; y < b.y1; ++y) std::memcpy(&at(b.x0, y), &at(b.x0, b.y0), bytes);
}

}  // namespace rt
