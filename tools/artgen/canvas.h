#pragma once
// A small picture of palette indices, with the quarter and half turns the
// craft pictures need.
#include <cstdint>
#include <vector>

namespace artgen {

class Canvas {
 public:
  Canvas(int width, int height, std::uint8_t fill) : w_(width), h_(height), px_(std::size_t(width) * height, fill) {}

  int width() const { return w_; }
  int height() const { return h_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

  std::uint8_t at(int x, int y) const { return px_[std::size_t(y) * w_ + x]; }
  // Writes outside the picture are dropped, so drawing code may spill over.
  void set(int x, int y, std::uint8_t c) {
    if (inside(x, y)) px_[std::size_t(y) * w_ + x] = c;
  }
  const std::vector<std::uint8_t>& pixels() const { return px_; }

  // Half a turn.
  Canvas turnedHalf() const {
    Canvas out(w_, h_, 0);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) out.set(w_ - 1 - x, h_ - 1 - y, at(x, y));
    return out;
  }
  // A quarter turn clockwise: the top edge becomes the right edge.
  Canvas turnedClockwise() const {
    Canvas out(h_, w_, 0);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) out.set(h_ - 1 - y, x, at(x, y));
    return out;
  }
  // A quarter turn anticlockwise: the top edge becomes the left edge.
  Canvas turnedAnticlockwise() const {
    Canvas out(h_, w_, 0);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) out.set(y, w_ - 1 - x, at(x, y));
    return out;
  }

 private:
  int w_, h_;
  std::vector<std::uint8_t> px_;
};

}  // namespace artgen
