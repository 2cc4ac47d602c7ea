#include "runtime/drawing/text_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "runtime/forms/label.h"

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

// Small glyphs are drawn again and again at the same places within a pixel
// (every line of a label starts on a whole pixel, and a label moves by whole
// pixels). They are rasterised where their box starts on a whole pixel and
// laid down where they stand, and their coverage is kept, keyed by the
// outline as placed (26.6 pixels) moved to that pixel, so a glyph looks the
// same wherever it stands and costs one rasterisation at most. Larger ones (a
// swelling title) are rasterised where they stand, clipped, every time, so
// nothing larger than this is ever kept.
constexpr double kKeptEmPx = 128;
constexpr std::size_t kKeptGlyphs = 4096;

struct Coverage {
  std::int16_t y, x, length;  // from the whole pixel the outline's box starts on
  std::uint8_t coverage;
};

struct KeptOutline {
  const FontFace* face;
  FT_UInt glyph;
  std::vector<std::int32_t> points;  // x, y pairs, 26.6, from that whole pixel
  bool operator==(const KeptOutline& o) const { return face == o.face && glyph == o.glyph && points == o.points; }
};

struct HashKeptOutline {
  std::size_t operator()(const KeptOutline& k) const {
    std::uint64_t h = 0xcbf29ce484222325ULL ^ reinterpret_cast<std::uintptr_t>(k.face) ^ (std::uint64_t{k.glyph} << 32);
    for (std::int32_t v : k.points) h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001b3ULL;
    return static_cast<std::size_t>(h);
  }
};

std::unordered_map<KeptOutline, std::vector<Coverage>, HashKeptOutline> gKept;

struct Collector {
  std::vector<Coverage>* spans;
  int originX, originY;
};

void collectSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* c = static_cast<Collector*>(user);
  for (int i = 0; i < count; ++i)
    c->spans->push_back({static_cast<std::int16_t>(y - c->originY), static_cast<std::int16_t>(spans[i].x - c->originX),
                         static_cast<std::int16_t>(spans[i].len), spans[i].coverage});
}

void layDown(Canvas& canvas, const std::vector<Coverage>& spans, int originX, int originY, std::uint32_t rgb) {
  for (const Coverage& span : spans)
    canvas.blendRun(originX + span.x, originX + span.x + span.length, originY + span.y, rgb, span.coverage);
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
    if (emPx <= kKeptEmPx) {
      if (reach.intersect(clip).empty()) continue;
      // The outline moved to the whole pixel its box starts on is the key.
      KeptOutline key{&face, glyph, {}};
      key.points.reserve(static_cast<std::size_t>(slot->outline.n_points) * 2);
      for (int i = 0; i < slot->outline.n_points; ++i) {
        key.points.push_back(static_cast<std::int32_t>(slot->outline.points[i].x - reach.x0 * 64LL));
        key.points.push_back(static_cast<std::int32_t>(slot->outline.points[i].y - reach.y0 * 64LL));
      }
      auto it = gKept.find(key);
      if (it == gKept.end()) {
        // Rasterised whole, once, where its box starts on pixel (0, 0): the
        // same coverage wherever the glyph stands (the rasteriser's own
        // arithmetic is not quite the same at every place), and inside any
        // clip the same as a clipped one.
        if (gKept.size() >= kKeptGlyphs) gKept.clear();
        it = gKept.emplace(std::move(key), std::vector<Coverage>{}).first;
        FT_Outline_Translate(&slot->outline, -reach.x0 * 64L, -reach.y0 * 64L);
        Collector collector{&it->second, 0, 0};
        FT_Raster_Params whole{};
        whole.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
        whole.gray_spans = collectSpans;
        whole.user = &collector;
        FT_Outline_Render(slot->library, &slot->outline, &whole);
      }
      layDown(canvas, it->second, reach.x0, reach.y0, rgb);
      continue;
    }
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
