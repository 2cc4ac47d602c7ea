// The pictures built into the program: every one must decode as a
// single-image GIF89a of the size the game draws it at, see-through where the
// game expects, and the turned craft must be exact turns of their originals.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/assets.h"

namespace {

// An RGB triple, compared field by field with the colour-table entry at a picture's transparent
// index.
struct Colour {
  int r, g, b;
};
// The see-through colours: magenta for every craft (ship, enemy, ally), dark green for impacts,
// black for explosions.
constexpr Colour kMagenta{255, 0, 255};
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kDarkGreen{0, 64, 0};

// One picture the program must have built in, with the size the game draws it at and the colour
// left see-through.
struct Expected {
  std::string name;
  int width, height;
  Colour transparent;
};

// Builds a frame's name from its stem and number with two-digit padding, e.g. "enemy" and 3 give
// "enemy_03.gif".
std::string numbered(const char* stem, int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s_%02d.gif", stem, i);
  return buf;
}

// The whole list: 4 ships, 12 enemies, 6 allies, 16 impacts and 16 explosions, 54 pictures in all.
std::vector<Expected> expectedPictures() {
  // Width and height of each enemy; each ally reuses the size of the enemy with its number, since
  // an ally is a half turn of that enemy and a half turn keeps both sides.
  static constexpr int kEnemy[12][2] = {{20, 27}, {21, 28}, {22, 30}, {29, 32}, {29, 32}, {29, 35},
                                        {31, 36}, {35, 39}, {36, 35}, {35, 48}, {41, 46}, {43, 60}};
  std::vector<Expected> all = {{"ship_up.gif", 25, 30, kMagenta},
                               {"ship_down.gif", 25, 30, kMagenta},
                               {"ship_left.gif", 30, 25, kMagenta},
                               {"ship_right.gif", 30, 25, kMagenta}};
  for (int i = 0; i < 12; ++i) all.push_back({numbered("enemy", i), kEnemy[i][0], kEnemy[i][1], kMagenta});
  for (int i = 0; i < 6; ++i) all.push_back({numbered("ally", i), kEnemy[i][0], kEnemy[i][1], kMagenta});
  for (int i = 0; i < 16; ++i) all.push_back({numbered("impact", i), 47, 51, kDarkGreen});
  for (int i = 0; i < 16; ++i) all.push_back({numbered("explosion", i), 100, 77, kBlack});
  return all;
}

// A read cursor over one built-in file's bytes, handed to giflib as its input.
struct MemoryReader {
  const unsigned char* data;
  std::size_t size, pos = 0;
};

// Gives giflib up to the bytes it wants, fewer at the end and none once pos reaches size, so the
// copy never reads past the file.
int readFromMemory(GifFileType* gif, GifByteType* out, int want) {
  auto* in = static_cast<MemoryReader*>(gif->UserData);
  std::size_t n = std::min<std::size_t>(std::size_t(want), in->size - in->pos);
  std::memcpy(out, in->data + in->pos, n);
  in->pos += n;
  return int(n);
}

// Lets the decoder be owned by a unique_ptr, with no error code asked for at close.
struct GifCloser {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using Gif = std::unique_ptr<GifFileType, GifCloser>;

// Decodes an embedded picture; null (with a test failure) if it cannot be.
Gif decode(const std::string& name) {
  const rt::EmbeddedFile* file = rt::findEmbedded(kAssetFiles, name);
  if (file == nullptr) {
    ADD_FAILURE() << name << " is not built in";
    return nullptr;
  }
  MemoryReader reader{file->data, file->size};
  int err = 0;
  Gif gif(DGifOpen(&reader, readFromMemory, &err));
  if (!gif) {
    ADD_FAILURE() << name << ": " << GifErrorString(err);
    return nullptr;
  }
  // Decodes every image into SavedImages, so the tests read RasterBits straight from memory.
  if (DGifSlurp(gif.get()) != GIF_OK) {
    ADD_FAILURE() << name << ": " << GifErrorString(gif->Error);
    return nullptr;
  }
  return gif;
}

// The image's own colour table if it has one, else the file's global table.
const ColorMapObject* colourTable(const GifFileType* gif) {
  return gif->SavedImages[0].ImageDesc.ColorMap ? gif->SavedImages[0].ImageDesc.ColorMap : gif->SColorMap;
}

// A colour index, not a colour: rows lie one after another, each Width long, so (3, 2) in a
// 25-wide picture is index 53.
int pixel(const GifFileType* gif, int x, int y) {
  return gif->SavedImages[0].RasterBits[y * gif->SavedImages[0].ImageDesc.Width + x];
}

TEST(Assets, EveryPictureIsBuiltInAndNothingElse) {
  std::size_t count = 0;
  // The table of built-in files ends at an entry with a null name.
  for (const rt::EmbeddedFile* f = kAssetFiles; f->name != nullptr; ++f) ++count;
  auto expected = expectedPictures();
  EXPECT_EQ(count, expected.size());
  // Equal counts together with every expected name being found leave no room for an extra picture,
  // given distinct names.
  for (const Expected& e : expected) EXPECT_NE(rt::findEmbedded(kAssetFiles, e.name), nullptr) << e.name;
}

TEST(Assets, EveryPictureIsOneSeeThroughGif89aOfItsSize) {
  for (const Expected& e : expectedPictures()) {
    SCOPED_TRACE(e.name);
    const rt::EmbeddedFile* file = rt::findEmbedded(kAssetFiles, e.name);
    ASSERT_NE(file, nullptr);
    // Six bytes must be there before the header signature is read.
    ASSERT_GE(file->size, 6u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data), 6), "GIF89a");

