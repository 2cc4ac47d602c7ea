// The display rule and click mapping where their arithmetic has edges: a
// screen so tall that the height cap applies, a design size that does not
// divide the screen evenly, a window whose drawable has more pixels than its
// points (high-DPI), and the first and last pixels of the frame beside the
// black border around it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "runtime/forms/display.h"

namespace {

std::string screenName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Past about 4:1 upright the height is capped: the width keeps its 540
// lines, the frame is the capped display's shape, filling the screen's
// width and centred in its height.
TEST(DisplayEdges, ATallScreenGetsTheCappedHeightCentredAtTheWidthsScale) {
  struct Case {
    int p, q;
    int width, height;
    rt::Rect dest;
    double scale;
  } cases[] = {
      {1080, 5000, 540, rt::kMaxLogicalHeight, {0, 324, 1080, 4352}, 2},
      {100, 20000, 540, rt::kMaxLogicalHeight, {0, 9799, 100, 402}, 100 / 540.0},
      // Just under the cap: nothing capped, the whole screen used.
      {540, 2176, 540, 2176, {0, 0, 540, 2176}, 1},
  };
  for (const Case& c : cases) {
    const rt::DisplayLayout d = rt::layoutForScreen(c.p, c.q);
    const std::string where = screenName(c.p, c.q);
    EXPECT_EQ(d.width, c.width) << where;
    EXPECT_EQ(d.height, c.height) << where;
    EXPECT_EQ(d.placement.dest, c.dest) << where;
    EXPECT_NEAR(d.placement.scale, c.scale, 1e-9) << where;
  }
}

// A design that needs more than 540 lines gets the fewest lines on the
// short side that hold it whole: one line fewer would cut it, whatever the
// rounding of the screen's shape.
TEST(DisplayEdges, ADesignThatDoesNotDivideTheScreenGetsTheFewestLinesThatHoldIt) {
  struct Case {
    int p, q;
    rt::Size least;
    int width, height;
  } cases[] = {
      {1366, 768, {1000, 400}, 1001, 563},  // 562.2 lines, rounded up
      {1366, 768, {800, 600}, 1067, 600},   // the height decides
      {768, 1366, {600, 1000}, 600, 1067},  // the same upright
      {1000, 999, {700, 700}, 700, 700},    // almost square: 699.3 lines
      {1023, 577, {1021, 10}, 1021, 576},   // an odd width
  };
  for (const Case& c : cases) {
    const rt::DisplayLayout d = rt::layoutForScreen(c.p, c.q, c.least);
    const std::string where = screenName(c.p, c.q) + " for " + screenName(c.least.width, c.least.height);
    EXPECT_EQ(d.width, c.width) << where;
    EXPECT_EQ(d.height, c.height) << where;
    EXPECT_GE(d.width, c.least.width) << where;
    EXPECT_GE(d.height, c.least.height) << where;
    // The frame fills the screen's limiting side and fits the other.
    const rt::Rect& r = d.placement.dest;
    EXPECT_TRUE(r.w == c.p || r.h == c.q) << where;
    EXPECT_LE(r.w, c.p) << where;
    EXPECT_LE(r.h, c.q) << where;
  }
}

// The pixel under a point, or none on the border.
std::optional<std::pair<int, int>> at(int x, int y) { return std::pair{x, y}; }
constexpr std::nullopt_t border = std::nullopt;

// A click maps through the window's points to its drawable's pixels to the
// frame: the first and last pixels of the frame are the first and last
// logical pixels, and one point past them on either side is the black
// border, which reaches nothing.
TEST(DisplayEdges, AClickMapsThroughTheDrawableAndNotOntoTheBorder) {
  struct Case {
    const char* what;
    int ww, wh, ow, oh;  // the window in points, its drawable in pixels
    int x, y;
    std::optional<std::pair<int, int>> pixel;
  } cases[] = {
      // High-DPI: 800 x 450 points, 1600 x 900 pixels, a 960 x 540 display.
      {"the first point", 800, 450, 1600, 900, 0, 0, at(0, 0)},
      {"the last point", 800, 450, 1600, 900, 799, 449, at(959, 539)},
      {"the middle", 800, 450, 1600, 900, 400, 225, at(480, 270)},
      // The same window at one pixel a point.
      {"no high-DPI, last point", 1600, 900, 1600, 900, 1599, 899, at(959, 539)},
      // Black bands above and below: 1000 x 700, the frame at rows 69 to 630.
      {"the row above the frame", 1000, 700, 1000, 700, 500, 68, border},
      {"the frame's first row", 1000, 700, 1000, 700, 500, 69, at(480, 0)},
      {"the frame's last row", 1000, 700, 1000, 700, 500, 630, at(480, 539)},
      {"the row below the frame", 1000, 700, 1000, 700, 500, 631, border},
      // Black bands left and right: 1000 x 500, the frame at columns 56 to 943.
      {"the column left of the frame", 1000, 500, 1000, 500, 55, 250, border},
      {"the frame's first column", 1000, 500, 1000, 500, 56, 250, at(0, 270)},
      {"the frame's last column", 1000, 500, 1000, 500, 943, 250, at(959, 270)},
      {"the column right of the frame", 1000, 500, 1000, 500, 944, 250, border},
      // Bands on a high-DPI window: the border past the frame's last column.
      // (A point is two pixels here: it maps where its centre falls.)
      {"high-DPI, the frame's last point", 500, 250, 1000, 500, 471, 125, at(958, 271)},
      {"high-DPI, the point right of it", 500, 250, 1000, 500, 472, 125, border},
      {"high-DPI, the point left of the frame", 500, 250, 1000, 500, 27, 125, border},
      {"high-DPI, the frame's first point", 500, 250, 1000, 500, 28, 125, at(1, 271)},
  };
  const rt::DisplayLayout layout{960, 540, rt::placeFrame(1000, 500, 960, 540)};
  for (const Case& c : cases) {
    EXPECT_EQ(rt::logicalPixelAt(layout, c.ww, c.wh, c.ow, c.oh, c.x, c.y), c.pixel) << c.what;
  }
}

}  // namespace
