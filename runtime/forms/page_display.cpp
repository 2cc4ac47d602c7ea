#include "runtime/forms/page_display.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

// A frame fills at least this much of its room at a whole scale, or is fitted.
constexpr double kWholeScaleFill = 0.75;

int devicePixels(double css, double ratio) { return std::max(1, static_cast<int>(std::floor(css * ratio + 1e-6))); }

// The room the game has: the viewport less the notch's and the rounded
// corners' insets at the sides and the top. The bottom inset (a home bar's
// strip) only keeps touches off; the frame may lie under it.
CssRect gameRoom(const PageView& v) {
  const double w = std::max(1.0, v.width - v.left - v.right), h = std::max(1.0, v.height - v.top);
  return {v.left, v.top, w, h};
}

// A touch screen's square: the short side, less room for the thumbs beside
// it when the long side is not long enough for both.
double squareSide(double a, double b) {
  const double shortSide = std::min(a, b), longSide = std::max(a, b);
  return std::max(1.0, std::min(shortSide, longSide - 2 * kThumbRoom));
}

// The largest whole scale leaving at least kScaledHeight logical pixels,
// lowered until the display is at least `least` wide and high.
int scaleFor(int width, int height, int leastWidth, int leastHeight) {
  int s = std::max(1, height / kScaledHeight);
  while (s > 1 && (width / s < leastWidth || height / s < leastHeight)) --s;
  return s;
}

}  // namespace

DisplayLayout layoutForPage(const PageView& view) {
  DisplayLayout d;
  if (view.touch) {
    const double screenW = view.screenWidth > 0 ? view.screenWidth : view.width;
    const double screenH = view.screenHeight > 0 ? view.screenHeight : view.height;
    const int side = devicePixels(squareSide(screenW, screenH), view.ratio);
    const int s = scaleFor(side, side, kPageMinWidth, kPageMinWidth);
    d.width = d.height = std::clamp(side / s, kPageMinWidth, kMaxLogicalHeight);
  } else {
    const int p = devicePixels(view.width, view.ratio), q = devicePixels(view.height, view.ratio);
    const int s = scaleFor(p, q, kPageMinWidth, kPageMinHeight);
    d.width = p / s;
    d.height = q / s;
    // Too small even at one device pixel a logical pixel: the least display
    // of the viewport's shape, shrunk to fit.
    if (d.width < kPageMinWidth) {
      d.height = static_cast<int>(static_cast<long long>(q) * kPageMinWidth / p);
      d.width = kPageMinWidth;
    }
    if (d.height < kPageMinHeight) {
      d.width = std::max(d.width, static_cast<int>(static_cast<long long>(p) * kPageMinHeight / q));
      d.height = kPageMinHeight;
    }
    d.width = std::min(d.width, kMaxLogicalWidth);
    d.height = std::min(d.height, kMaxLogicalHeight);
  }
  const PagePlacement at = placeOnPage(view, d.width, d.height);
  d.placement.scale = at.scale;
  d.placement.dest = {static_cast<int>(std::lround(at.canvas.x * view.ratio)),
                      static_cast<int>(std::lround(at.canvas.y * view.ratio)),
                      static_cast<int>(std::lround(at.canvas.w * view.ratio)),
                      static_cast<int>(std::lround(at.canvas.h * view.ratio))};
  return d;
}

PagePlacement placeOnPage(const PageView& view, int logicalWidth, int logicalHeight) {
  PagePlacement out;
  if (logicalWidth <= 0 || logicalHeight <= 0 || view.ratio <= 0) return out;
  const CssRect room = gameRoom(view);
  CssRect box = room;
  if (view.touch) {
    const double side = squareSide(room.w, room.h);
    box.w = box.h = side;
    box.x = room.x + (room.w - side) / 2;
    // Portrait: the top, the controls under it. Landscape: the middle.
    box.y = room.h > room.w ? room.y : room.y + (room.h - side) / 2;
  }
  // In device pixels, starting on a whole one.
  const int bx = static_cast<int>(std::ceil(box.x * view.ratio - 1e-6));
  const int by = static_cast<int>(std::ceil(box.y * view.ratio - 1e-6));
  const int bw = devicePixels(box.w, view.ratio), bh = devicePixels(box.h, view.ratio);
  Placement p = placeFrame(bw, bh, logicalWidth, logicalHeight);
  if (view.touch && p.scale >= 1) {
    const double fits = std::min(static_cast<double>(bw) / logicalWidth, static_cast<double>(bh) / logicalHeight);
    if (p.scale < kWholeScaleFill * fits) {
      // Fitted: the limiting side fills the room.
      const double w = logicalWidth * fits, h = logicalHeight * fits;
      p.scale = 0;
      p.dest = {static_cast<int>((bw - w) / 2), static_cast<int>((bh - h) / 2), static_cast<int>(w),
                static_cast<int>(h)};
    }
  }
  out.scale = p.scale;
  out.canvas = {(bx + p.dest.x) / view.ratio, (by + p.dest.y) / view.ratio, p.dest.w / view.ratio,
                p.dest.h / view.ratio};
  return out;
}

}  // namespace rt
