/*
 * Keeps a per-pixel map of part ids in the nose-up layout and a material per id. Drawing calls
 * convert craft coordinates to pixels and overwrite ids, so the last shape drawn over a pixel owns
 * it. render reads that map, flipped top to bottom for a nose-down craft, and shades each pixel
 * from its part's material and its neighbours. It then outlines the silhouette and lays the lights
 * over everything, without changing the map, so drawing must be finished first.
 */
#include "hull.h"

#include <algorithm>
#include <cmath>

namespace artgen {

Hull::Hull(int width, int height, bool noseDown)
    : w_(width), h_(height), noseDown_(noseDown), ids_(std::size_t(width) * height, 0),
      outline_(craft::kGunmetal.level(1)) {
  // Part ids index mats_, so this placeholder makes 0 the empty id and numbers the first real part
  // 1.
  mats_.push_back({});  // id 0: empty
}

int Hull::part(const Material& m) {
  mats_.push_back(m);
  return int(mats_.size()) - 1;
}

// One pixel of margin is kept for the outline.
double Hull::px(double u) const { return 1 + (u + 1) * 0.5 * (w_ - 2); }
// v = 0 maps to 1 and v = 1 to h_ - 1. In the same way px maps u -1..+1 onto 1..w_ - 1, so for
// width 25, u = 0 lands at 12.5, the centre of pixel 12.
double Hull::py(double v) const { return 1 + v * (h_ - 2); }

// Out-of-range pixels are dropped. The mirror is taken across the vertical centre: in width 25, x
// = 3 also sets x = 21, and column 12 maps onto itself.
void Hull::fill(int part, int x, int y, bool mirror) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  ids_[std::size_t(y) * w_ + x] = part;
  if (mirror) ids_[std::size_t(y) * w_ + (w_ - 1 - x)] = part;
}

void Hull::fillPolygon(int part, const std::vector<Point>& pts, bool mirror) {
  // Even-odd rule sampled at pixel centres.
  for (int y = 0; y < h_; ++y) {
    double sy = y + 0.5;
    for (int x = 0; x < w_; ++x) {
      double sx = x + 0.5;
      bool in = false;
      // Casts a ray rightwards from the pixel centre and toggles in at each edge it crosses. The
      // half-open test on y counts a vertex shared by two edges only once.
      for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        auto [xi, yi] = pts[i];
        auto [xj, yj] = pts[j];
        if ((yi > sy) != (yj > sy) && sx < (xj - xi) * (sy - yi) / (yj - yi) + xi) in = !in;
      }
      if (in) fill(part, x, y, mirror);
    }
  }
}

void Hull::poly(int part, const std::vector<Point>& pts, bool mirror) {
  std::vector<Point> p;
  for (auto [u, v] : pts) p.push_back({px(u), py(v)});
  fillPolygon(part, p, mirror);
}

void Hull::ellipse(int part, double u, double v, double ru, double rv, bool mirror) {
  double cx = px(u), cy = py(v);
  // The radii use the same scale as px and py, so ru is in u units (half the inner width per unit)
  // and rv in v units.
  double rx = ru * 0.5 * (w_ - 2), ry = rv * (h_ - 2);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) fill(part, x, y, mirror);
    }
}

void Hull::box(int part, double u0, double v0, double u1, double v1, bool mirror) {
  poly(part, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, mirror);
}

void Hull::line(int part, double u0, double v0, double u1, double v1, bool mirror) {
  double x0 = px(u0), y0 = py(v0), x1 = px(u1), y1 = py(v1);
  // Taking one sample more than the longer span keeps neighbouring samples less than one pixel
  // apart, so the stroke has no gaps.
  int steps = int(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
  for (int i = 0; i <= steps; ++i) {
    double t = double(i) / steps;
    fill(part, int(std::floor(x0 + (x1 - x0) * t)), int(std::floor(y0 + (y1 - y0) * t)), mirror);
  }
}

void Hull::pixel(int part, int x, int y, bool mirror) { fill(part, x, y, mirror); }

// Mirroring a light reflects only x; render flips y for a nose-down craft.
void Hull::light(int x, int y, std::uint8_t colour, bool mirror) {
  lights_.push_back({x, y, colour});
  if (mirror) lights_.push_back({w_ - 1 - x, y, colour});
}

Canvas Hull::render() const {
  // The part map as it will be seen.
  auto id = [&](int x, int y) -> int {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    // Rows are read flipped for a nose-down craft, so shading and outline are worked out on the
    // picture as it will appear.
    int sy = noseDown_ ? h_ - 1 - y : y;
    return ids_[std::size_t(sy) * w_ + x];
  };

  Canvas out(w_, h_, craft::kTransparent);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      int p = id(x, y);
      if (p == 0) continue;
      const Material& m = mats_[p];
      // Light falls from the top left. A pixel whose left or upper neighbour belongs to another
      // part is a lit edge, one whose right or lower neighbour does is a dark edge, and anything
      // past the border counts as empty.
      bool litEdge = id(x - 1, y) != p || id(x, y - 1) != p;
      bool darkEdge = id(x + 1, y) != p || id(x, y + 1) != p;
      double b = m.base;
      // Across-the-width position within this part's run of pixels.
      int l = x, r = x;
      while (id(l - 1, y) == p) --l;
      while (id(r + 1, y) == p) ++r;
      // across is the pixel's centre as a fraction of its run; for the first of three pixels it is
      // 0.5 / 3 ≈ 0.17.
      double across = (x - l + 0.5) / (r - l + 1);
      switch (m.finish) {
        case Finish::Plate:
          // A pixel on both kinds of edge, as in a one-pixel-wide run, keeps its base brightness.
          if (litEdge && !darkEdge) b += m.bevel;
          if (darkEdge && !litEdge) b -= m.bevel;
          break;
        case Finish::Tube:
        case Finish::Glass: {
          // Brightest 38% of the way across, where the shift is +0.25 * round; at across 0.95 it
          // is round * (0.25 - 2.2 * 0.57²) ≈ -0.46 * round.
          double d = across - 0.38;
          b += m.round * (0.25 - 2.2 * d * d);
          if (id(x, y - 1) != p) b += m.bevel * 0.6;
          if (id(x, y + 1) != p) b -= m.bevel;
          // Glass pixels on the top edge in the left half go to the top of the ramp as the glint.
          if (m.finish == Finish::Glass && id(x, y - 1) != p && across < 0.5) b = 1.0;
          break;
        }
        case Finish::Glow: {
          int d = 0;
          // Counts the rings of the same part around the pixel in all four directions, up to 3, so
          // a pixel three deep inside a mouth gains 0.84.
          while (d < 3) {
            int n = d + 1;
            if (id(x - n, y) != p || id(x + n, y) != p || id(x, y - n) != p || id(x, y + n) != p) break;
            ++d;
          }
          b += 0.28 * d;
          break;
        }
      }
      out.set(x, y, m.ramp.at(b));
    }
  }
  // The dark outline hugs the silhouette from outside.
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (id(x, y) == 0 && (id(x - 1, y) || id(x + 1, y) || id(x, y - 1) || id(x, y + 1))) out.set(x, y, outline_);
  // Lights go on last, over the shading and the outline, at their row flipped the same way as the
  // part map.
  for (const Light& l : lights_) out.set(l.x, noseDown_ ? h_ - 1 - l.y : l.y, l.colour);
  return out;
}

}  // namespace artgen
