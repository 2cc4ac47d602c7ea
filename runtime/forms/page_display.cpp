#include "runtime/forms/page_display.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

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

}  // namespace

DisplayLayout layoutForPage(const PageView& view, Size least) {
  DisplayLayout d;
  if (view.touch) {
    const double screenW = view.screenWidth > 0 ? view.screenWidth : view.width;
    const double screenH = view.screenHeight > 0 ? view.screenHeight : view.height;
    const int side = devicePixels(squareSide(screenW, screenH), view.ratio);
    d = layoutForScreen(side, side, least);
    d.width = d.height = std::max(d.width, d.height);  // a square whatever the design asks
  } else {
    d = layoutForScreen(devicePixels(view.width, view.ratio), devicePixels(view.height, view.ratio), least);
  }
  d.placement = placeOnPage(view, d.width, d.height).at;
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
  out.at = placeFrame(bw, bh, logicalWidth, logicalHeight);
  out.at.dest.x += bx;
  out.at.dest.y += by;
  const Rect& d = out.at.dest;
  out.canvas = {d.x / view.ratio, d.y / view.ratio, d.w / view.ratio, d.h / view.ratio};
  return out;
}

}  // namespace rt
