#include "effects.h"

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "palette.h"

namespace artgen {

namespace {

constexpr double kTau = 6.283185307179586;

// Fire colour by heat, in a few flat bands so the art stays crisp.
std::uint8_t fireBand(double heat) {
  static constexpr struct {
    double above, colour;
  } kBands[] = {{0.9, 1.0}, {0.76, 0.9}, {0.6, 0.8}, {0.46, 0.68}, {0.33, 0.56}, {0.2, 0.44}, {0.08, 0.32}};
  for (auto b : kBands)
    if (heat > b.above) return fx::kFire.at(b.colour);
  return fx::kFire.at(0.2);
}

// A small chunk of hot debris: a lit top-left pixel and darker flanks.
void chunk(Canvas& c, int x, int y, int size, double bright) {
  if (size >= 3) {
    c.set(x - 1, y, fx::kEmber.at(bright - 0.25));
    c.set(x, y - 1, fx::kEmber.at(bright - 0.1));
  }
  if (size >= 2) {
    c.set(x + 1, y, fx::kEmber.at(bright - 0.3));
    c.set(x, y + 1, fx::kEmber.at(bright - 0.4));
    c.set(x + 1, y + 1, fx::kEmber.at(bright - 0.55));
  }
  c.set(x, y, fx::kEmber.at(bright));
}

}  // namespace

Canvas drawImpact(int frame) {
  Canvas c(kImpactWidth, kImpactHeight, fx::kDarkGreen);
  const double cx = 23.5, cy = 25.5;
  if (frame <= 8) {
    double t = frame / 8.0;
    double r = 1.6 + 15.8 * std::pow(t, 1.25);
    double ray = r * 1.5 + 3;
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) {
        double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        double d = std::hypot(dx, dy);
        double a = std::atan2(dy, dx);
        double wobble = 1 + 0.08 * (valueNoise(std::cos(a) * 2 + 3, std::sin(a) * 2 + 3, 11 + frame) - 0.5);
        double q = d / (r * wobble);
        if (q <= 1) {
          double heat = 1.05 - 0.9 * q * q - 0.12 * t * q;
          if (q > 0.84 && r > 4) heat = std::min(heat, 0.38);  // the orange rim
          c.set(x, y, fireBand(heat));
          continue;
        }
        // Rays: four long ones along the axes and four short diagonals.
        int ax = std::abs(int(std::floor(dx))) , ay = std::abs(int(std::floor(dy)));
        bool straight = (std::fabs(dx) < 1 && d < ray) || (std::fabs(dy) < 1 && d < ray);
        bool diagonal = std::abs(ax - ay) == 0 && d < ray * 0.62;
        if (straight || diagonal) {
          double reach = d / (straight ? ray : ray * 0.62);
          c.set(x, y, fireBand(0.95 - 0.7 * reach));
        }
      }
    return c;
  }
  // The flash has burst: a broken ring of embers and flying debris.
  int k = frame - 9;  // 0..6
  if (k <= 1) {
    double r = 18 + 2.5 * k;
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) {
        double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        double d = std::hypot(dx, dy);
        double a = std::atan2(dy, dx);
        double n = valueNoise(std::cos(a) * 3 + 5, std::sin(a) * 3 + 5, 77);
        if (std::fabs(d - r) < 1.6 - k * 0.6 && n > 0.4 + 0.2 * k) c.set(x, y, fx::kEmber.at(0.7 - 0.3 * k - 0.2 * (d > r)));
      }
  }
  constexpr int kPieces = 30;
  for (int i = 0; i < kPieces; ++i) {
    double life = hash01(i, 5);  // pieces burn out in turn
    if (life < k / 9.5) continue;
    double a = kTau * (i + 0.7 * hash01(i, 1)) / kPieces;
    double speed = 0.55 + 0.45 * hash01(i, 2);
    double d = (8 + 4 * hash01(i, 3)) + speed * (k + 1) * 1.9;
    int x = int(std::floor(cx + std::cos(a) * d));
    int y = int(std::floor(cy + std::sin(a) * d));
    int size = k < 2 ? 3 : (k < 4 ? 2 : 1);
    if (hash01(i, 4) < 0.3) size = std::max(1, size - 1);
    chunk(c, x, y, size, 0.95 - 0.1 * k);
  }
  return c;
}

