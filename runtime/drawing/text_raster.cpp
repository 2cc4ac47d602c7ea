#include "runtime/drawing/text_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/forms/label.h"

namespace rt {
namespace {

// The kept outlines and coverage are shared by every caller: one line at a time.
std::mutex gGlyphMutex;

// Outline coordinates are kept within this many pixels of the frame corner
// so FreeType's 26.6 arithmetic (and its 24.8 cells) cannot overflow.
constexpr double kFarthestPixel = 1 << 22;

// A character's outline as the font has it (design units, y up), loaded from
// the font once: loading a glyph costs more than placing and rasterising it.
struct GlyphOutline {
  FT_UInt glyph = 0;  // 0: the font has no such character, or it draws nothing
  std::vector<FT_Vector> points;
  std::vector<char> tags;
  std::vector<short> contours;
  int flags = 0;
};

using FaceOutlines = std::array<GlyphOutline, 256>;
std::unordered_map<const FontFace*, std::unique_ptr<FaceOutlines>> gOutlines;

const FaceOutlines& outlinesOf(const FontFace& face) {
  auto& kept = gOutlines[&face];
  if (kept) return *kept;
  kept = std::make_unique<FaceOutlines>();
  FT_Face ft = face.face;
  for (unsigned c = 0; c < 256; ++c) {
    const FT_UInt glyph = FT_Get_Char_Index(ft, c);
    if (glyph == 0) continue;
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    const FT_GlyphSlot slot = ft->glyph;
    const FT_Outline& o = slot->outline;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || o.n_points <= 0 || o.n_contours <= 0) continue;
    GlyphOutline& out = (*kept)[c];
    out.glyph = glyph;
    out.points.assign(o.points, o.points + o.n_points);
    out.tags.assign(o.tags, o.tags + o.n_points);
    out.contours.assign(o.contours, o.contours + o.n_contours);
    out.flags = o.flags & ~FT_OUTLINE_OWNER;
  }
  return *kept;
}

// A kept outline placed in the frame: its points in `placed`, the rest
// borrowed from the kept outline (the rasteriser only reads them).
FT_Outline outlineFor(const GlyphOutline& g, std::vector<FT_Vector>& placed) {
  FT_Outline o{};
  o.n_contours = static_cast<short>(g.contours.size());
  o.n_points = static_cast<short>(g.points.size());
  o.points = placed.data();
  o.tags = const_cast<char*>(g.tags.data());
  o.contours = const_cast<short*>(g.contours.data());
  o.flags = g.flags;
  return o;
}

// std::lround, without a call: halves away from zero.
long roundToLong(double v) {
  long r = static_cast<long>(v);  // towards zero, exactly (|v| < 2^22 * 64)
  const double rest = v - static_cast<double>(r);  // exact
  if (rest >= 0.5) ++r;
  else if (rest <= -0.5) --r;
  return r;
}

// Moves a glyph's outline (font units, y up) to its place in the frame (26.6
// pixels, y down) into `placed`, and returns its control box in whole pixels;
// false when a point lies too far out to rasterise safely.
bool placeOutline(const GlyphOutline& g, double scale, double penX, double baselineY, std::vector<FT_Vector>& placed,
                  ClipBox& reach) {
  placed.resize(g.points.size());
  long long minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (std::size_t i = 0; i < g.points.size(); ++i) {
    const FT_Vector& from = g.points[i];
    double x = penX + static_cast<double>(from.x) * scale, y = baselineY - static_cast<double>(from.y) * scale;
    if (!(std::fabs(x) < kFarthestPixel && std::fabs(y) < kFarthestPixel)) return false;
    FT_Vector& p = placed[i];
    p.x = roundToLong(x * 64.0);
    p.y = roundToLong(y * 64.0);
    if (i == 0 || p.x < minX) minX = p.x;
    if (i == 0 || p.y < minY) minY = p.y;
    if (i == 0 || p.x > maxX) maxX = p.x;
    if (i == 0 || p.y > maxY) maxY = p.y;
  }
  reach = {static_cast<int>(minX >> 6), static_cast<int>(minY >> 6), static_cast<int>((maxX + 63) >> 6) + 1,
           static_cast<int>((maxY + 63) >> 6) + 1};
  return true;
}

// Runs of coverage (from the place their glyph or line is keyed by) and the
// box they lie in.
struct Runs {
  std::vector<CoverageRun> runs;
  ClipBox reach;
  void close() {
    reach = {};
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const CoverageRun& r = runs[i];
      if (i == 0) reach = {r.x, r.y, r.x + r.length, r.y + 1};
      reach = {std::min<int>(reach.x0, r.x), std::min<int>(reach.y0, r.y), std::max<int>(reach.x1, r.x + r.length),
               std::max<int>(reach.y1, r.y + 1)};
    }
  }
};

