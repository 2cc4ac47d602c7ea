#pragma once
// Drawing into a frame through a clip box: every pixel the compositor writes
// goes through a Canvas, so nothing lands outside the box it is clipped to.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "runtime/drawing/frame_buffer.h"
#include "runtime/values/values.h"

namespace rt {

// A box of whole pixels, x1 and y1 exclusive.
struct ClipBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  ClipBox intersect(const ClipBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

// A box of pixels from its corner and size, kept far from int overflow so
// wild positions (a title thousands of pixels off screen) clip cleanly.
ClipBox boxAt(long long x, long long y, long long width, long long height);

// A stored colour (red + 256 green + 65536 blue) as a frame pixel: the same
// bytes, made opaque.
constexpr std::uint32_t pixelOf(Colour c) { return kOpaque | (static_cast<std::uint32_t>(c) & 0xFFFFFFu); }

// `count` pixels from `to` set to `pixel`. A long run is set by copying what
// is set already, doubling each time: copies run at memory speed (in
// WebAssembly too, where a loop of 32-bit stores does not).
inline void fillPixels(std::uint32_t* to, std::size_t count, std::uint32_t pixel) {
  constexpr std::size_t kFirst = 32;
  if (count < 2 * kFirst) {
    for (std::size_t i = 0; i < count; ++i) to[i] = pixel;
    return;
  }
  for (std::size_t i = 0; i < kFirst; ++i) to[i] = pixel;
  for (std::size_t done = kFirst; done < count;) {
    const std::size_t more = std::min(done, count - done);
    std::memcpy(to + done, to, more * sizeof(std::uint32_t));
    done += more;
  }
}

// One colour byte `b` laid over `a` with coverage 0..255.
constexpr std::uint32_t blendByte(std::uint32_t a, std::uint32_t b, int coverage) {
  const int ia = static_cast<int>(a & 0xFF), ib = static_cast<int>(b & 0xFF);
  return static_cast<std::uint32_t>(ia + ((ib - ia) * coverage + 127) / 255);
}

// `rgb` laid over `under` with coverage 0..255, each colour byte alike; the
// result is opaque.
constexpr std::uint32_t blendPixel(std::uint32_t under, std::uint32_t rgb, unsigned coverage) {
  if (coverage >= 255) return rgb;
  const int c = static_cast<int>(coverage);
  return kOpaque | blendByte(under, rgb, c) | blendByte(under >> 8, rgb >> 8, c) << 8 |
         blendByte(under >> 16, rgb >> 16, c) << 16;
}

// A run of `length` pixels of one coverage in row `y` from `x`, as text is
// laid down: from an origin given when it is laid down.
struct CoverageRun {
  std::int16_t y, x, length;
  std::uint8_t coverage;
};

class Canvas {
 public:
  // The whole frame, clipped to itself.
  explicit Canvas(FrameBuffer& frame) : frame_(&frame), clip_{0, 0, frame.width, frame.height} {}
  // The same frame clipped further.
  Canvas clipped(const ClipBox& box) const {
    Canvas c = *this;
    c.clip_ = clip_.intersect(box);
    return c;
  }
  const ClipBox& clip() const { return clip_; }

  void plot(int x, int y, std::uint32_t rgb) {
    if (clip_.contains(x, y)) at(x, y) = rgb;
  }
  void blend(int x, int y, std::uint32_t rgb, unsigned coverage) {
    if (coverage != 0 && clip_.contains(x, y)) at(x, y) = blendPixel(at(x, y), rgb, coverage);
  }
  // Pixels [x0, x1) of row y.
  void run(int x0, int x1, int y, std::uint32_t rgb) {
    if (y < clip_.y0 || y >= clip_.y1) return;
    x0 = std::max(x0, clip_.x0);
    x1 = std::min(x1, clip_.x1);
    if (x0 < x1) fillPixels(&at(x0, y), static_cast<std::size_t>(x1 - x0), rgb);
  }
  void blendRun(int x0, int x1, int y, std::uint32_t rgb, unsigned coverage) {
    if (coverage == 0 || y < clip_.y0 || y >= clip_.y1) return;
    x0 = std::max(x0, clip_.x0);
    x1 = std::min(x1, clip_.x1);
    if (x0 >= x1) return;
    std::uint32_t* p = &at(x0, y);
    if (coverage >= 255) {  // the solid inside of large text
      fillPixels(p, static_cast<std::size_t>(x1 - x0), rgb);
      return;
    }
    for (int x = x0; x < x1; ++x, ++p) *p = blendPixel(*p, rgb, coverage);
  }
  // The same, where `overBlack` is blendPixel(kOpaque, rgb, coverage): text
  // mostly lies on black, where the blend is known before it is made.
  void blendRun(int x0, int x1, int y, std::uint32_t rgb, unsigned coverage, std::uint32_t overBlack) {
    if (coverage == 0 || y < clip_.y0 || y >= clip_.y1) return;
    x0 = std::max(x0, clip_.x0);
    x1 = std::min(x1, clip_.x1);
    if (x0 >= x1) return;
    std::uint32_t* p = &at(x0, y);
    if (coverage >= 255) {
      fillPixels(p, static_cast<std::size_t>(x1 - x0), rgb);
      return;
    }
    for (int x = x0; x < x1; ++x, ++p) *p = *p == kOpaque ? overBlack : blendPixel(*p, rgb, coverage);
  }
  void fill(const ClipBox& box, std::uint32_t rgb);
  // Runs laid over the frame from (originX, originY) in `rgb`, a pixel on
  // black taking overBlack[coverage] (`rgb` laid over black at that
  // coverage): text mostly lies on black. `reach` bounds the runs from their
  // origin; runs wholly inside the clip are laid down without clipping each.
  void blendRuns(const CoverageRun* runs, std::size_t count, int originX, int originY, const ClipBox& reach,
                 std::uint32_t rgb, const std::uint32_t* overBlack);

 private:
  std::uint32_t& at(int x, int y) {
    return frame_->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame_->width) +
                          static_cast<std::size_t>(x)];
  }
  FrameBuffer* frame_;
  ClipBox clip_;
};

}  // namespace rt
