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
  int scale;              // 0: fitted
};

const Case kCases[] = {
    // A desktop keeps the window's rule where it shows the whole battle.
    {"full HD", desktop(1920, 1080), 960, 540, {0, 0, 1920, 1080}, 2},
    {"laptop", desktop(1366, 768), 1366, 768, {0, 0, 1366, 768}, 1},
    {"high-DPI laptop", desktop(1280, 720, 1.5), 960, 540, {0, 0, 1280, 720}, 2},
    // Narrow: the scale drops until the formation's width fits.
    {"narrow window", desktop(800, 1080), 800, 1080, {0, 0, 800, 1080}, 1},
    // Too small at any whole scale: the least display of its shape, fitted.
    {"tiny window", desktop(400, 700), 540, 945, {0, 0, 400, 700}, 0},
    {"letterbox window", desktop(1280, 300), 1706, 400, {0, 0, 1279, 300}, 0},
    // A touch screen: the same square in either orientation, whole scales.
    {"phone, portrait", touch(390, 844, 3, 390, 844), 585, 585, {0, 0, 390, 390}, 2},
    {"phone, landscape", touch(844, 390, 3, 844, 390), 585, 585, {227, 0, 390, 390}, 2},
    {"small phone, portrait", touch(360, 640, 3, 360, 640), 540, 540, {0, 0, 360, 360}, 2},
    {"small phone, landscape", touch(640, 360, 3, 640, 360), 540, 540, {140, 0, 360, 360}, 2},
    {"low-density phone", touch(360, 640, 2, 360, 640), 720, 720, {0, 0, 360, 360}, 1},
    {"tablet, portrait", touch(768, 1024, 2, 768, 1024), 768, 768, {0, 0, 768, 768}, 2},
    {"tablet, landscape", touch(1024, 768, 2, 1024, 768), 768, 768, {128, 0, 768, 768}, 2},
    // The browser's bars take part of a landscape screen: fitted to what is left.
    {"phone with bars, landscape", touch(844, 390, 3, 844, 330), 585, 585, {257, 0, 330, 330}, 0},
    // A screen too short for a square beside two thumbs' room.
    {"old phone", touch(320, 480, 1.5, 320, 480), 540, 540, {40, 0, 240, 240}, 0},
};

TEST(PageDisplay, LogicalSizeAndPlaceForEachKindOfPage) {
  for (const Case& c : kCases) {
    const rt::DisplayLayout d = rt::layoutForPage(c.view);
    EXPECT_EQ(d.width, c.width) << c.what;
    EXPECT_EQ(d.height, c.height) << c.what;
    const rt::PagePlacement at = rt::placeOnPage(c.view, d.width, d.height);
    EXPECT_EQ(at.canvas, c.canvas) << c.what;
    EXPECT_EQ(at.scale, c.scale) << c.what;
    // Never off the page.
    EXPECT_GE(at.canvas.x, 0) << c.what;
    EXPECT_LE(at.canvas.x + at.canvas.w, c.view.width + 1e-9) << c.what;
    EXPECT_LE(at.canvas.y + at.canvas.h, c.view.height + 1e-9) << c.what;
  }
}

TEST(PageDisplay, NotchAndCornersKeepTheGameClearButTheHomeBarDoesNot) {
  // Portrait: under the notch. The home bar's strip is below the square anyway.
  rt::PageView portrait = touch(390, 844, 3, 390, 844);
  portrait.top = 47;
  portrait.bottom = 34;
  EXPECT_EQ(rt::placeOnPage(portrait, 585, 585), (rt::PagePlacement{{0, 47, 390, 390}, 2}));
  // Landscape: the notch's side and the rounded corners are beside the
  // square; the home bar's strip may lie over its bottom rows.
  rt::PageView landscape = touch(844, 390, 3, 844, 390);
  landscape.left = landscape.right = 47;
  landscape.bottom = 21;
  EXPECT_EQ(rt::placeOnPage(landscape, 585, 585), (rt::PagePlacement{{227, 0, 390, 390}, 2}));
}

}  // namespace