// A glyph's outline as placed, moved to the key's origin: what its coverage
// depends on, and so what it is kept under.
struct KeptOutline {
  const FontFace* face = nullptr;
  FT_UInt glyph = 0;
  ClipBox clip;                      // for glyphs rasterised clipped; empty for whole ones
  std::vector<std::int32_t> points;  // x, y pairs, 26.6, from the key's origin
  bool operator==(const KeptOutline& o) const {
    return face == o.face && glyph == o.glyph && clip.x0 == o.clip.x0 && clip.y0 == o.clip.y0 &&
           clip.x1 == o.clip.x1 && clip.y1 == o.clip.y1 && points == o.points;
  }
};

struct HashKeptOutline {
  std::size_t operator()(const KeptOutline& k) const {
    std::uint64_t h = 0xcbf29ce484222325ULL ^ reinterpret_cast<std::uintptr_t>(k.face) ^ (std::uint64_t{k.glyph} << 32);
    for (int v : {k.clip.x0, k.clip.y0, k.clip.x1, k.clip.y1})
      h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001b3ULL;
    for (std::int32_t v : k.points) h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001b3ULL;
    return static_cast<std::size_t>(h);
  }
};

using KeptCoverage = std::unordered_map<KeptOutline, Runs, HashKeptOutline>;

// Small glyphs are drawn again and again at the same places within a pixel
// (every line of a label starts on a whole pixel, and a label moves by whole
// pixels). They are rasterised where their box starts on a whole pixel and
// laid down where they stand, and their coverage is kept, keyed by the
// outline as placed (26.6 pixels) moved to that pixel, so a glyph looks the
// same wherever it stands and costs one rasterisation at most.
constexpr double kKeptEmPx = 128;
constexpr std::size_t kKeptGlyphs = 4096;
KeptCoverage gKept;

// Larger ones (a swelling title) are rasterised where they stand, clipped,
// and only what lies inside the clip is kept, keyed by the outline as placed
// and the clip: a title that stays put between its size changes is
// rasterised once for all the frames that show it at that size. Only the
// latest few are kept.
constexpr std::size_t kKeptClippedRuns = 1 << 18;
KeptCoverage gKeptClipped;
std::size_t gKeptClippedRuns = 0;

struct Collector {
  std::vector<CoverageRun>* spans;
  int originX, originY;
};

void collectSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* c = static_cast<Collector*>(user);
  for (int i = 0; i < count; ++i)
    c->spans->push_back({static_cast<std::int16_t>(y - c->originY), static_cast<std::int16_t>(spans[i].x - c->originX),
                         static_cast<std::int16_t>(spans[i].len), spans[i].coverage});
}

// The same, for a clipped rasterisation: only what lies inside the clip,
// where it stands in the frame (so within the largest frame's 16 bits).
struct ClippedCollector {
  std::vector<CoverageRun>* spans;
  ClipBox clip;
};

void collectClippedSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* c = static_cast<ClippedCollector*>(user);
  if (y < c->clip.y0 || y >= c->clip.y1) return;
  for (int i = 0; i < count; ++i) {
    const int x0 = std::max<int>(spans[i].x, c->clip.x0), x1 = std::min<int>(spans[i].x + spans[i].len, c->clip.x1);
    if (x0 < x1)
      c->spans->push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(x0),
                           static_cast<std::int16_t>(x1 - x0), spans[i].coverage});
  }
}

// A colour laid over black at every coverage, for the colours drawn last.
struct Ink {
  std::uint32_t rgb = 0;  // 0 (never a frame pixel): not made yet
  std::array<std::uint32_t, 256> overBlack{};
};

const Ink& inkFor(std::uint32_t rgb) {
  static std::array<Ink, 4> inks;
  static std::size_t next = 0;
  for (const Ink& ink : inks)
    if (ink.rgb == rgb) return ink;
  Ink& ink = inks[next];
  next = (next + 1) % inks.size();
  ink.rgb = rgb;
  for (unsigned c = 0; c < 256; ++c) ink.overBlack[c] = blendPixel(kOpaque, rgb, c);
  return ink;
}

void layDown(Canvas& canvas, const Runs& kept, int originX, int originY, const Ink& ink) {
  canvas.blendRuns(kept.runs.data(), kept.runs.size(), originX, originY, kept.reach, ink.rgb, ink.overBlack.data());
}

