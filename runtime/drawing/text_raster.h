#pragma once
// Text drawn straight from the glyph outlines into the frame, and only where
// it meets the clip box: a 2000-point title costs what its visible part
// costs, and no bitmap larger than the frame is ever made.
#include <cstdint>
#include <string_view>

#include "runtime/drawing/raster_canvas.h"
#include "runtime/text/text.h"

namespace rt {

// One line of text at `emPx` pixels per em, its baseline starting at
// (x, baselineY) in frame pixels, anti-aliased in `rgb`. Glyphs advance by
// the font's design advances, exactly as layoutText measures them.
void drawTextLine(Canvas& canvas, const FontFace& face, double emPx, double x, double baselineY,
                  std::string_view text, std::uint32_t rgb);

// Laid-out text in a box whose corner is (left, top): the lines run down from
// the top, each left, right or centre aligned (Label::Align) in boxWidth.
void drawTextBlock(Canvas& canvas, const FontFace& face, const TextLayout& layout, double left, double top,
                   double boxWidth, int alignment, std::uint32_t rgb);

}  // namespace rt
