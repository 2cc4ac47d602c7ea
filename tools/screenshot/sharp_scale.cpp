/*
 * Reproduces what a screen of the given size shows of a frame. A placement supplies the
 * destination rectangle and a whole-number enlargement k. Per-axis taps map each shown pixel to
 * two source pixels and a weight. Each output pixel then blends four source pixels channel by
 * channel.
 */
#include "tools/screenshot/sharp_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/forms/display.h"

namespace screenshot {
namespace {

// For each shown pixel along one side: the two logical pixels its centre
// lies between in the enlarged frame, and the weight of the second.
struct Tap {
  int a = 0, b = 0;
  double f = 0;
};

// Dividing enlarged-frame indices by k samples the nearest-neighbour enlargement without building
// it. For logical 2, k 2, shown 3: big is 4, i=1 gives u=1.5, t0=1, a=0, b=1, f=0.5.
std::vector<Tap> taps(int shown, int logical, int k) {
  std::vector<Tap> out(static_cast<std::size_t>(shown));
  const int big = logical * k;
  for (int i = 0; i < shown; ++i) {
    // The pixel's centre in the enlarged frame, texel centres at t + 0.5.
    const double u = (i + 0.5) * big / shown - 0.5;
    const int t0 = static_cast<int>(std::floor(u));
    // At i=0, u can be negative, so both taps clamp to texel 0 and f stops mattering.
    const int ta = std::clamp(t0, 0, big - 1), tb = std::clamp(t0 + 1, 0, big - 1);
    out[static_cast<std::size_t>(i)] = {ta / k, tb / k, u - t0};
  }
  return out;
}

// Rounds to nearest; f=0 yields a, f=1 yields b.
int mix(int a, int b, double f) { return static_cast<int>(std::lround(a + (b - a) * f)); }

}  // namespace

rt::FrameBuffer showOnScreen(const rt::FrameBuffer& frame, int screenWidth, int screenHeight) {
  rt::FrameBuffer out;
  out.resize(screenWidth, screenHeight);
  const rt::Placement at = rt::placeFrame(screenWidth, screenHeight, frame.width, frame.height);
  const rt::Rect& d = at.dest;
  const int k = at.enlarge;
  const std::vector<Tap> xs = taps(d.w, frame.width, k), ys = taps(d.h, frame.height, k);
  const auto px = [&](int x, int y) { return frame.pixels[static_cast<std::size_t>(y) * frame.width + x]; };
  for (int j = 0; j < d.h; ++j) {
    const Tap& ty = ys[static_cast<std::size_t>(j)];
    for (int i = 0; i < d.w; ++i) {
      const Tap& tx = xs[static_cast<std::size_t>(i)];
      const std::uint32_t p00 = px(tx.a, ty.a), p10 = px(tx.b, ty.a), p01 = px(tx.a, ty.b), p11 = px(tx.b, ty.b);
      const auto channel = [&](int (*of)(std::uint32_t)) {
        // Blends along x on both rows, then along y.
        return mix(mix(of(p00), of(p10), tx.f), mix(of(p01), of(p11), tx.f), ty.f);
      };
      const std::uint32_t rgb = static_cast<std::uint32_t>(channel(rt::redOfPixel)) << 16 |
                                static_cast<std::uint32_t>(channel(rt::greenOfPixel)) << 8 |
                                static_cast<std::uint32_t>(channel(rt::blueOfPixel));
      // Only the destination rectangle, offset by d.x and d.y, is written.
      out.pixels[static_cast<std::size_t>(d.y + j) * screenWidth + d.x + i] = rt::pixelFromRgb(rgb);
    }
  }
  return out;
}

}  // namespace screenshot