    Gif gif = decode(e.name);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->ImageCount, 1);
    EXPECT_EQ(gif->SWidth, e.width);
    EXPECT_EQ(gif->SHeight, e.height);
    const GifImageDesc& desc = gif->SavedImages[0].ImageDesc;
    // An image at the origin that fills the screen makes pixel(x, y) the point drawn at (x, y).
    EXPECT_EQ(desc.Left, 0);
    EXPECT_EQ(desc.Top, 0);
    ASSERT_EQ(desc.Width, e.width);
    ASSERT_EQ(desc.Height, e.height);

    GraphicsControlBlock gcb{};
    // The transparent index comes from the graphic control block that goes with the first image.
    ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), 0, &gcb), GIF_OK) << "no graphic control block";
    ASSERT_NE(gcb.TransparentColor, NO_TRANSPARENT_COLOR);
    const ColorMapObject* map = colourTable(gif.get());
    ASSERT_NE(map, nullptr);
    // The index must lie inside the table before its colour is read.
    ASSERT_LT(gcb.TransparentColor, map->ColorCount);
    GifColorType c = map->Colors[gcb.TransparentColor];
    EXPECT_EQ(c.Red, e.transparent.r);
    EXPECT_EQ(c.Green, e.transparent.g);
    EXPECT_EQ(c.Blue, e.transparent.b);

    // Something is drawn, and something around it is left see-through.
    int seeThrough = 0;
    for (int y = 0; y < e.height; ++y)
      for (int x = 0; x < e.width; ++x) seeThrough += pixel(gif.get(), x, y) == gcb.TransparentColor;
    EXPECT_GT(seeThrough, 0);
    EXPECT_LT(seeThrough, e.width * e.height);
  }
}

TEST(Assets, PicturesOfAFamilyShareOneColourTable) {
  auto tableOf = [](const std::string& name) {
    std::vector<int> rgb;
    if (Gif gif = decode(name))
      if (const ColorMapObject* map = colourTable(gif.get()))
        for (int i = 0; i < map->ColorCount; ++i)
          rgb.insert(rgb.end(), {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    return rgb;
  };
  const std::vector<int> craft = tableOf("ship_up.gif");
  const std::vector<int> effects = tableOf("impact_00.gif");
  for (const Expected& e : expectedPictures()) {
    // Only magenta has red 255, so black and dark green pictures fall to the effects' table.
    bool isCraft = e.transparent.r == kMagenta.r && e.transparent.b == kMagenta.b;
    EXPECT_EQ(tableOf(e.name), isCraft ? craft : effects) << e.name;
  }
}

// How a picture was turned from its original.
enum class Turn { Half, Clockwise, Anticlockwise };

TEST(Assets, TurnedCraftAreExactTurnsOfTheirOriginals) {
  struct Case {
    std::string original, turned;
    Turn turn;
  };
  std::vector<Case> cases = {{"ship_up.gif", "ship_down.gif", Turn::Half},
                             {"ship_up.gif", "ship_right.gif", Turn::Clockwise},
                             {"ship_up.gif", "ship_left.gif", Turn::Anticlockwise}};
  for (int i = 0; i < 6; ++i) cases.push_back({numbered("enemy", i), numbered("ally", i), Turn::Half});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.turned);
    Gif from = decode(c.original), to = decode(c.turned);
    ASSERT_TRUE(from && to);
    int w = from->SWidth, h = from->SHeight;
    int mismatches = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int tx = 0, ty = 0;
        switch (c.turn) {
          // Clockwise turns a w×h picture into h×w: in ship_up (25×30) the top-left (0, 0) lands
          // at (29, 0) of ship_right, its top-right corner.
          case Turn::Half: tx = w - 1 - x, ty = h - 1 - y; break;
          case Turn::Clockwise: tx = h - 1 - y, ty = x; break;
          case Turn::Anticlockwise: tx = y, ty = w - 1 - x; break;
        }
        // A turned picture smaller than the original fails here instead of being read past its
        // end.
        ASSERT_LT(tx, to->SWidth);
        ASSERT_LT(ty, to->SHeight);
        mismatches += pixel(from.get(), x, y) != pixel(to.get(), tx, ty);
      }
    // Colour indexes are compared, which matches colours only because each family shares one
    // table, as the test above checks.
    EXPECT_EQ(mismatches, 0);
  }
}

}  // namespace
