#include "runtime/forms/display.h"

#include <algorithm>
#include <cmath>

namespace rt {

Placement placeFrame(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight) {
  Placement p;
  if (logicalWidth <= 0 || logicalHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) {
    p.scale = 1;
    return p;
  }
  p.scale = std::min(outputWidth / logicalWidth, outputHeight / logicalHeight);
  int w, h;
  if (p.scale >= 1) {
    w = logicalWidth * p.scale;
    h = logicalHeight * p.scale;
  } else {
    // Fit the limiting side exactly; 64-bit products keep this exact for any size.
    bool widthLimits = static_cast<long long>(outputWidth) * logicalHeight <=
                       static_cast<long long>(outputHeight) * logicalWidth;
    w = widthLimits ? outputWidth
                    : static_cast<int>(static_cast<long long>(outputHeight) * logicalWidth / logicalHeight);
    h = widthLimits ? static_cast<int>(static_cast<long long>(outputWidth) * logicalHeight / logicalWidth)
                    : outputHeight;
  }
  p.dest = {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
  return p;
}

DisplayLayout layoutForScreen(int physicalWidth, int physicalHeight) {
  int scale = std::max(1, physicalHeight / kScaledHeight);  // Q / s >= 540
  DisplayLayout d;
  d.width = std::clamp(physicalWidth / scale, kMinLogicalWidth, kMaxLogicalWidth);
  d.height = std::clamp(physicalHeight / scale, kMinLogicalHeight, kMaxLogicalHeight);
  d.placement = placeFrame(physicalWidth, physicalHeight, d.width, d.height);
  return d;
}

std::optional<std::pair<int, int>> logicalPixelAt(const DisplayLayout& layout, int windowWidth, int windowHeight,
                                                  int outputWidth, int outputHeight, int x, int y) {
  if (windowWidth <= 0 || windowHeight <= 0) return std::nullopt;
  const int lw = layout.width, lh = layout.height;
  const double px = (x + 0.5) * outputWidth / windowWidth;
  const double py = (y + 0.5) * outputHeight / windowHeight;
  const Placement p = placeFrame(outputWidth, outputHeight, lw, lh);
  if (p.dest.w <= 0 || p.dest.h <= 0) return std::nullopt;
  const auto lx = static_cast<int>(std::floor((px - p.dest.x) * lw / p.dest.w));
  const auto ly = static_cast<int>(std::floor((py - p.dest.y) * lh / p.dest.h));
  if (lx < 0 || ly < 0 || lx >= lw || ly >= lh) return std::nullopt;
  return std::pair{lx, ly};
}

}  // namespace rt
