#pragma once
// A frame of 32-bit pixels at the logical display's size: what the
// compositor draws into and what a backend shows.
#include <cstdint>
#include <vector>

namespace rt {

// A pixel is one 32-bit word 0xAABBGGRR: red, green, blue and alpha bytes in
// that order in memory, which is what a page's canvas takes as it stands and
// what a window's texture takes as SDL's ABGR8888, so a frame is shown
// without converting it. Alpha is always 255: a frame is opaque.
constexpr std::uint32_t kOpaque = 0xFF000000u;

// From and to 0xRRGGBB, the order colours are written in for people.
constexpr std::uint32_t pixelFromRgb(std::uint32_t rgb) {
  return kOpaque | ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}
constexpr std::uint32_t rgbOfPixel(std::uint32_t pixel) {
  return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}
constexpr int redOfPixel(std::uint32_t pixel) { return static_cast<int>(pixel & 0xFFu); }
constexpr int greenOfPixel(std::uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFFu); }
constexpr int blueOfPixel(std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFFu); }

struct FrameBuffer {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // row by row, black where nothing is drawn
  void resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kOpaque);
  }
};

}  // namespace rt
