// The fonts by role.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <string>

#include "runtime/text/text.h"

namespace {

// FreeType's own description of the face, to compare with the role's.
std::string faceName(const rt::Font& font) {
  // Reads the family and style names from the FT_Face that fontFace resolves for this font.
  const FT_Face face = rt::fontFace(font).face;
  return std::string(face->family_name) + " " + face->style_name;
}

// Unknown names such as Courier New and Tahoma fall back to the sans face of the same weight.
// Impact maps to one face whether bold or not.
TEST(Fonts, EachRoleIsDrawnWithItsOwnFaceAndAnUnknownNameWithThePlainSans) {
  struct Case {
    rt::Font font;
    const char* face;
  };
  const Case cases[] = {
      {{"Sans Serif", 8.25f, false}, "Korvanth Sans Regular"},
      {{"Sans Serif", 9.75f, true}, "Korvanth Sans Bold"},
      {{"Arial", 12, false}, "Korvanth Sans Regular"},
      {{"Arial", 14, true}, "Korvanth Sans Bold"},
      {{"Impact", 40, false}, "DejaVu Sans Condensed Bold"},
      {{"Impact", 40, true}, "DejaVu Sans Condensed Bold"},
      {{"Courier New", 10, false}, "Korvanth Sans Regular"},
      {{"Tahoma", 10, true}, "Korvanth Sans Bold"},
  };
  // The message names the font and its weight, so a failing case can be told apart.
  for (const Case& c : cases)
    EXPECT_EQ(faceName(c.font), c.face) << c.font.name << (c.font.bold ? " bold" : "");
}

}  // namespace
