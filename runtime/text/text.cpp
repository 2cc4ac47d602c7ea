#include "runtime/text/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include FT_MODULE_H

#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>

#include "runtime/values/embedded.h"

extern const rt::EmbeddedFile kFontFiles[];

namespace rt {
namespace {

// The fonts by role: the name a layout gives, and the embedded files that
// stand for it, plain and bold (cut down from Debian's fonts by the build,
// runtime/text/CMakeLists.txt). The plain sans of captions and buttons and
// "Arial" are the sans cut from Debian's Liberation fonts, whose narrow
// widths keep captions like "Structure:" inside the label boxes they were
// laid out in; "Impact" is a heavy condensed sans, DejaVu Sans Condensed
// Bold, in either weight. A name not in the table is drawn as the first.
struct FontRole {
  const char* name;
  const char* plainFile;
  const char* boldFile;
};
constexpr FontRole kFontRoles[] = {
    {"Sans Serif", "korvanth-sans-regular.ttf", "korvanth-sans-bold.ttf"},
    {"Arial", "korvanth-sans-regular.ttf", "korvanth-sans-bold.ttf"},
    {"Impact", "dejavu-sans-condensed-bold.ttf", "dejavu-sans-condensed-bold.ttf"},
};

const char* fileFor(const Font& font) {
  const FontRole* role = &kFontRoles[0];
  for (const FontRole& r : kFontRoles)
    if (font.name == r.name) role = &r;
  return font.bold ? role->boldFile : role->plainFile;
}

std::mutex gMutex;
FT_Library gLibrary = nullptr;

#ifdef __EMSCRIPTEN__
// A page downloads every byte of the program: there FreeType has only the
// modules the built-in TrueType fonts need (the driver, its tables, glyph
// names and the anti-aliasing rasteriser) instead of its whole default set,
// which would link every other format's driver and hinter too.
extern "C" const FT_Module_Class psnames_module_class, sfnt_module_class, tt_driver_class, ft_smooth_renderer_class;

void* allocate(FT_Memory, long size) { return std::malloc(static_cast<std::size_t>(size)); }
void release(FT_Memory, void* block) { std::free(block); }
void* reallocate(FT_Memory, long, long size, void* block) {
  return std::realloc(block, static_cast<std::size_t>(size));
}

FT_Error startFreeType(FT_Library* library) {
  static FT_MemoryRec_ memory{nullptr, allocate, release, reallocate};
  FT_Error error = FT_New_Library(&memory, library);
  for (const FT_Module_Class* module :
       {&psnames_module_class, &sfnt_module_class, &tt_driver_class, &ft_smooth_renderer_class})
    if (error == 0) error = FT_Add_Module(*library, module);
  return error;
}
#else
FT_Error startFreeType(FT_Library* library) { return FT_Init_FreeType(library); }
#endif
std::map<std::string, FontFace> gFaces;

}  // namespace

const FontFace& fontFace(const Font& font) {
  std::lock_guard lock(gMutex);
  std::string file = fileFor(font);
  if (auto it = gFaces.find(file); it != gFaces.end()) return it->second;
  if (!gLibrary && startFreeType(&gLibrary) != 0) throw std::runtime_error("FreeType did not start");
  const EmbeddedFile* data = findEmbedded(kFontFiles, file);
  if (!data) throw std::runtime_error("font not embedded: " + file);
  FontFace f{};
  if (FT_New_Memory_Face(gLibrary, data->data, static_cast<FT_Long>(data->size), 0, &f.face) != 0)
    throw std::runtime_error("font unreadable: " + file);
  f.unitsPerEm = f.face->units_per_EM;
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_HHEA));
  f.ascender = hhea ? hhea->Ascender : f.face->ascender;
  f.descender = hhea ? hhea->Descender : f.face->descender;
  f.lineGap = hhea ? hhea->Line_Gap : 0;
  f.advances.resize(256);
  for (unsigned c = 0; c < 256; ++c) {
    FT_UInt glyph = FT_Get_Char_Index(f.face, c);
    FT_Fixed advance = 0;
    FT_Get_Advance(f.face, glyph, FT_LOAD_NO_SCALE, &advance);
    f.advances[c] = static_cast<int>(advance);
  }
  return gFaces.emplace(file, f).first->second;
}


namespace {

double textWidthPx(const FontFace& face, double emPx, const std::string& text) {
  long units = 0;
  for (unsigned char c : text) units += face.advances[c];
  return static_cast<double>(units) * emPx / face.unitsPerEm;
}

}  // namespace

TextLayout layoutText(const Font& font, const std::string& text, double wrapWidthPx) {
  const FontFace& face = fontFace(font);
  TextLayout out;
  out.emPx = pixelsPerEm(font.size);
  double scale = out.emPx / face.unitsPerEm;
  out.ascentPx = face.ascender * scale;
  out.lineHeightPx = (face.ascender - face.descender + face.lineGap) * scale;

  auto push = [&](std::string line) {
    double w = textWidthPx(face, out.emPx, line);
    out.widthPx = std::max(out.widthPx, w);
    out.lines.push_back({std::move(line), w});
  };
  // Split into paragraphs at line breaks, then wrap each.
  std::size_t start = 0;
  while (true) {
    std::size_t lf = text.find('\n', start);
    std::string para = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (wrapWidthPx <= 0) {
      push(para);
    } else {
      std::string line;
      std::size_t pos = 0;
      bool any = false;
      while (pos <= para.size()) {
        std::size_t sp = para.find(' ', pos);
        std::string word = para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && textWidthPx(face, out.emPx, candidate) > wrapWidthPx) {
          push(line);
          line = word;
        } else {
          line = candidate;
        }
        any = true;
        if (sp == std::string::npos) break;
        pos = sp + 1;
      }
      if (any) push(line);
    }
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return out;
}

}  // namespace rt
