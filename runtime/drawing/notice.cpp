/*
 * Draws a notice over the top of a frame: a dark band eight pixels taller than one line of bold
 * 10-point Arial, its last row grey, with the text in white six pixels in.
 */
#include "runtime/drawing/notice.h"

#include "runtime/text/font.h"
#include "runtime/drawing/raster_canvas.h"
#include "runtime/text/text.h"
#include "runtime/drawing/text_raster.h"

namespace rt {

void drawNotice(FrameBuffer& frame, std::string_view text) {
  static const Font kFont{"Arial", 10, true};
  const FontFace& face = fontFace(kFont);
  const double emPx = pixelsPerEm(kFont.size);
  const double ascent = emPx * face.ascender / face.unitsPerEm;
  const double lineHeight = emPx * (face.ascender - face.descender) / face.unitsPerEm;
  const int band = static_cast<int>(lineHeight) + 8;
  // Clipping to the band keeps every text pixel inside it; the baseline sits four pixels plus the
  // ascent down, so the descent ends above the grey last row.
  Canvas canvas = Canvas(frame).clipped({0, 0, frame.width, band});
  canvas.fill({0, 0, frame.width, band - 1}, pixelFromRgb(0x202020));
  canvas.fill({0, band - 1, frame.width, band}, pixelFromRgb(0x808080));
  drawTextLine(canvas, face, emPx, 6, 4 + ascent, text, pixelFromRgb(0xFFFFFF));
}

}  // namespace rt
