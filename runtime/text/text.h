#pragma once
// Text metrics and line layout from the embedded fonts, straight from the
// fonts' design units: measuring a caption costs the same at 8 points and at
// 2000, and nothing is rasterised here.
#include <string>
#include <vector>

#include "runtime/text/font.h"

typedef struct FT_FaceRec_* FT_Face;

namespace rt {

// The embedded font that stands for a font name ("Arial", "Sans Serif",
// "Impact"), with FreeType's face. One face per font file, shared, never freed.
struct FontFace {
  FT_Face face;
  int unitsPerEm;
  int ascender, descender, lineGap;  // design units; descender negative
  std::vector<int> advances;         // design units, for characters 0..255
};
const FontFace& fontFace(const Font& font);

// Pixels per em of a font size in points at 15 twips per pixel.
constexpr double pixelsPerEm(double points) { return points * 20.0 / 15.0; }

struct TextLine {
  std::string text;
  double widthPx = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  double emPx = 0;          // pixels per em
  double ascentPx = 0;      // baseline below a line's top
  double lineHeightPx = 0;  // distance between baselines
  double widthPx = 0;       // the widest line
  double heightPx() const { return lineHeightPx * static_cast<double>(lines.size()); }
};

// Lays out `text` (CR LF or LF breaks lines); with wrapWidthPx > 0 words wrap
// to fit that width (a word wider than the line stands alone).
TextLayout layoutText(const Font& font, const std::string& text, double wrapWidthPx = 0);

}  // namespace rt
