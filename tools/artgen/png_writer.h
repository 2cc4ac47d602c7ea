#pragma once
// Writes an 8-bit RGBA picture as a PNG (for the contact sheet and the icons).
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, rows top to bottom

  RgbaImage(int w, int h) : width(w), height(h), rgba(std::size_t(w) * h * 4, 0) {}
  void put(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  }
};

// Returns false (with a message on stderr) if the file cannot be written.
bool writePng(const std::string& path, const RgbaImage& image);

}  // namespace artgen
