#include "runtime/forms/display.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

// floor(a * b / c) for positive numbers, in 64 bits so that no screen size
// can overflow it and 1366 x 768 gives exactly 960.
int mulDiv(long long a, long long b, long long c) { return static_cast<int>(a * b / c); }

// ceil(a * b / c) for positive numbers.
int mulDivUp(long long a, long long b, long long c) { return static_cast<int>((a * b + c - 1) / c); }

}  // namespace

bool Placement::whole() const { return scale == enlarge; }

Placement placeFrame(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight) {
  Placement p;
  if (logicalWidth <= 0 || logicalHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return p;
  // The limiting side is filled exactly; the other is the frame's shape at
  // that scale, rounded down.
  const bool widthLimits = static_cast<long long>(outputWidth) * logicalHeight <=
                           static_cast<long long>(outputHeight) * logicalWidth;
  int w, h;
  if (widthLimits) {
    w = outputWidth;
    h = std::max(1, mulDiv(outputWidth, logicalHeight, logicalWidth));
    p.scale = static_cast<double>(outputWidth) / logicalWidth;
  } else {
    h = outputHeight;
    w = std::max(1, mulDiv(outputHeight, logicalWidth, logicalHeight));
    p.scale = static_cast<double>(outputHeight) / logicalHeight;
  }
  // A whole scale only when both sides are that many times the frame.
  if (w % logicalWidth == 0 && h % logicalHeight == 0 && w / logicalWidth == h / logicalHeight)
    p.scale = w / logicalWidth;
  p.enlarge = std::max(1, static_cast<int>(std::ceil(p.scale)));
  p.dest = {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
  return p;
}

DisplayLayout layoutForScreen(int physicalWidth, int physicalHeight, Size least) {
  DisplayLayout d;
  const int p = std::max(1, physicalWidth), q = std::max(1, physicalHeight);
  const int m = std::min(p, q);
  int lines = kShortSideLines;
  // More lines where the program's form needs them.
  if (least.width > 0) lines = std::max(lines, mulDivUp(least.width, m, p));
  if (least.height > 0) lines = std::max(lines, mulDivUp(least.height, m, q));
  d.width = std::clamp(mulDiv(lines, p, m), kMinLogicalWidth, kMaxLogicalWidth);
  d.height = std::clamp(mulDiv(lines, q, m), kMinLogicalHeight, kMaxLogicalHeight);
  d.placement = placeFrame(physicalWidth, physicalHeight, d.width, d.height);
  return d;
}

std::optional<std::pair<int, int>> logicalPixelAt(const DisplayLayout& layout, int windowWidth, int windowHeight,
                                                  int outputWidth, int outputHeight, int x, int y) {
  if (windowWidth <= 0 || windowHeight <= 0) return std::nullopt;
  const int lw = layout.width, lh = layout.height;
  // The centre of the point, in output pixels.
  const double px = (x + 0.5) * outputWidth / windowWidth;
  const double py = (y + 0.5) * outputHeight / windowHeight;
  const Placement p = placeFrame(outputWidth, outputHeight, lw, lh);
  if (p.dest.w <= 0 || p.dest.h <= 0) return std::nullopt;
  // The frame is stretched onto dest: a pixel's centre falls on the logical
  // pixel whose block covers it, the one it shows most of.
  const auto lx = static_cast<int>(std::floor((px - p.dest.x) * lw / p.dest.w));
  const auto ly = static_cast<int>(std::floor((py - p.dest.y) * lh / p.dest.h));
  if (px < p.dest.x || py < p.dest.y || lx < 0 || ly < 0 || lx >= lw || ly >= lh) return std::nullopt;
  return std::pair{lx, ly};
}

}  // namespace rt
