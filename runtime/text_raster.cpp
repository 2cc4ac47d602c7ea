#include "runtime/text_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <mutex>

#include "runtime/controls.h"

namespace rt {
namespace {

// A face has one glyph slot, shared by every caller: one glyph at a time.
std::mutex gGlyphMutex;

// Outline coordinates are kept within this many pixels of the frame corner
// so FreeType's 26.6 arithmetic (and its 24.8 cells) cannot overflow.
constexpr double kFarthestPixel = 1 << 22;

struct SpanTarget {
  Canvas* canvas;
  std::uint32_t rgb;
};

// The rasteriser hands over runs of equal coverage, already in frame rows
// (the outline was turned y-down when it was placed).
void blendSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* target = static_cast<SpanTarget*>(user);
  for (int i = 0; i < count; ++i)
    target->canvas->blendRun(spans[i].x, spans[i].x + spans[i].len, y, target->rgb, spans[i].coverage);
}

// Moves a glyph's outline (font units, y up) to its place in the frame (26.6
// pixels, y down) and returns its control box in whole pixels; false when a
// point lies too far out to rasterise safely.
bool placeOutline(FT_Outline& outline, double scale, double penX, double baselineY, ClipBox& reach) {
  long long minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int i = 0; i < outline.n_points; ++i) {
    FT_Vector& p = outline.points[i];
    double x = penX + static_cast<double>(p.x) * scale, y = baselineY - static_cast<double>(p.y) * scale;
    if (!(std::fabs(x) < kFarthestPixel && std::fabs(y) < kFarthestPixel)) return false;
    p.x = std::lround(x * 64.0);
    p.y = std::lround(y * 64.0);
    if (i == 0 || p.x < minX) minX = p.x;
    if (i == 0 || p.y < minY) minY = p.y;
    if (i == 0 || p.x > maxX) maxX = p.x;
    if (i == 0 || p.y > maxY) maxY = p.y;
  }
  reach = {static_cast<int>(minX >> 6), static_cast<int>(minY >> 6), static_cast<int>((maxX + 63) >> 6) + 1,
           static_cast<int>((maxY + 63) >> 6) + 1};
  return true;
}

}  // namespace

void drawTextLine(Canvas& canvas, const FontFace& face, double emPx, double x, double baselineY,
                  std::string_view text, std::uint32_t rgb) {
  const ClipBox& clip = canvas.clip();
  if (clip.empty() || text.empty() || !(emPx > 0)) return;
  FT_Face ft = face.face;
  const double scale = emPx / face.unitsPerEm;
  // The font's bounding box bounds every glyph: a line above or below the
  // clip, or a glyph beside it, costs no outline at all.
  const FT_BBox& bounds = ft->bbox;
  if (baselineY - static_cast<double>(bounds.yMax) * scale > clip.y1 ||
      baselineY - static_cast<double>(bounds.yMin) * scale < clip.y0)
    return;

  SpanTarget target{&canvas, rgb};
  FT_Raster_Params params{};
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = blendSpans;
  params.user = &target;
  params.clip_box = {clip.x0, clip.y0, clip.x1, clip.y1};

  std::lock_guard lock(gGlyphMutex);
  long long units = 0;  // pen position in design units, so long lines do not drift
  for (unsigned char c : text) {
    double penX = x + static_cast<double>(units) * scale;
    units += face.advances[c];
    if (penX + static_cast<double>(bounds.xMax) * scale < clip.x0 ||
        penX + static_cast<double>(bounds.xMin) * scale > clip.x1)
      continue;
    FT_UInt glyph = FT_Get_Char_Index(ft, c);
    if (glyph == 0) continue;  // no such character in the font: nothing to show
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    FT_GlyphSlot slot = ft->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) continue;
    ClipBox reach;
    if (!placeOutline(slot->outline, scale, penX, baselineY, reach)) continue;
    if (reach.intersect(clip).empty()) continue;
    FT_Outline_Render(slot->library, &slot->outline, &params);
  }
}

void drawTextBlock(Canvas& canvas, const FontFace& face, const TextLayout& layout, double left, double top,
                   double boxWidth, int alignment, std::uint32_t rgb) {
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    double x = left;
    if (alignment == Label::RightJustify) x = left + boxWidth - line.widthPx;
    if (alignment == Label::Center) x = left + (boxWidth - line.widthPx) / 2.0;
    double baseline = top + layout.ascentPx + layout.lineHeightPx * static_cast<double>(i);
    // Whole-pixel line origins: text keeps its exact look as its label moves.
    drawTextLine(canvas, face, layout.emPx, std::round(x), std::round(baseline), line.text, rgb);
  }
}

}  // namespace rt
