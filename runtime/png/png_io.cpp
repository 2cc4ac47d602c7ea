/*
 * Converts frames to and from PNG through libpng's simplified image API, with a packed 8-bit RGB
 * byte buffer in between. Writing unpacks each pixel into three bytes; reading lets libpng convert
 * any format to RGB, then packs the bytes back into pixels.
 */
#include "runtime/png/png_io.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace rt {

bool writePng(const std::string& path, const FrameBuffer& frame) {
  // A pixel count other than width × height is refused, so the rgb buffer holds exactly the width
  // × height × 3 bytes that libpng reads.
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height))
    return false;
  std::vector<unsigned char> rgb(frame.pixels.size() * 3);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    std::uint32_t p = frame.pixels[i];
    rgb[i * 3] = static_cast<unsigned char>(redOfPixel(p));
    rgb[i * 3 + 1] = static_cast<unsigned char>(greenOfPixel(p));
    rgb[i * 3 + 2] = static_cast<unsigned char>(blueOfPixel(p));
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 means tightly packed rows of width × 3 bytes; libpng returns nonzero on
  // success.
  bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

bool readPng(const std::string& path, FrameBuffer& frame) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // No frame is ever this large: refuse rather than allocate without limit.
  if (image.width == 0 || image.height == 0 || image.width > 32767 || image.height > 32767) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  // Transparent parts come out over black, as the frame has no alpha.
  png_color black{0, 0, 0};
  if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  FrameBuffer read;
  read.resize(static_cast<int>(image.width), static_cast<int>(image.height));
  // Each pixel's three bytes become 0xRRGGBB before pixelFromRgb.
  for (std::size_t i = 0; i < read.pixels.size(); ++i)
    read.pixels[i] =
        pixelFromRgb((std::uint32_t(rgb[i * 3]) << 16) | (std::uint32_t(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2]);
  png_image_free(&image);
  frame = std::move(read);
  return true;
}

}  // namespace rt
