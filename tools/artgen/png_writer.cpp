/*
 * Saves an RgbaImage through libpng's simplified write API and reports any failure on stderr.
 */
#include "png_writer.h"

#include <png.h>

#include <cstdio>

namespace artgen {

bool writePng(const std::string& path, const RgbaImage& image) {
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = png_uint_32(image.width);
  out.height = png_uint_32(image.height);
  out.format = PNG_FORMAT_RGBA;
  // Stride 0 lets libpng take the row length from the width and RGBA format, which matches
  // RgbaImage's packed 4 bytes a pixel.
  if (!png_image_write_to_file(&out, path.c_str(), 0, image.rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "korvanth-artgen: cannot write %s: %s\n", path.c_str(), out.message);
    png_image_free(&out);
    return false;
  }
  return true;
}

}  // namespace artgen