// The key of `placed` moved by (-originX, -originY) whole pixels, written
// into `key` (whose storage is reused from call to call).
void makeKey(KeptOutline& key, const FontFace& face, FT_UInt glyph, const ClipBox& clip,
             const std::vector<FT_Vector>& placed, int originX, int originY) {
  key.face = &face;
  key.glyph = glyph;
  key.clip = clip;
  key.points.resize(placed.size() * 2);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    key.points[2 * i] = static_cast<std::int32_t>(placed[i].x - originX * 64LL);
    key.points[2 * i + 1] = static_cast<std::int32_t>(placed[i].y - originY * 64LL);
  }
}

// The kept coverage of a small glyph standing at (penX, baselineY), and in
// `reach` the box it starts from; null when it lies too far out.
const Runs* smallGlyph(const FontFace& face, const GlyphOutline& g, double scale, double penX, double baselineY,
                       ClipBox& reach) {
  static std::vector<FT_Vector> placed;
  static KeptOutline key;
  if (!placeOutline(g, scale, penX, baselineY, placed, reach)) return nullptr;
  // The outline moved to the whole pixel its box starts on is the key.
  makeKey(key, face, g.glyph, {}, placed, reach.x0, reach.y0);
  auto it = gKept.find(key);
  if (it == gKept.end()) {
    // Rasterised whole, once, where its box starts on pixel (0, 0): the
    // same coverage wherever the glyph stands (the rasteriser's own
    // arithmetic is not quite the same at every place), and inside any
    // clip the same as a clipped one.
    if (gKept.size() >= kKeptGlyphs) gKept.clear();
    it = gKept.emplace(key, Runs{}).first;
    FT_Outline outline = outlineFor(g, placed);
    FT_Outline_Translate(&outline, -reach.x0 * 64L, -reach.y0 * 64L);
    Collector collector{&it->second.runs, 0, 0};
    FT_Raster_Params whole{};
    whole.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
    whole.gray_spans = collectSpans;
    whole.user = &collector;
    FT_Outline_Render(face.face->glyph->library, &outline, &whole);
    it->second.close();
  }
  return &it->second;
}

// A line of small text moved by whole pixels keeps its glyphs' keys, and so
// its look, when every sum that places it is exact and every point stays at
// or right of and below the frame's corner (rounding the same way
// everywhere): the scale a multiple of 2^-30 and every place a whole pixel
// within 2^21. Such a line is kept whole, its glyphs' coverage laid out row
// by row from its origin (each row's runs in the order the glyphs lay them,
// so pixels two glyphs share are blended as glyph by glyph), and laid down
// a run at a time wherever it stands.
struct LineKey {
  const FontFace* face = nullptr;
  double emPx = 0;
  std::string text;
  bool operator==(const LineKey& o) const { return face == o.face && emPx == o.emPx && text == o.text; }
};

struct HashLineKey {
  std::size_t operator()(const LineKey& k) const {
    return std::hash<std::string>{}(k.text) ^ std::hash<double>{}(k.emPx) ^ std::hash<const void*>{}(k.face);
  }
};

constexpr double kExactPlaces = 1 << 21;
constexpr std::size_t kKeptLineRuns = 1 << 20;
std::unordered_map<LineKey, Runs, HashLineKey> gLines;
std::size_t gLineRuns = 0;

bool movesWhole(const FontFace& face, double scale, double x, double baselineY, long long lineUnits) {
  if (x != std::floor(x) || baselineY != std::floor(baselineY)) return false;
  const double fine = std::ldexp(scale, 30);
  if (!(fine == std::floor(fine) && fine < std::ldexp(1.0, 30))) return false;
  const FT_BBox& b = face.face->bbox;
  const double left = x + static_cast<double>(b.xMin) * scale, top = baselineY - static_cast<double>(b.yMax) * scale;
  const double right = x + static_cast<double>(lineUnits + b.xMax) * scale;
  const double bottom = baselineY - static_cast<double>(b.yMin) * scale;
  return left >= 0 && top >= 0 && right < kExactPlaces && bottom < kExactPlaces;
}

