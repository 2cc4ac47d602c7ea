/*
 * Saves a canvas as a one-frame GIF89a through giflib. It opens the file, builds a 256-entry
 * colour map from the palette and a graphic control extension naming the transparent index, then
 * writes the screen descriptor, extension, image descriptor and rows in that order. Each step runs
 * only if the steps before it succeeded, and the map is freed and the file closed however writing
 * ends.
 */
#include "gif_writer.h"

#include <gif_lib.h>

#include <cstdio>
#include <vector>

namespace artgen {

bool writeGif(const std::string& path, const Canvas& picture, const Palette& palette, std::uint8_t transparent) {
  int err = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &err);
  if (gif == nullptr) {
    std::fprintf(stderr, "korvanth-artgen: cannot create %s: %s\n", path.c_str(), GifErrorString(err));
    return false;
  }
  GifColorType colours[256];
  // Every one of the 256 palette entries becomes a map colour, so any 8-bit pixel index has a
  // colour.
  for (int i = 0; i < 256; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
  ColorMapObject* map = GifMakeMapObject(256, colours);

  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
  gcb.UserInputFlag = false;
  gcb.DelayTime = 0;
  gcb.TransparentColor = transparent;
  GifByteType ext[4];
  std::size_t extLen = EGifGCBToExtension(&gcb, ext);

  bool ok = true;
  // Graphic control extensions belong to GIF89a, so the version is set before any output.
  EGifSetGifVersion(gif, true);
  // The transparent index also serves as the background colour index.
  ok = ok && EGifPutScreenDesc(gif, picture.width(), picture.height(), 8, transparent, map) == GIF_OK;
  ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(extLen), ext) == GIF_OK;
  ok = ok && EGifPutImageDesc(gif, 0, 0, picture.width(), picture.height(), false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(picture.width());
  for (int y = 0; ok && y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) row[x] = picture.at(x, y);
    ok = EGifPutLine(gif, row.data(), picture.width()) == GIF_OK;
  }
  // The error is read from gif here because EGifCloseFile frees it.
  if (!ok) std::fprintf(stderr, "korvanth-artgen: writing %s failed: %s\n", path.c_str(), GifErrorString(gif->Error));
  GifFreeMapObject(map);
  if (EGifCloseFile(gif, &err) != GIF_OK) {
    std::fprintf(stderr, "korvanth-artgen: closing %s failed: %s\n", path.c_str(), GifErrorString(err));
    ok = false;
  }
  return ok;
}

}  // namespace artgen
