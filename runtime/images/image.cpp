/*
 * Decodes the first frame of an in-memory GIF into a canvas the size of its logical screen, using
 * giflib with a callback that reads from the span. Pixels outside the frame, transparent pixels
 * and colour indices beyond the palette stay 0 (alpha 0). Every other pixel becomes opaque
 * 0xFFRRGGBB.
 */
#include "runtime/images/image.h"

#include <gif_lib.h>

#include <cstring>
#include <stdexcept>

namespace rt {
namespace {

struct Reader {
  std::span<const unsigned char> bytes;
  std::size_t pos = 0;
};

int readBytes(GifFileType* gif, GifByteType* out, int count) {
  auto* r = static_cast<Reader*>(gif->UserData);
  // Copies at most what remains, so near the end of a short file it returns fewer bytes than were
  // asked for.
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), r->bytes.size() - r->pos);
  std::memcpy(out, r->bytes.data() + r->pos, n);
  r->pos += n;
  return static_cast<int>(n);
}

}  // namespace

Image decodeGif(std::span<const unsigned char> bytes, std::string identity) {
  Reader reader{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, readBytes, &error);
  if (!gif) throw std::runtime_error("not a GIF: " + identity);
  if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
    DGifCloseFile(gif, &error);
    throw std::runtime_error("damaged GIF: " + identity);
  }
  const SavedImage& frame = gif->SavedImages[0];
  // The frame's own colour map takes precedence over the global one; either may be absent, and the
  // loop below allows for that.
  const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
  int transparent = -1;
  GraphicsControlBlock gcb;
  // Only image 0's graphics control block gives a transparent index; without one, -1 matches no
  // index.
  if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) transparent = gcb.TransparentColor;

  Image img;
  img.identity = std::move(identity);
  img.width = gif->SWidth;
  img.height = gif->SHeight;
  img.pixels.assign(static_cast<std::size_t>(img.width) * img.height, 0);
  const GifImageDesc& d = frame.ImageDesc;
  for (int y = 0; y < d.Height; ++y) {
    for (int x = 0; x < d.Width; ++x) {
      // The frame sits at its Left/Top offset and is clipped to the screen: with Left 10, width 5
      // on a 12-wide screen, x 2 to 4 land on 12 to 14 and are skipped.
      int px = d.Left + x, py = d.Top + y;
      if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
      int index = frame.RasterBits[y * d.Width + x];
      if (index == transparent || !map || index >= map->ColorCount) continue;
      const GifColorType& c = map->Colors[index];
      img.pixels[static_cast<std::size_t>(py) * img.width + px] =
          0xFF000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
    }
  }
  DGifCloseFile(gif, &error);
  return img;
}

}  // namespace rt
