// The game's display in a web page: the logical size it starts with, and
// where the canvas stands as the page turns or its bars come and go.
#include <gtest/gtest.h>

#include <ostream>

#include "runtime/forms/page_display.h"

namespace rt {
void PrintTo(const CssRect& r, std::ostream* os) { *os << r.x << "," << r.y << " " << r.w << "x" << r.h; }
}  // namespace rt

namespace {

rt::PageView desktop(double w, double h, double ratio = 1) { return {w, h, ratio, 0, 0, 0, 0, w, h, false}; }

// A phone or tablet: its screen, and the viewport the browser gives the page now.
rt::PageView touch(double screenW, double screenH, double ratio, double w, double h) {
  return {w, h, ratio, 0, 0, 0, 0, screenW, screenH, true};
}

struct Case {
  const char* what;
  rt::PageView view;
  int width, height;      // the logical display
  rt::CssRect canvas;     // where it stands
  int enlarge;            // the whole enlargement of sharp scaling
};

const Case kCases[] = {
    // A desktop takes the window's rule on its device pixels.
    {"full HD", desktop(1920, 1080), 960, 540, {0, 0, 1920, 1080}, 2},
    {"laptop's page", desktop(1366, 657), 1122, 540, {0, 0, 1365, 657}, 2},
    {"laptop at 125 %", desktop(1536, 730, 1.25), 1136, 540, {0.8, 0, 1534.4, 729.6}, 2},
    {"high-DPI laptop", desktop(1280, 720, 1.5), 960, 540, {0, 0, 1280, 720}, 2},
    {"narrow window", desktop(800, 1080), 540, 729, {0, 0, 800, 1080}, 2},
    {"tiny window", desktop(400, 700), 540, 945, {0, 0, 400, 700}, 1},
    // A touch screen: the same square in either orientation.
    {"phone, portrait", touch(390, 844, 3, 390, 844), 540, 540, {0, 0, 390, 390}, 3},
    {"phone, landscape", touch(844, 390, 3, 844, 390), 540, 540, {227, 0, 390, 390}, 3},
    {"small phone, landscape", touch(640, 360, 3, 640, 360), 540, 540, {140, 0, 360, 360}, 2},
    {"tablet, landscape", touch(1024, 768, 2, 1024, 768), 540, 540, {128, 0, 768, 768}, 3},
    // The browser's bars take part of a landscape screen: fitted to what is left.
    {"phone with bars, landscape", touch(844, 390, 3, 844, 330), 540, 540, {257, 0, 330, 330}, 2},
    // A screen too short for a square beside two thumbs' room.
    {"old phone", touch(320, 480, 1.5, 320, 480), 540, 540, {40, 0, 240, 240}, 1},
};

TEST(PageDisplay, LogicalSizeAndPlaceForEachKindOfPage) {
  for (const Case& c : kCases) {
    const rt::DisplayLayout d = rt::layoutForPage(c.view);
    EXPECT_EQ(d.width, c.width) << c.what;
    EXPECT_EQ(d.height, c.height) << c.what;
    const rt::PagePlacement at = rt::placeOnPage(c.view, d.width, d.height);
    EXPECT_EQ(at.canvas, c.canvas) << c.what;
    EXPECT_EQ(at.at.enlarge, c.enlarge) << c.what;
    // Never off the page.
    EXPECT_GE(at.canvas.x, 0) << c.what;
    EXPECT_LE(at.canvas.x + at.canvas.w, c.view.width + 1e-9) << c.what;
    EXPECT_LE(at.canvas.y + at.canvas.h, c.view.height + 1e-9) << c.what;
  }
}

TEST(PageDisplay, AZoomPlacesTheSameDisplayAgainByTheSameRule) {
  // 1536 x 730 at 125 %: 1920 x 912 device pixels; zoomed to 150 % the page
  // has 1280 x 608 CSS pixels of the same device pixels.
  const rt::DisplayLayout d = rt::layoutForPage(desktop(1536, 730, 1.25));
  const rt::PagePlacement zoomed = rt::placeOnPage(desktop(1280, 608.33, 1.5), d.width, d.height);
  EXPECT_EQ(zoomed.at.dest, d.placement.dest);
  EXPECT_NEAR(zoomed.canvas.w, 1280, 2);
  // Zoomed out to 67 % the same display fills its new device pixels' short side.
  const rt::PagePlacement out = rt::placeOnPage(desktop(2292, 1090, 0.67), d.width, d.height);
  EXPECT_NEAR(out.canvas.h, 1090, 2);
}

TEST(PageDisplay, NotchAndCornersKeepTheGameClearButTheHomeBarDoesNot) {
  // Portrait: under the notch. The home bar's strip is below the square anyway.
  rt::PageView portrait = touch(390, 844, 3, 390, 844);
  portrait.top = 47;
  portrait.bottom = 34;
  EXPECT_EQ(rt::placeOnPage(portrait, 540, 540).canvas, (rt::CssRect{0, 47, 390, 390}));
  // Landscape: the notch's side and the rounded corners are beside the
  // square; the home bar's strip may lie over its bottom rows.
  rt::PageView landscape = touch(844, 390, 3, 844, 390);
  landscape.left = landscape.right = 47;
  landscape.bottom = 21;
  EXPECT_EQ(rt::placeOnPage(landscape, 540, 540).canvas, (rt::CssRect{227, 0, 390, 390}));
}

}  // namespace
