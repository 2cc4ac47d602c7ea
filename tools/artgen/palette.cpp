/*
 * Builds the craft and effects colour tables on first use and returns the same table every later
 * time. paint fills a ramp's run of entries by interpolating between key colours placed along it.
 * Ramp::at and Ramp::level map a brightness or step to an index that always lies inside the ramp's
 * run. Entries no ramp or named constant covers stay zero, which is black.
 */
#include "palette.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace artgen {

// The clamped t is scaled to the ramp's last step and rounded. For kBlue (first 33, count 12), t =
// 0.5 gives lround(5.5) = 6, which is index 39.
std::uint8_t Ramp::at(double t) const {
  t = std::clamp(t, 0.0, 1.0);
  return level(static_cast<int>(std::lround(t * (count - 1))));
}

std::uint8_t Ramp::level(int i) const {
  // Clamping keeps any i, even a negative one, within the ramp's own entries.
  return static_cast<std::uint8_t>(first + std::clamp(i, 0, count - 1));
}

namespace {

// t is a position along the ramp from 0 to 1, and c is the colour wanted there.
struct Key {
  double t;
  Rgb c;
};

// Fills `ramp` in `pal` by interpolating between key colours.
void paint(Palette& pal, const Ramp& ramp, std::initializer_list<Key> keys) {
  for (int i = 0; i < ramp.count; ++i) {
    // A one-entry ramp takes position 0, which avoids dividing by zero.
    double t = ramp.count == 1 ? 0.0 : double(i) / (ramp.count - 1);
    const Key* lo = keys.begin();
    const Key* hi = keys.begin();
    // lo ends as the last key at or before t and hi as the first key at or after it. This assumes
    // the keys are listed in rising t. An exact match makes lo and hi the same key.
    for (const Key* k = keys.begin(); k != keys.end(); ++k) {
      if (k->t <= t) lo = k;
      if (k->t >= t) {
        hi = k;
        break;
      }
    }
    // For kGrey entry 5, t = 5/15 ≈ 0.333 falls between keys 0.3 and 0.65, so f ≈ 0.033/0.35 ≈
    // 0.095. Equal keys give f = 0.
    double f = hi->t > lo->t ? (t - lo->t) / (hi->t - lo->t) : 0.0;
    auto mix = [f](std::uint8_t a, std::uint8_t b) {
      // b - a is computed as int, so a darker second key gives a negative step rather than
      // wrapping.
      return static_cast<std::uint8_t>(std::lround(a + (b - a) * f));
    };
    pal[ramp.first + i] = {mix(lo->c.r, hi->c.r), mix(lo->c.g, hi->c.g), mix(lo->c.b, hi->c.b)};
  }
}

}  // namespace

namespace craft {

// The ramps sit end to end from 1 to 94, each starting where the last ends (1 + 16 = 17, 17 + 16 =
// 33, and so on), leaving 0 for kTransparent.
const Ramp kGrey{1, 16};
const Ramp kGunmetal{17, 16};
const Ramp kBlue{33, 12};
const Ramp kGreen{45, 12};
const Ramp kRed{57, 12};
const Ramp kGlass{69, 10};
const Ramp kGlowBlue{79, 8};
const Ramp kGlowHot{87, 8};

const Palette& palette() {
  // A local static is built once, on first call, and C++ makes that initialisation thread-safe.
  static const Palette pal = [] {
    Palette p{};
    p[kTransparent] = {255, 0, 255};
    paint(p, kGrey, {{0, {22, 26, 38}}, {0.3, {74, 84, 104}}, {0.65, {160, 170, 188}}, {1, {255, 255, 255}}});
    paint(p, kGunmetal, {{0, {14, 13, 20}}, {0.35, {46, 44, 58}}, {0.7, {96, 94, 112}}, {1, {170, 170, 186}}});
    paint(p, kBlue, {{0, {8, 16, 60}}, {0.4, {28, 70, 190}}, {0.75, {80, 150, 255}}, {1, {200, 235, 255}}});
    paint(p, kGreen, {{0, {6, 36, 14}}, {0.4, {20, 120, 40}}, {0.75, {70, 210, 80}}, {1, {205, 255, 190}}});
    paint(p, kRed, {{0, {50, 6, 10}}, {0.4, {160, 20, 24}}, {0.75, {240, 70, 50}}, {1, {255, 200, 170}}});
    paint(p, kGlass, {{0, {6, 20, 40}}, {0.45, {20, 90, 140}}, {0.8, {90, 200, 240}}, {1, {235, 255, 255}}});
    paint(p, kGlowBlue, {{0, {20, 40, 140}}, {0.5, {70, 150, 255}}, {0.8, {170, 225, 255}}, {1, {255, 255, 255}}});
    paint(p, kGlowHot, {{0, {110, 10, 0}}, {0.4, {230, 80, 10}}, {0.75, {255, 190, 60}}, {1, {255, 255, 220}}});
    return p;
  }();
  return pal;
}

}  // namespace craft

namespace fx {

// kFire starts after black and dark green at 0 and 1, and kEmber starts at 2 + 40 = 42.
const Ramp kFire{2, 40};
const Ramp kEmber{42, 12};

const Palette& palette() {
  static const Palette pal = [] {
    Palette p{};
    p[kBlack] = {0, 0, 0};
    p[kDarkGreen] = {0, 64, 0};
    paint(p, kFire, {{0, {48, 10, 2}},
                     {0.18, {120, 28, 4}},
                     {0.36, {196, 70, 6}},
                     {0.52, {244, 124, 16}},
                     {0.66, {255, 178, 34}},
                     {0.8, {255, 228, 64}},
                     {0.9, {255, 248, 160}},
                     {1, {255, 255, 255}}});
    paint(p, kEmber, {{0, {60, 20, 4}}, {0.5, {150, 62, 8}}, {1, {230, 120, 30}}});
    return p;
  }();
  return pal;
}

}  // namespace fx

}  // namespace artgen
