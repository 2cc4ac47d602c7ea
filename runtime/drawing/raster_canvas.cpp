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

void Canvas::blendRuns(const CoverageRun* runs, std::size_t count, int originX, int originY, const ClipBox& reach,
                       std::uint32_t rgb, const std::uint32_t* overBlack) {
  const ClipBox placed{originX + reach.x0, originY + reach.y0, originX + reach.x1, originY + reach.y1};
  const ClipBox inside = clip_.intersect(placed);
  if (inside.empty()) return;
  if (inside.x0 != placed.x0 || inside.y0 != placed.y0 || inside.x1 != placed.x1 || inside.y1 != placed.y1) {
    for (std::size_t i = 0; i < count; ++i) {
      const CoverageRun& r = runs[i];
      blendRun(originX + r.x, originX + r.x + r.length, originY + r.y, rgb, r.coverage, overBlack[r.coverage]);
    }
    return;
  }
  std::uint32_t* const pixels = frame_->pixels.data();
  const std::ptrdiff_t width = frame_->width;
  for (std::size_t i = 0; i < count; ++i) {
    const CoverageRun& r = runs[i];
    std::uint32_t* p = pixels + static_cast<std::ptrdiff_t>(originY + r.y) * width + (originX + r.x);
    std::uint32_t* const end = p + r.length;
    if (r.coverage == 255) {
      fillPixels(p, static_cast<std::size_t>(r.length), rgb);
      continue;
    }
    const std::uint32_t black = overBlack[r.coverage];
    for (; p != end; ++p) *p = *p == kOpaque ? black : blendPixel(*p, rgb, r.coverage);
  }
}

}  // namespace rt
