#include "runtime/drawing/raster_shape.h"

#include <cmath>

namespace rt {
namespace {

// The pixels [x0, x1) of one row that a shape's outline holds.
struct Span {
  int x0 = 0, x1 = 0;
  bool empty() const { return x1 <= x0; }
};

// One row of a box, or of the ellipse filling it (pixel centres inside).
Span rowOf(const ClipBox& b, bool round, int y) {
  if (b.empty() || y < b.y0 || y >= b.y1) return {};
  if (!round) return {b.x0, b.x1};
  double cx = (b.x0 + b.x1) / 2.0, cy = (b.y0 + b.y1) / 2.0;
  double rx = (b.x1 - b.x0) / 2.0, ry = (b.y1 - b.y0) / 2.0;
  double dy = (y + 0.5 - cy) / ry;
  if (dy * dy > 1.0) return {};
  double half = rx * std::sqrt(1.0 - dy * dy) + 1e-9;  // keeps the two sides mirror images
  return {static_cast<int>(std::ceil(cx - half - 0.5)), static_cast<int>(std::floor(cx + half - 0.5)) + 1};
}

// Whether the hatch pattern of a fill style paints the pixel (x, y).
bool hatchPaints(int fillStyle, int x, int y) {
  switch (fillStyle) {
    case 2: return (y & 7) == 0;                          // horizontal lines
    case 3: return (x & 7) == 0;                          // vertical lines
    case 4: return ((x + y) & 7) == 0;                    // upward diagonal: /
    case 5: return ((x - y) & 7) == 0;                    // downward diagonal: backslash
    case 6: return (y & 7) == 0 || (x & 7) == 0;          // cross
    case 7: return ((x + y) & 7) == 0 || ((x - y) & 7) == 0;  // diagonal cross
    default: return false;
  }
}

}  // namespace

void drawShape(Canvas& canvas, const Shape& shape, const ClipBox& box) {
  ClipBox outer = box;
  // Squares and circles: the largest that fits, centred (4 and 5, the
  // rounded kinds, draw as their plain rectangle and square).
  int kind = shape.ShapeKind;
  if (kind == Shape::Square || kind == Shape::Circle || kind == 5) {
    int w = outer.x1 - outer.x0, h = outer.y1 - outer.y0;
    int side = std::min(w, h);
    outer.x0 += (w - side) / 2;
    outer.y0 += (h - side) / 2;
    outer.x1 = outer.x0 + side;
    outer.y1 = outer.y0 + side;
  }
  if (outer.empty()) return;
  bool round = kind == Shape::Oval || kind == Shape::Circle;
  int border = shape.BorderStyle != 0 ? std::max(1, static_cast<int>(shape.BorderWidth)) : 0;
  ClipBox inner{outer.x0 + border, outer.y0 + border, outer.x1 - border, outer.y1 - border};

  std::uint32_t fillRgb = pixelOf(shape.FillColor), borderRgb = pixelOf(shape.BorderColor);
  const ClipBox& clip = canvas.clip();
  int fromY = std::max(outer.y0, clip.y0), toY = std::min(outer.y1, clip.y1);
  for (int y = fromY; y < toY; ++y) {
    Span o = rowOf(outer, round, y);
    if (o.empty()) continue;
    if (shape.FillStyle == 0) {
      canvas.run(o.x0, o.x1, y, fillRgb);
    } else if (shape.FillStyle >= 2 && shape.FillStyle <= 7) {
      int x0 = std::max(o.x0, clip.x0), x1 = std::min(o.x1, clip.x1);
      for (int x = x0; x < x1; ++x)
        if (hatchPaints(shape.FillStyle, x, y)) canvas.plot(x, y, fillRgb);
    }
    if (border == 0) continue;
    Span i = rowOf(inner, round, y);
    if (i.empty()) {
      canvas.run(o.x0, o.x1, y, borderRgb);
    } else {
      canvas.run(o.x0, i.x0, y, borderRgb);
      canvas.run(i.x1, o.x1, y, borderRgb);
    }
  }
}

}  // namespace rt
