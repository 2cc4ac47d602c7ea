#pragma once
// A picture as shown by picture controls: 32-bit pixels with the transparent
// colour cleared to alpha 0, and an identity that comparisons of pictures use.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rt {

struct Image {
  std::string identity;          // the control it was loaded for: "imgUp", "imgHitD(3)"
  int width = 0, height = 0;     // pixels
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row by row; alpha 0 or 255
};

// Decodes a single-image GIF with its transparent colour. Throws
// std::runtime_error on a damaged file.
Image decodeGif(std::span<const unsigned char> bytes, std::string identity);

}  // namespace rt
