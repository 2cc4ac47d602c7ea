#pragma once
// Drawing into a frame through a clip box: every pixel the compositor writes
// goes through a Canvas, so nothing lands outside the box it is clipped to.
#include <algorithm>
#include <cstdint>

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

// A stored colour (red + 256 green + 65536 blue) as a frame pixel 0x00RRGGBB.
constexpr std::uint32_t pixelOf(Colour c) {
  return (static_cast<std::uint32_t>(redOf(c)) << 16) | (static_cast<std::uint32_t>(greenOf(c)) << 8) |
         static_cast<std::uint32_t>(blueOf(c));
}

// `rgb` laid over `under` with coverage 0..255.
inline std::uint32_t blendPixel(std::uint32_t under, std::uint32_t rgb, unsigned coverage) {
  if (coverage >= 255) return rgb;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int a = static_cast<int>((under >> shift) & 0xFF), b = static_cast<int>((rgb >> shift) & 0xFF);
    int v = a + ((b - a) * static_cast<int>(coverage) + 127) / 255;
    out |= static_cast<std::uint32_t>(v) << shift;
  }
  return out;
}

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
    if (x0 < x1) std::fill(&at(x0, y), &at(x0, y) + (x1 - x0), rgb);
  }
  void blendRun(int x0, int x1, int y, std::uint32_t rgb, unsigned coverage) {
    if (coverage == 0 || y < clip_.y0 || y >= clip_.y1) return;
    x0 = std::max(x0, clip_.x0);
    x1 = std::min(x1, clip_.x1);
    if (x0 >= x1) return;
    std::uint32_t* p = &at(x0, y);
    if (coverage >= 255) {  // the solid inside of large text
      std::fill(p, p + (x1 - x0), rgb);
      return;
    }
    for (int x = x0; x < x1; ++x, ++p) *p = blendPixel(*p, rgb, coverage);
  }
  void fill(const ClipBox& box, std::uint32_t rgb);

 private:
  std::uint32_t& at(int x, int y) {
    return frame_->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame_->width) +
                          static_cast<std::size_t>(x)];
  }
  FrameBuffer* frame_;
  ClipBox clip_;
};

}  // namespace rt