// The kept line of `text` for its origin (x, baselineY), or null when it is
// not one to keep.
const Runs* keptLine(const FontFace& face, const FaceOutlines& outlines, double emPx, double scale, double x,
                     double baselineY, std::string_view text) {
  long long lineUnits = 0;
  for (unsigned char c : text) lineUnits += face.advances[c];
  if (!movesWhole(face, scale, x, baselineY, lineUnits)) return nullptr;
  static LineKey key;
  key.face = &face;
  key.emPx = emPx;
  key.text.assign(text);
  if (auto it = gLines.find(key); it != gLines.end()) return &it->second;

  const int originX = static_cast<int>(x), originY = static_cast<int>(baselineY);
  std::vector<CoverageRun> runs;
  long long units = 0;
  for (unsigned char c : text) {
    const double penX = x + static_cast<double>(units) * scale;
    units += face.advances[c];
    const GlyphOutline& g = outlines[c];
    if (g.glyph == 0) continue;
    ClipBox reach;
    const Runs* glyph = smallGlyph(face, g, scale, penX, baselineY, reach);
    if (!glyph) return nullptr;
    const int dx = reach.x0 - originX, dy = reach.y0 - originY;
    for (const CoverageRun& span : glyph->runs) {
      const int rx = dx + span.x, ry = dy + span.y;
      if (rx < INT16_MIN || rx + span.length > INT16_MAX || ry < INT16_MIN || ry > INT16_MAX) return nullptr;
      runs.push_back({static_cast<std::int16_t>(ry), static_cast<std::int16_t>(rx), span.length, span.coverage});
    }
  }
  std::stable_sort(runs.begin(), runs.end(), [](const CoverageRun& a, const CoverageRun& b) { return a.y < b.y; });
  // Neighbouring runs of one coverage in a row make one.
  Runs merged;
  for (const CoverageRun& run : runs) {
    if (!merged.runs.empty()) {
      CoverageRun& last = merged.runs.back();
      if (last.y == run.y && last.coverage == run.coverage && last.x + last.length == run.x &&
          last.length + run.length <= INT16_MAX) {
        last.length = static_cast<std::int16_t>(last.length + run.length);
        continue;
      }
    }
    merged.runs.push_back(run);
  }
  merged.close();
  if (gLineRuns >= kKeptLineRuns) {
    gLines.clear();
    gLineRuns = 0;
  }
  gLineRuns += merged.runs.size() + 1;
  return &gLines.emplace(key, std::move(merged)).first->second;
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

  std::lock_guard lock(gGlyphMutex);
  const FaceOutlines& outlines = outlinesOf(face);
  const Ink& ink = inkFor(rgb);
  const bool small = emPx <= kKeptEmPx;
  if (small) {
    if (const Runs* line = keptLine(face, outlines, emPx, scale, x, baselineY, text)) {
      layDown(canvas, *line, static_cast<int>(x), static_cast<int>(baselineY), ink);
      return;
    }
  }
  static std::vector<FT_Vector> placed;
  static KeptOutline key;
  long long units = 0;  // pen position in design units, so long lines do not drift
  for (unsigned char c : text) {
    double penX = x + static_cast<double>(units) * scale;
    units += face.advances[c];
    if (penX + static_cast<double>(bounds.xMax) * scale < clip.x0 ||
        penX + static_cast<double>(bounds.xMin) * scale > clip.x1)
      continue;
    const GlyphOutline& g = outlines[c];
    if (g.glyph == 0) continue;  // no such character in the font: nothing to show
    ClipBox reach;
    if (small) {
      const Runs* glyph = smallGlyph(face, g, scale, penX, baselineY, reach);
      if (glyph && !reach.intersect(clip).empty()) layDown(canvas, *glyph, reach.x0, reach.y0, ink);
      continue;
    }
    if (!placeOutline(g, scale, penX, baselineY, placed, reach)) continue;
    if (reach.intersect(clip).empty()) continue;
    FT_Outline outline = outlineFor(g, placed);
    makeKey(key, face, g.glyph, clip, placed, 0, 0);
    auto it = gKeptClipped.find(key);
    if (it == gKeptClipped.end()) {
      if (gKeptClippedRuns >= kKeptClippedRuns) {
        gKeptClipped.clear();
        gKeptClippedRuns = 0;
      }
      it = gKeptClipped.emplace(key, Runs{}).first;
      ClippedCollector collector{&it->second.runs, clip};
      FT_Raster_Params clipped{};
      clipped.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
      clipped.gray_spans = collectClippedSpans;
      clipped.user = &collector;
      clipped.clip_box = {clip.x0, clip.y0, clip.x1, clip.y1};
      FT_Outline_Render(ft->glyph->library, &outline, &clipped);
      it->second.close();
      gKeptClippedRuns += it->second.runs.size() + 1;
    }
    layDown(canvas, it->second, 0, 0, ink);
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
