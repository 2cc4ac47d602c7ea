/*
 * Draws a label the plain way. FreeType renders each glyph of the caption into a grey coverage
 * bitmap the size of the whole text. Then the on-screen part of that bitmap is blended over the
 * frame in the label's fore colour. The caller's bitmap vector is reused across calls and is
 * resized and zeroed on each one.
 */
#include "bench/naive_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "runtime/drawing/raster_canvas.h"
#include "runtime/text/text.h"

void drawLabelWhole(const rt::Label& label, rt::FrameBuffer& out, std::vector<std::uint8_t>& bitmap) {
  const rt::FontFace& face = rt::fontFace(label.font());
  rt::TextLayout layout = rt::layoutText(label.font(), label.caption());
  // The width is the text's width rounded up plus two pixels, and the height is one line (widthPx
  // 40.3 gives 43).
  int bw = static_cast<int>(std::ceil(layout.widthPx)) + 2, bh = static_cast<int>(std::ceil(layout.lineHeightPx));
  bitmap.assign(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh), 0);

  FT_Face ft = face.face;
  // The size is in 26.6 fixed point at 72 dpi, so one point is one pixel (emPx 12 gives 768).
  FT_Set_Char_Size(ft, 0, std::lround(layout.emPx * 64), 72, 72);
  int baseline = static_cast<int>(std::lround(layout.ascentPx));
  long units = 0;
  for (unsigned char c : label.caption()) {
    // The pen is the advances summed in font units, scaled and rounded per glyph so rounding never
    // accumulates. A glyph that fails to load still adds its advance, since units grows before the
    // skip.
    int penX = static_cast<int>(std::lround(static_cast<double>(units) * layout.emPx / face.unitsPerEm));
    units += face.advances[c];
    if (FT_Load_Glyph(ft, FT_Get_Char_Index(ft, c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
    const FT_Bitmap& g = ft->glyph->bitmap;
    int gx = penX + ft->glyph->bitmap_left, gy = baseline - ft->glyph->bitmap_top;
    for (int y = 0; y < static_cast<int>(g.rows); ++y) {
      int by = gy + y;
      if (by < 0 || by >= bh) continue;
      const unsigned char* src = g.buffer + static_cast<std::ptrdiff_t>(y) * g.pitch;
      for (int x = 0; x < static_cast<int>(g.width); ++x) {
        int bx = gx + x;
        if (bx < 0 || bx >= bw) continue;
        std::uint8_t& d = bitmap[static_cast<std::size_t>(by) * bw + bx];
        // Overlapping glyphs keep the larger coverage instead of summing, so a value never passes
        // 255.
        d = std::max<std::uint8_t>(d, src[x]);
      }
    }
  }
  // Twips become pixels, floored. A negative position is clipped by x0 and y0.
  int left = static_cast<int>(std::floor(label.Left / rt::kTwipsPerPixel));
  int top = static_cast<int>(std::floor(label.Top / rt::kTwipsPerPixel));
  int x0 = std::max(0, left), y0 = std::max(0, top);
  int x1 = std::min(out.width, left + bw), y1 = std::min(out.height, top + bh);
  const std::uint32_t rgb = rt::pixelOf(label.ForeColor);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      unsigned cov = bitmap[static_cast<std::size_t>(y - top) * bw + (x - left)];
      if (cov == 0) continue;
      std::uint32_t& p = out.pixels[static_cast<std::size_t>(y) * out.width + x];
      std::uint32_t mixed = rt::kOpaque;
      for (int s = 0; s <= 16; s += 8) {
        int a = static_cast<int>((p >> s) & 0xFF), b = static_cast<int>((rgb >> s) & 0xFF);
        // Each of the low three bytes moves linearly toward the label colour by cov/255, rounded
        // (a 0, b 255, cov 128 gives 128). The top byte stays opaque.
        mixed |= static_cast<std::uint32_t>(a + ((b - a) * static_cast<int>(cov) + 127) / 255) << s;
      }
      p = mixed;
    }
  }
}