namespace {

struct Puff {
  double x, y, r;
};

// The lumps that the cooling cloud is made of, placed around the blast.
Puff puff(int j, double cx, double cy) {
  if (j == 0) return {cx, cy, 17};
  double a = kTau * (j + 0.5 * hash01(j, 21)) / 8;
  double d = 12 + 6 * hash01(j, 22);
  return {cx + std::cos(a) * d * 1.15, cy + std::sin(a) * d * 0.9, 9 + 5 * hash01(j, 23)};
}

}  // namespace

Canvas drawExplosion(int frame) {
  Canvas c(kExplosionWidth, kExplosionHeight, fx::kBlack);
  const double cx = 38.5, cy = 38.5;
  if (frame <= 6) {
    static constexpr double kRadius[] = {4.5, 9, 14, 19, 23.5, 27.5, 30.5};
    double r = kRadius[frame];
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) {
        double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        double d = std::hypot(dx, dy);
        double a = std::atan2(dy, dx);
        double wobble = 1 + 0.16 * (valueNoise(std::cos(a) * 2.5 + 9, std::sin(a) * 2.5 + 9, 31) - 0.5);
        double q = d / (r * wobble);
        if (q > 1) continue;
        double swirl = softNoise(x / 7.0, y / 7.0, 40 + frame) - 0.5;
        double heat = 1.1 - 0.95 * q * q + 0.28 * swirl * q;
        if (q > 0.9 && r > 6) heat = std::min(heat, 0.3);  // the orange rim
        c.set(x, y, fireBand(heat));
      }
    return c;
  }
  // Cooling and breaking up: lumps of cloud, drifting right as they go.
  int k = frame - 7;  // 0..8
  double drift = k <= 4 ? 0.6 * k : 2.4 + 3.0 * (k - 4) + 0.6 * (k - 4) * (k - 4);
  double grow = 1 + 0.06 * k;
  double cool = 0.1 * k;  // how much the heat has fallen
  if (k <= 6) {
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) {
        double best = -1, lit = 0;
        for (int j = 0; j < 9; ++j) {
          Puff p = puff(j, cx + drift * (j == 0 ? 0.8 : 1.0), cy);
          double pxj = cx + (p.x - cx) * grow + drift, pyj = cy + (p.y - cy) * grow;
          double dx = x + 0.5 - pxj, dy = y + 0.5 - pyj;
          double f = 1 - std::hypot(dx, dy) / (p.r * (1 + 0.03 * k));
          if (f > best) {
            best = f;
            lit = -(dx + dy) / (p.r * 1.41);  // lumps are lit towards the blast's top left
          }
        }
        double erode = 0.22 * (softNoise(x / 5.0, y / 5.0, 90) - 0.5) + (k > 4 ? 0.22 * (k - 4) : 0);
        if (best - erode - 0.02 * k <= 0) continue;
        // Hottest in the lumps' hearts and on their lit sides; the whole
        // cloud cools frame by frame.
        double top = 0.86 - cool * 0.95;
        double shape = std::clamp(1.7 * best + 0.3 * lit + 0.3 * (softNoise(x / 4.0, y / 4.0, 95 + k) - 0.5), 0.0, 1.0);
        double heat = top * (0.5 + 0.5 * shape);
        if (best - erode - 0.02 * k < 0.07) heat = std::min(heat, 0.28 - 0.02 * k);  // darker fringe
        c.set(x, y, fireBand(heat));
      }
  }
  if (k >= 5) {
    // Flecks scattered from the cloud, drifting right and thinning out.
    int s = k - 5;  // 0..3
    for (int i = 0; i < 90; ++i) {
      if (hash01(i, 61) < s * 0.17) continue;
      double a = kTau * hash01(i, 62);
      double d = 32 * std::sqrt(hash01(i, 63));
      double speed = 0.5 + hash01(i, 64);
      double x = cx + std::cos(a) * d * 1.1 + speed * (4 + 5 * s) + drift * 0.5;
      double y = cy + std::sin(a) * d * 0.85 - speed * s * 0.8;
      int size = (hash01(i, 65) < 0.5 - 0.12 * s) ? 2 : 1;
      double bright = 0.56 - 0.05 * s + 0.08 * hash01(i, 66);
      int px = int(std::floor(x)), py = int(std::floor(y));
      c.set(px, py, fx::kFire.at(bright));
      if (size == 2) {
        c.set(px + 1, py, fx::kFire.at(bright - 0.12));
        c.set(px, py + 1, fx::kFire.at(bright - 0.16));
        c.set(px + 1, py + 1, fx::kFire.at(bright - 0.22));
      }
    }
  }
  return c;
}

}  // namespace artgen
