// The logical display: its scale and size for a screen, and a window's.
#include <gtest/gtest.h>

#include <string>

#include "runtime/forms/display.h"

namespace {

TEST(Display, ScaleAndLogicalSizeForAScreen) {
  struct Case {
    int p, q;
    int width, height;  // the logical display
    rt::Rect dest;      // where it is shown
    double scale;
    int enlarge;        // the whole enlargement of sharp scaling
  };
  const Case cases[] = {
      // 540 lines on the short side: every 16:9 screen shows the same battle.
      {1920, 1080, 960, 540, {0, 0, 1920, 1080}, 2, 2},
      {1366, 768, 960, 540, {0, 0, 1365, 768}, 768 / 540.0, 2},
      {1440, 900, 864, 540, {0, 0, 1440, 900}, 900 / 540.0, 2},
      {2560, 1440, 960, 540, {0, 0, 2560, 1440}, 1440 / 540.0, 3},
      {3840, 2160, 960, 540, {0, 0, 3840, 2160}, 4, 4},
      {1080, 1920, 540, 960, {0, 0, 1080, 1920}, 2, 2},  // a monitor turned to portrait
      {1024, 500, 1105, 540, {0, 0, 1023, 500}, 500 / 540.0, 1},  // shrunk a little
      {2881, 1621, 959, 540, {1, 0, 2878, 1621}, 1621 / 540.0, 4},  // the odd pixels left black
      // The width capped, centred at the scale of the short side.
      {5120, 1080, 2184, 540, {376, 0, 4368, 1080}, 2, 2},
      {20000, 100, 2184, 540, {9798, 0, 404, 100}, 100 / 540.0, 1},
      // Even a screen of one pixel gives the game its lines (within the floor and the caps).
      {1, 1, 540, 540, {0, 0, 1, 1}, 1 / 540.0, 1},
  };
  for (const Case& c : cases) {
    const rt::DisplayLayout d = rt::layoutForScreen(c.p, c.q);
    const std::string where = std::to_string(c.p) + "x" + std::to_string(c.q);
    EXPECT_EQ(d.width, c.width) << where;
    EXPECT_EQ(d.height, c.height) << where;
    EXPECT_EQ(d.placement.dest, c.dest) << where;
    EXPECT_NEAR(d.placement.scale, c.scale, 1e-9) << where;
    EXPECT_EQ(d.placement.enlarge, c.enlarge) << where;
    EXPECT_EQ(d.placement.whole(), c.scale == c.enlarge) << where;
  }
  // The caps keep every position of the game inside 16 bits.
  EXPECT_LE(15 * rt::kMaxLogicalWidth + 1, 32767);
  EXPECT_LE(15 * rt::kMaxLogicalHeight + 121, 32767);
}

TEST(Display, AProgramNeedingMoreThanTheLinesGetsMoreOnTheShortSide) {
  // A design size the lines already give changes nothing.
  EXPECT_EQ(rt::layoutForScreen(1024, 500, {540, 400}), rt::layoutForScreen(1024, 500));
  EXPECT_EQ(rt::layoutForScreen(1080, 1920, {540, 400}), rt::layoutForScreen(1080, 1920));
  // More than 540 wide on a portrait screen: the lines grow, the shape stays.
  const rt::DisplayLayout tall = rt::layoutForScreen(1080, 1920, {720, 400});
  EXPECT_EQ(tall.width, 720);
  EXPECT_EQ(tall.height, 1280);
  EXPECT_EQ(tall.placement.dest, (rt::Rect{0, 0, 1080, 1920}));
  const rt::DisplayLayout wide = rt::layoutForScreen(1920, 1080, {1200, 600});
  EXPECT_EQ(wide.width, 1200);
  EXPECT_EQ(wide.height, 675);
}

TEST(Display, AWindowShowsTheSameFrameAtTheLargestScaleThatFits) {
  struct Case {
    int ow, oh;
    rt::Rect dest;
    int enlarge;
    bool whole;
  };
  const Case cases[] = {
      {960, 540, {0, 0, 960, 540}, 1, true},
      {1920, 1200, {0, 60, 1920, 1080}, 2, true},
      {1000, 700, {0, 69, 1000, 562}, 2, false},  // a little over 1: sharp, not blurred
      {2000, 1200, {0, 37, 2000, 1125}, 3, false},
      {480, 400, {0, 65, 480, 270}, 1, false},  // smaller than the frame: shrunk, proportions kept
      {960, 100, {391, 0, 177, 100}, 1, false},
  };
  for (const Case& c : cases) {
    const rt::Placement p = rt::placeFrame(c.ow, c.oh, 960, 540);
    EXPECT_EQ(p.dest, c.dest) << c.ow << "x" << c.oh;
    EXPECT_EQ(p.enlarge, c.enlarge) << c.ow << "x" << c.oh;
    EXPECT_EQ(p.whole(), c.whole) << c.ow << "x" << c.oh;
  }
}

}  // namespace
