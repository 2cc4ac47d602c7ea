#pragma once
// A frame of 32-bit pixels at the logical display's size: what the
// compositor draws into and what a backend shows.
#include <cstdint>
#include <vector>

namespace rt {

struct FrameBuffer {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB (ARGB8888 with alpha ignored), row by row
  void resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  }
};

}  // namespace rt
