// The compositor: golden pictures of every control kind, and pixel checks of
// the rules a picture can hide (transparency, hatches, clipping, hiding,
// rounding of twips, text only where it meets the frame).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "runtime/drawing/compose.h"
#include "runtime/png/png_io.h"
#include "runtime/text/text.h"
#include "tests/support/test_form.h"

namespace {

using composetest::BareForm;
using composetest::twips;
using rt::RGB;

// Colours as the 0xRRGGBB values that at() returns, so pixel checks compare against plain numbers.
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

// A fresh frame on each call, so one picture never carries into the next.
rt::FrameBuffer compose(const rt::Form& form) {
  rt::FrameBuffer frame;
  rt::composeForm(form, frame);
  return frame;
}

// The frame is row-major: index y * width + x. The products are taken in size_t so a large frame
// cannot overflow int. There is no bounds check, so callers must pass coordinates inside the
// frame.
std::uint32_t at(const rt::FrameBuffer& f, int x, int y) {
  return rt::rgbOfPixel(
      f.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)]);
}

// The box of pixels unlike `background` inside [x0, x1) x [y0, y1).
struct Ink {
  // An empty box starts inverted, with x0 and y0 huge and x1 and y1 at -1, so the first inked
  // pixel sets all four; with count 0 the box stays inverted.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
};
// An x1 or y1 of -1 means the frame's full width or height, so inkOf(f, 0) scans the whole frame
// for anything not black.
Ink inkOf(const rt::FrameBuffer& f, std::uint32_t background, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
  if (x1 < 0) x1 = f.width;
  if (y1 < 0) y1 = f.height;
  Ink ink;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (at(f, x, y) != background) {
        ink.x0 = std::min(ink.x0, x);
        ink.y0 = std::min(ink.y0, y);
        // The box is half-open: a single inked pixel at (20, 30) gives [20, 21) x [30, 31), so x1
        // - x0 is the ink's width in pixels.
        ink.x1 = std::max(ink.x1, x + 1);
        ink.y1 = std::max(ink.y1, y + 1);
        ++ink.count;
      }
  return ink;
}

// Pixels that changed from `background` outside the box [x0, x1) x [y0, y1).
int inkOutside(const rt::FrameBuffer& f, std::uint32_t background, int x0, int y0, int x1, int y1) {
  // This counts each pixel that is not the background and lies outside the half-open box, so a
  // result of 0 means nothing spilled past it.
  int n = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if ((x < x0 || x >= x1 || y < y0 || y >= y1) && at(f, x, y) != background) ++n;
  return n;
}

// White text on whatever lies behind the label.
void whiteText(rt::Label& l, const rt::Font& font, const std::string& caption) {
  // A transparent label paints only its glyphs, leaving whatever lies under it.
  l.Transparent = true;
  l.ForeColor = RGB(255, 255, 255);
  l.setFont(font);
  l.setCaption(caption);
}

rt::Image solidImage(int w, int h, std::uint32_t argb) {
  rt::Image img;
  img.width = w;
  img.height = h;
  // w * h is taken in int before the cast, which is enough for the small images these tests build.
  img.pixels.assign(static_cast<std::size_t>(w * h), argb);
  return img;
}

// ---- Golden pictures ----------------------------------------------------

std::string goldenPath(const std::string& name) {
  // Goldens are read from tests/golden under the source directory given at compile time.
  return std::string(KORVANTH_SOURCE_DIR) + "/tests/golden/" + name + ".png";
}

std::string actualPath(const std::string& name) {
  // Pictures that fail, or have no golden, go to the build tree beside the other test output as
  // NAME.actual.png. The directory is created if needed.
  std::filesystem::path dir = std::filesystem::path(KORVANTH_BINARY_DIR) / "tests" / "golden";
  std::filesystem::create_directories(dir);
  return (dir / (name + ".actual.png")).string();
}

// Same size, and at most 0.5% of pixels with a channel more than 8 apart.
void expectMatchesGolden(const rt::FrameBuffer& actual, const std::string& name) {
  // Only the exact value "1" rewrites the golden. The function then returns without comparing, so
  // the test passes on that run.
  const char* update = std::getenv("KORVANTH_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(rt::writePng(goldenPath(name), actual)) << goldenPath(name);
    std::printf("wrote %s\n", goldenPath(name).c_str());
    return;
  }
  rt::FrameBuffer expected;
  // With no golden to compare against, this run's picture is saved for inspection, and FAIL()
  // returns from the function.
  if (!rt::readPng(goldenPath(name), expected)) {
    rt::writePng(actualPath(name), actual);
    FAIL() << "no golden " << goldenPath(name) << "; this run drew " << actualPath(name)
           << " (KORVANTH_UPDATE_GOLDENS=1 writes the goldens)";
  }
  // ASSERT returns on a size mismatch, skipping the pixel comparison, which would index past the
  // smaller frame.
  ASSERT_EQ(expected.width, actual.width);
  ASSERT_EQ(expected.height, actual.height);
  std::size_t off = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
    // Shifts 0, 8 and 16 read the three low bytes of each pixel; the top byte is never compared.
    for (int shift = 0; shift <= 16; shift += 8) {
      int a = static_cast<int>((actual.pixels[i] >> shift) & 0xFF);
      int e = static_cast<int>((expected.pixels[i] >> shift) & 0xFF);
      // A pixel counts once however many of its channels differ, hence the break.
      if (std::abs(a - e) > 8) {
        ++off;
        break;
      }
    }
  }
  // off * 200 > size means more than 0.5% of the pixels differ. For a 10000-pixel frame, 50
  // differing pixels pass and 51 fail.
  if (off * 200 > actual.pixels.size()) {
    rt::writePng(actualPath(name), actual);
    ADD_FAILURE() << name << ": " << off << " of " << actual.pixels.size() << " pixels differ from "
                  << goldenPath(name) << "; this run drew " << actualPath(name);
  }
}

struct GoldenCase {
  const char* name;
  // make builds the form for the app that the test owns, so each run gets a fresh form.
  std::function<std::unique_ptr<rt::Form>(rt::App&)> make;
  // Names the case in gtest's output instead of dumping its bytes.
  friend void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }
};

class ComposeGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(ComposeGolden, MatchesItsPicture) {
  rt::App app(composetest::kScreenWidth, composetest::kScreenHeight);
  std::unique_ptr<rt::Form> form = GetParam().make(app);
  rt::FrameBuffer frame = compose(*form);
  ASSERT_EQ(frame.width, composetest::kScreenWidth);
  ASSERT_EQ(frame.height, composetest::kScreenHeight);
  expectMatchesGolden(frame, GetParam().name);
}

// Wraps any form type constructible from an App& into a case. The lambda captures nothing, so the
// case carries only its name and type.
template <class F>
GoldenCase golden(const char* name) {
  return {name, [](rt::App& app) -> std::unique_ptr<rt::Form> { return std::make_unique<F>(app); }};
}

// The fourth argument names each instantiation after its case, so the names must be unique gtest
// identifiers, such as "shapes".
INSTANTIATE_TEST_SUITE_P(Forms, ComposeGolden,
                         testing::Values(golden<composetest::ShapesForm>("shapes"),
                                         golden<composetest::LabelsForm>("labels"),
                                         golden<composetest::ContainersForm>("containers"),
                                         golden<composetest::TitleForm>("title")),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

// ---- The frame, the drawing surface, the order ---------------------------

TEST(Compose, FrameTakesTheFormsSizeAndBackColour) {
  rt::App app(64, 48);
  BareForm form(app, RGB(0x12, 0x34, 0x56));
  rt::FrameBuffer frame;
  // composeForm resizes the frame to the form: 10 x 10 becomes 64 x 48.
  frame.resize(10, 10);  // a frame of another size is made over
  rt::composeForm(form, frame);
  ASSERT_EQ(frame.width, 64);
  ASSERT_EQ(frame.height, 48);
  // No pixel differs from 0x123456, so the back colour covers every pixel.
  EXPECT_EQ(inkOf(frame, 0x123456).count, 0);
}

// front covers pixels 10..29 and back covers 20..39, so they overlap on 20..29. Red at (25, 25)
// shows that the first entry in the draw order is drawn on top. tmr spans the whole form, yet (5,
// 5) stays black.
TEST(Compose, FirstInTheDrawOrderIsInFrontAndTimersNeverDraw) {
  rt::App app(64, 48);
  BareForm form(app);
  rt::Shape front{form, "front"}, back{form, "back"};
  rt::Timer tmr{form, "tmr"};
  front.Move(twips(10), twips(10), twips(20), twips(20));
  back.Move(twips(20), twips(20), twips(20), twips(20));
  tmr.Move(twips(0), twips(0), twips(64), twips(48));
  for (rt::Shape* s : {&front, &back}) {
    s->FillStyle = 0;
    s->BorderStyle = 0;
  }
  front.FillColor = RGB(255, 0, 0);
  back.FillColor = RGB(0, 0, 255);
  form.setDrawOrder({&tmr, &front, &back});
  rt::FrameBuffer frame = compose(form);
  EXPECT_EQ(at(frame, 25, 25), kRed);
  EXPECT_EQ(at(frame, 35, 35), kBlue);
  EXPECT_EQ(at(frame, 5, 5), 0u);
}

TEST(ComposeDots, EachWidthCoversItsPixelsAroundThePoint) {
  struct Case {
    int width, pixels;
  };
  // The expected counts trace each dot's shape inside its width x width box. Width 1 lights 1
  // pixel and width 2 a full 2 x 2. Width 3 lights 5 of its 9 pixels, a plus. Width 4 lights 12 of
  // 16, a square without its four corners.
  for (Case c : {Case{1, 1}, Case{2, 4}, Case{3, 5}, Case{4, 12}}) {
    SCOPED_TRACE("DrawWidth " + std::to_string(c.width));
    rt::App app(64, 48);
    BareForm form(app);
    form.DrawWidth = static_cast<rt::Integer>(c.width);
    // At 15 twips a pixel, twips(20) + 7 lies inside pixel 20, so the point sits mid-pixel rather
    // than on a boundary.
    form.PSet(twips(20) + 7, twips(30) + 7, RGB(255, 255, 255));  // mid-pixel twips land on pixel (20, 30)
    rt::FrameBuffer frame = compose(form);
    Ink ink = inkOf(frame, 0);
    EXPECT_EQ(ink.count, c.pixels);
    // Odd widths light (20, 30) itself. Even widths light (19, 29), the pixel up and left of the
    // point's corner.
    EXPECT_EQ(at(frame, c.width % 2 ? 20 : 19, c.width % 2 ? 30 : 29), kWhite);
    EXPECT_EQ(ink.x1 - ink.x0, c.width);
    EXPECT_EQ(ink.y1 - ink.y0, c.width);
    // Odd widths centre on the pixel, even ones on its top-left corner.
    EXPECT_EQ(ink.x0 + ink.x1, c.width % 2 ? 41 : 40);
    // For width 3 the box is [19, 22): 19 + 22 = 41. For width 2 it is [19, 21): 19 + 21 = 40.
    EXPECT_EQ(ink.y0 + ink.y1, c.width % 2 ? 61 : 60);
  }
}

TEST(ComposeDots, NegativeTwipsRoundDownAndClsClears) {
  rt::App app(64, 48);
  BareForm form(app);
  // -1 twip floors to pixel -1, off screen. Truncating toward zero would wrongly light pixel 0 and
  // give a count of 2.
  form.PSet(-1.0f, 14.0f, RGB(255, 0, 0));  // pixel (-1, 0): off screen
  form.PSet(14.0f, 14.0f, RGB(0, 255, 0));  // pixel (0, 0)
  rt::FrameBuffer frame = compose(form);
  EXPECT_EQ(at(frame, 0, 0), kGreen);
  EXPECT_EQ(inkOf(frame, 0).count, 1);
  // Cls wipes the PSet dots, so the next picture is empty.
  form.Cls();
  EXPECT_EQ(inkOf(compose(form), 0).count, 0);
}

TEST(ComposeGeometry, TwipsRoundDownToWholePixels) {
  // A 2-pixel-wide rectangle at each Left: which of pixels 0..3 it covers.
  struct Case {
    rt::Single left;
    int firstPixel;
  };
  // Left floors to whole pixels at 15 twips a pixel. 14 gives 0, 15 gives 1 and 22.5 gives 1. -1
  // and -15 give -1, so only pixel 0 of the two is on screen, and -16 gives -2, covering no pixel
  // from 0 to 3.
  for (Case c : {Case{0, 0}, Case{14, 0}, Case{15, 1}, Case{22.5f, 1}, Case{-1, -1}, Case{-15, -1}, Case{-16, -2}}) {
    SCOPED_TRACE("Left " + std::to_string(c.left));
    rt::App app(64, 48);
    BareForm form(app);
    rt::Shape s{form, "s"};
    s.Left = c.left;
    s.Top = twips(10);
    s.Width = twips(2);
    s.Height = twips(2);
    s.FillStyle = 0;
    s.BorderStyle = 0;
    s.FillColor = RGB(255, 255, 255);
    form.setDrawOrder({&s});
    rt::FrameBuffer frame = compose(form);
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(at(frame, x, 10) == kWhite, x >= c.firstPixel && x < c.firstPixel + 2) << "pixel " << x;
  }
}

// ---- Pictures -------------------------------------------------------------

TEST(ComposePicture, TransparentPixelsLeaveWhatIsUnder) {
  rt::App app(64, 48);
  BareForm form(app);
  // solidImage's colour word reads as blue through at(). Pixel 5 of a 4-wide image is row 1,
  // column 1, and a zero there is fully transparent.
  rt::Image img = solidImage(4, 4, 0xFF0000FFu);
  img.pixels[5] = 0;  // (1, 1) transparent
  rt::Shape under{form, "under"};
  under.Move(twips(0), twips(0), twips(64), twips(48));
  under.BorderStyle = 0;
  under.FillStyle = 0;
  under.FillColor = RGB(0, 255, 0);
  rt::Picture pic{form, "pic"}, edge{form, "edge"};
  pic.load(&img);
  pic.Move(twips(10), twips(10), twips(4), twips(4));
  edge.load(&img);
  // Placed at (-1, -1), the picture's hole at (1, 1) lands on frame pixel (0, 0).
  edge.Move(twips(-1), twips(-1), twips(4), twips(4));  // only its lower right 3 x 3 shows
  // under is listed last, so it lies behind both pictures and shows through their holes.
  form.setDrawOrder({&pic, &edge, &under});
  rt::FrameBuffer frame = compose(form);
  EXPECT_EQ(at(frame, 10, 10), kBlue);
  EXPECT_EQ(at(frame, 11, 11), kGreen);
  EXPECT_EQ(at(frame, 13, 13), kBlue);
  // (14, 14) is just past the 4 x 4 picture covering 10..13.
  EXPECT_EQ(at(frame, 14, 14), kGreen);
  EXPECT_EQ(at(frame, 0, 0), kGreen);  // the edge picture's hole, moved up and left by one
  EXPECT_EQ(at(frame, 1, 1), kBlue);
}

// ---- Shapes ---------------------------------------------------------------

// A borderless 16 x 16 shape at (8, 8) in white on black.
rt::FrameBuffer shapeFrame(rt::Integer kind, rt::Integer fillStyle, int x = 8, int y = 8, int w = 16, int h = 16,
                           rt::Integer borderStyle = 0, rt::Integer borderWidth = 1) {
  rt::App app(64, 48);
  BareForm form(app);
  rt::Shape s{form, "s"};
  s.Move(twips(x), twips(y), twips(w), twips(h));
  s.ShapeKind = kind;
  s.FillStyle = fillStyle;
  s.FillColor = RGB(255, 255, 255);
  s.BorderStyle = borderStyle;
  s.BorderWidth = borderWidth;
  // The border is red while the fill is white, so a check can tell border pixels from fill pixels.
  // The default BorderStyle 0 means no border.
  s.BorderColor = RGB(255, 0, 0);
  form.setDrawOrder({&s});
  return compose(form);
}

TEST(ComposeShape, EachHatchPaintsItsOwnLines) {
  struct Case {
    int style;
    bool row16, column16, slash, backslash;  // lines through (16, 16) the hatch must (not) draw
  };
  // The table reads FillStyle 2 as horizontal lines, 3 as vertical, 4 as rising diagonals, 5 as
  // falling ones, 6 as a square cross and 7 as a diagonal cross.
  const Case cases[] = {{2, true, false, false, false}, {3, false, true, false, false},
                        {4, false, false, true, false}, {5, false, false, false, true},
                        {6, true, true, false, false},  {7, false, false, true, true}};
  std::vector<std::vector<std::uint32_t>> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE("FillStyle " + std::to_string(c.style));
    rt::FrameBuffer f = shapeFrame(rt::Shape::Rectangle, static_cast<rt::Integer>(c.style));
    // The line is tested at 15 pixels, k = -7..7 around (16, 16), all inside the box from 8 to 23.
    auto line = [&](int dx, int dy) {  // every pixel of the line through (16, 16) inside the box
      for (int k = -7; k < 8; ++k)
        if (at(f, 16 + k * dx, 16 + k * dy) != kWhite) return false;
      return true;
    };
    EXPECT_EQ(line(1, 0), c.row16);
    EXPECT_EQ(line(0, 1), c.column16);
    EXPECT_EQ(line(1, -1), c.slash);
    EXPECT_EQ(line(1, 1), c.backslash);
    EXPECT_EQ(at(f, 17, 19), 0u);  // between the lines: the background shows through
    EXPECT_EQ(inkOutside(f, 0, 8, 8, 24, 24), 0);
    // Each hatch's picture must differ from every earlier one, so no two styles draw alike.
    for (const auto& other : seen) EXPECT_NE(other, f.pixels);
    seen.push_back(f.pixels);
  }
  // FillStyle 1 with no border draws nothing. Solid FillStyle 0 covers all 16 * 16 = 256 pixels.
  EXPECT_EQ(inkOf(shapeFrame(rt::Shape::Rectangle, 1), 0).count, 0);  // no fill, no border: nothing
  EXPECT_EQ(inkOf(shapeFrame(rt::Shape::Rectangle, 0), 0).count, 256);
}

TEST(ComposeShape, OvalFillsAWideBoxAndCircleIsTheLargestRoundInIt) {
  // The box is 60 x 20 at (2, 10). The oval fills it and touches its edges at mid-height, at (2,
  // 20) and (61, 19).
  rt::FrameBuffer oval = shapeFrame(rt::Shape::Oval, 0, 2, 10, 60, 20);
  rt::FrameBuffer circle = shapeFrame(rt::Shape::Circle, 0, 2, 10, 60, 20);
  rt::FrameBuffer rect = shapeFrame(rt::Shape::Rectangle, 0, 2, 10, 60, 20);
  EXPECT_EQ(at(rect, 2, 10), kWhite);
  EXPECT_EQ(at(oval, 2, 10), 0u);  // corners stay out of an oval
  EXPECT_EQ(at(oval, 2, 20), kWhite);
  EXPECT_EQ(at(oval, 61, 19), kWhite);
  Ink c = inkOf(circle, 0);
  // The circle's diameter is the box's smaller side, 20, centred across: 2 + (60 - 20) / 2 = 22,
  // so x runs over [22, 42).
  EXPECT_EQ(c.x0, 22);  // 20 across, centred in 60
  EXPECT_EQ(c.x1, 42);
  EXPECT_EQ(c.y0, 10);
  EXPECT_EQ(c.y1, 30);
  // The circle's bounding corner stays empty.
  EXPECT_EQ(at(circle, 22, 10), 0u);
}

TEST(ComposeShape, BorderLiesInsideTheBoxOverTheFill) {
  for (int width = 1; width <= 3; ++width) {
    SCOPED_TRACE("BorderWidth " + std::to_string(width));
    rt::FrameBuffer f = shapeFrame(rt::Shape::Rectangle, 0, 10, 10, 20, 20, 1, static_cast<rt::Integer>(width));
    // A border of width w takes the w outermost pixels on each side: columns 10..10+w-1 and 29
    // down to 29-w+1 in a box spanning 10..29.
    for (int k = 0; k < width; ++k) {
      EXPECT_EQ(at(f, 10 + k, 20), kRed);
      EXPECT_EQ(at(f, 29 - k, 20), kRed);
      EXPECT_EQ(at(f, 20, 10 + k), kRed);
    }
    EXPECT_EQ(at(f, 10 + width, 20), kWhite);
    EXPECT_EQ(inkOutside(f, 0, 10, 10, 30, 30), 0);
  }
  // BorderStyle 0 draws no border whatever BorderWidth says, so the fill reaches the corner.
  rt::FrameBuffer none = shapeFrame(rt::Shape::Rectangle, 0, 10, 10, 20, 20, 0, 3);
  EXPECT_EQ(at(none, 10, 10), kWhite);
  // FillStyle 1 leaves a circle's inside empty: the width-2 ring covers columns 10 and 11 at
  // mid-height, and 12 is background.
  rt::FrameBuffer ring = shapeFrame(rt::Shape::Circle, 1, 10, 10, 20, 20, 1, 2);
  EXPECT_EQ(at(ring, 20, 20), 0u);  // an empty circle: the inside shows through
  EXPECT_EQ(at(ring, 10, 20), kRed);
  EXPECT_EQ(at(ring, 11, 20), kRed);
  EXPECT_EQ(at(ring, 12, 20), 0u);
}

// ---- Frames ---------------------------------------------------------------

TEST(ComposeFrame, ChildrenSitInsideTheFrameAndAreCutAtItsEdge) {
  rt::App app(64, 48);
  BareForm form(app);
  rt::Frame fra{form, "fra"};
  rt::Shape corner{form, "corner"}, beyond{form, "beyond"};
  fra.Move(twips(10), twips(10), twips(30), twips(20));
  fra.BackColor = RGB(0, 0, 255);
  corner.Move(twips(0), twips(0), twips(2), twips(2));
  // Child coordinates are relative to the frame. corner lands on (10, 10), and beyond starts at
  // (30, 18), reaching far past the frame's edge at (40, 30), where it is cut.
  beyond.Move(twips(20), twips(8), twips(40), twips(40));
  for (rt::Shape* s : {&corner, &beyond}) {
    s->FillStyle = 0;
    s->BorderStyle = 0;
  }
  corner.FillColor = RGB(255, 0, 0);
  beyond.FillColor = RGB(0, 255, 0);
  fra.setDrawOrder({&corner, &beyond});
  form.setDrawOrder({&fra});
  rt::FrameBuffer f = compose(form);
  EXPECT_EQ(at(f, 10, 10), kRed);
  EXPECT_EQ(at(f, 35, 25), kGreen);
  // (39, 29) is the frame's last pixel, and inkOutside shows that nothing spills beyond it.
  EXPECT_EQ(at(f, 39, 29), kGreen);
  EXPECT_EQ(inkOutside(f, 0, 10, 10, 40, 30), 0);
}

TEST(ComposeFrame, AHiddenFrameHidesAllItHolds) {
  rt::App app(64, 48);
  BareForm form(app);
  rt::Frame fra{form, "fra"};
  fra.Caption = "Cargo";
  rt::Shape s{form, "s"};
  rt::Label l{form, "l"};
  fra.Move(twips(4), twips(4), twips(50), twips(40));
  s.Move(twips(0), twips(0), twips(50), twips(40));
  s.FillStyle = 0;
  s.FillColor = RGB(255, 0, 0);
  l.AutoSize = true;
  l.setCaption("here");
  fra.setDrawOrder({&l, &s});
  form.setDrawOrder({&fra});
  EXPECT_GT(inkOf(compose(form), 0).count, 0);
  // Hiding the frame hides its children even though each is still Visible.
  fra.Visible = false;
  EXPECT_EQ(inkOf(compose(form), 0).count, 0);
  fra.Visible = true;
  s.Visible = false;
  l.Visible = false;
  // Below the caption and inside the etched line, only the frame's own grey.
  EXPECT_EQ(inkOf(compose(form), 0xC0C0C0, 6, 20, 52, 42).count, 0);
}

// ---- Labels ---------------------------------------------------------------

TEST(ComposeLabel, OpaqueFillsItsBoxTransparentShowsWhatIsUnder) {
  rt::App app(64, 48);
  BareForm form(app, RGB(0, 255, 0));
  rt::Label l{form, "l"};
  l.Move(twips(10), twips(10), twips(30), twips(20));
  // On a green form, the opaque blue label must cover exactly its 30 x 20 = 600 pixels and no
  // more.
  l.BackColor = RGB(0, 0, 255);
  // An empty caption leaves only the box fill to check.
  l.setCaption("");
  form.setDrawOrder({&l});
  rt::FrameBuffer f = compose(form);
  EXPECT_EQ(inkOf(f, kGreen).count, 30 * 20);
  EXPECT_EQ(inkOf(f, kBlue, 10, 10, 40, 30).count, 0);
  // A transparent label with no text draws nothing at all.
  l.Transparent = true;
  EXPECT_EQ(inkOf(compose(form), kGreen).count, 0);
}

TEST(ComposeLabel, AutoSizeBoxHoldsItsTextAndAlignmentPlacesIt) {
  rt::App app(320, 120);
  BareForm form(app);
  rt::Label fitted{form, "fitted"};
  fitted.AutoSize = true;
  whiteText(fitted, {"Impact", 40, false}, "Korvanth");
  // After AutoSize has set Width and Height to fit the text, the box is placed at (10, 10). The
  // checks below allow a few pixels of side bearing inside it.
  fitted.Move(twips(10), twips(10), twips(fitted.Width / 15), twips(fitted.Height / 15));
  form.setDrawOrder({&fitted});
  rt::FrameBuffer f = compose(form);
  Ink ink = inkOf(f, 0);
  int right = static_cast<int>(10 + fitted.Width / 15), bottom = static_cast<int>(10 + fitted.Height / 15);
  EXPECT_GE(ink.x0, 10);
  EXPECT_LE(ink.x0, 14);
  EXPECT_LE(ink.x1, right);
  EXPECT_GE(ink.x1, right - 5);
  EXPECT_GE(ink.y0, 10);
  EXPECT_LE(ink.y1, bottom);

  // Alignment within a wide box: the same ink, moved to the left, right or middle.
  rt::Label l{form, "l"};
  whiteText(l, {"Arial", 12, false}, "Mid");
  l.Move(twips(20), twips(40), twips(200), twips(30));
  form.setDrawOrder({&l});
  // Indexed by the alignment constants, so these must be 0, 1 and 2.
  Ink aligned[3];
  for (int a : {rt::Label::LeftJustify, rt::Label::RightJustify, rt::Label::Center}) {
    l.Alignment = a;
    aligned[a] = inkOf(compose(form), 0);
  }
  const Ink& leftInk = aligned[rt::Label::LeftJustify];
  const Ink& rightInk = aligned[rt::Label::RightJustify];
  const Ink& centreInk = aligned[rt::Label::Center];
  // Left ink starts within 3 pixels of the box's left edge at 20, and right ink ends within 3 of
  // its right edge at 220. Centred ink has margins equal to within 2.
  EXPECT_LE(leftInk.x0 - 20, 3);
  EXPECT_LE(220 - rightInk.x1, 3);
  EXPECT_LE(std::abs((centreInk.x0 - 20) - (220 - centreInk.x1)), 2);
  // The same width and count on both sides show that alignment only moves the ink.
  EXPECT_EQ(leftInk.x1 - leftInk.x0, rightInk.x1 - rightInk.x0);
  EXPECT_EQ(leftInk.count, rightInk.count);
}

TEST(ComposeLabel, TextIsCutToTheLabelsBox) {
  rt::App app(64, 48);
  BareForm form(app);
  rt::Label l{form, "l"};
  l.Move(twips(10), twips(10), twips(20), twips(12));
  // Eight bold W's overflow a 20 x 12 box, so any ink outside it would be text drawn past the
  // clip.
  whiteText(l, {"Arial", 14, true}, "WWWWWWWW");
  form.setDrawOrder({&l});
  rt::FrameBuffer f = compose(form);
  EXPECT_GT(inkOf(f, 0).count, 20);
  EXPECT_EQ(inkOutside(f, 0, 10, 10, 30, 22), 0);
}

TEST(ComposeLabel, HugeTextDrawsOnlyWhereItMeetsTheFrame) {
  rt::App app(320, 240);
  BareForm form(app);
  rt::Label huge{form, "huge"};
  huge.AutoSize = true;
  whiteText(huge, {"Impact", 2000, false}, "Korvanth");
  // The text is taller than five screens, so each placement below puts the whole box outside the
  // frame.
  ASSERT_GT(huge.Height, twips(5 * 240));
  form.setDrawOrder({&huge});

  struct Case {
    const char* where;
    rt::Single left, top;
  };
  for (Case c : {Case{"below", 0, twips(240)}, Case{"right", twips(320), -twips(1000)},
                 Case{"left", -huge.Width, -twips(1000)}, Case{"above", 0, -huge.Height}}) {
    SCOPED_TRACE(c.where);
    huge.Left = c.left;
    huge.Top = c.top;
    EXPECT_EQ(inkOf(compose(form), 0).count, 0);
  }

  // Its baseline 200 pixels down, its box from x = 20: the K's stem shows.
  double ascent = rt::layoutText(huge.font(), "K").ascentPx;
  huge.Left = twips(20);
  huge.Top = twips(200 - ascent);
  rt::FrameBuffer f = compose(form);
  EXPECT_GT(inkOf(f, 0).count, 1000);
  EXPECT_EQ(inkOutside(f, 0, 20, 0, 320, 201), 0);
  // Made opaque, the box fills blue from x = 20 up to row 0, while nothing shows left of the box.
  huge.Transparent = false;
  huge.BackColor = RGB(0, 0, 255);
  f = compose(form);
  EXPECT_EQ(inkOf(f, 0, 0, 0, 20, 240).count, 0);
  EXPECT_EQ(at(f, 20, 0), kBlue);
}

TEST(ComposeLabel, ALineKeptWholeLaysDownWhatGlyphByGlyphDoes) {
  // A line of small text at whole pixels inside the frame is kept whole and
  // laid down a run at a time; one that starts left of the frame is drawn
  // glyph by glyph. Past its first glyphs the second is the first moved:
  // pixel for pixel, where glyphs share pixels too, on black and on colour.
  struct Case {
    const char* ground;
    bool transparent;
  };
  for (Case c : {Case{"black", true}, Case{"blue", false}}) {
    SCOPED_TRACE(c.ground);
    rt::App app(480, 60);
    BareForm form(app);
    rt::Label text{form, "text"};
    text.setFont({"Arial", 15.75f, false});  // 21 pixels per em
    text.Transparent = c.transparent;
    text.BackColor = RGB(0, 0, 160);
    text.ForeColor = RGB(255, 200, 40);
    text.setCaption("Wavy AVAWAY jiffy fjord, Tjyrf ffi yy VA");
    form.setDrawOrder({&text});
    // 40 - 43 puts the second layout 3 pixels left of the frame, forcing the glyph-by-glyph path.
    constexpr int kShift = 43;
    text.Move(twips(40), twips(20), twips(440), twips(40));
    const rt::FrameBuffer whole = compose(form);
    text.Move(twips(40 - kShift), twips(20), twips(440), twips(40));
    const rt::FrameBuffer glyphs = compose(form);
    int differ = 0, inked = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 30; x + kShift < 480; ++x) {
        differ += at(glyphs, x, y) != at(whole, x + kShift, y);
        // The bottom-right corner serves as the ground colour. More than 1000 inked pixels ensure
        // there was enough text for a match of 0 differences to mean something.
        inked += at(whole, x + kShift, y) != at(whole, 479, 59);
      }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inked, 1000);
  }
}

TEST(ComposeLabel, ComposingOnTwoThreadsAtOnceDrawsTheSame) {
  // A face has one glyph slot: two threads drawing text at once must take turns.
  rt::App app(160, 120);
  BareForm form(app);
  rt::Label text{form, "text"};
  text.Move(twips(0), twips(0), twips(160), twips(120));
  std::string caption;
  // 40 copies of the word make a long run of text, so the two threads overlap while drawing it.
  for (int i = 0; i < 40; ++i) caption += "Korvanth ";
  whiteText(text, rt::Font{}, caption);
  form.setDrawOrder({&text});
  const rt::FrameBuffer expected = compose(form);
  bool same[2] = {true, true};
  // Each thread writes only its own slot of same, and composes 100 times against the
  // single-threaded picture.
  auto work = [&](int k) {
    for (int i = 0; i < 100; ++i)
      if (compose(form).pixels != expected.pixels) same[k] = false;
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  EXPECT_TRUE(same[0]);
  EXPECT_TRUE(same[1]);
}

// ---- Buttons --------------------------------------------------------------

TEST(ComposeButton, GraphicalShowsItsBackColourAndCentresItsCaption) {
  rt::App app(100, 60);
  BareForm form(app);
  rt::CommandButton cmd{form, "cmd"};
  cmd.Move(twips(10), twips(10), twips(80), twips(40));
  cmd.BackColor = RGB(255, 0, 0);
  cmd.ForeColor = RGB(255, 255, 255);
  cmd.Caption = "OK";
  form.setDrawOrder({&cmd});
  rt::FrameBuffer plain = compose(form);
  // A non-graphical button ignores BackColor and shows grey.
  EXPECT_EQ(at(plain, 14, 14), 0xC0C0C0u);
  cmd.Graphical = true;
  rt::FrameBuffer red = compose(form);
  EXPECT_EQ(at(red, 14, 14), kRed);
  EXPECT_NE(at(red, 10, 10), at(red, 89, 49));  // lit and shaded edges
  Ink text = inkOf(red, kRed, 12, 12, 88, 48);
  ASSERT_GT(text.count, 0);
  // The button spans 10..89 and 10..49, so its centre sums to 100 across and 60 down. The
  // caption's ink box must centre there, within 3 and 4.
  EXPECT_LE(std::abs((text.x0 + text.x1) - 100), 3);
  EXPECT_LE(std::abs((text.y0 + text.y1) - 60), 4);
  EXPECT_EQ(inkOutside(red, 0, 10, 10, 90, 50), 0);
}

// ---- PNG files ------------------------------------------------------------

TEST(PngIo, WritesAndReadsAFrameExactly) {
  rt::FrameBuffer frame;
  frame.resize(7, 5);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i)
    frame.pixels[i] = rt::pixelFromRgb(static_cast<std::uint32_t>(i * 0x0A1B2C3u));
  // The file is removed at the end, but only if both ASSERTs pass.
  std::string path = (std::filesystem::temp_directory_path() / "korvanth_png_io_test.png").string();
  ASSERT_TRUE(rt::writePng(path, frame));
  rt::FrameBuffer back;
  ASSERT_TRUE(rt::readPng(path, back));
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 5);
  EXPECT_EQ(back.pixels, frame.pixels);
  std::filesystem::remove(path);
}

TEST(PngIo, RefusesMissingAndDamagedFiles) {
  rt::FrameBuffer frame;
  frame.resize(2, 2);
  frame.pixels[0] = 0xABCDEF;
  std::filesystem::path dir = std::filesystem::temp_directory_path();
  EXPECT_FALSE(rt::readPng((dir / "korvanth_no_such_file.png").string(), frame));
  std::string junk = (dir / "korvanth_junk.png").string();
  {
    std::ofstream out(junk, std::ios::binary);
    // The file starts with the PNG signature but holds nothing valid after it, so reading must
    // check more than the header.
    out << "\x89PNG\r\n\x1a\n not really a picture";
  }
  EXPECT_FALSE(rt::readPng(junk, frame));
  std::filesystem::remove(junk);
  // A failed read leaves the frame as it was, in size and content.
  EXPECT_EQ(frame.width, 2);
  EXPECT_EQ(frame.pixels[0], 0xABCDEFu);  // untouched
  EXPECT_FALSE(rt::writePng((dir / "korvanth_no_such_dir" / "x.png").string(), frame));
  // Writing fails into a missing directory and for an empty frame.
  EXPECT_FALSE(rt::writePng((dir / "korvanth_empty.png").string(), rt::FrameBuffer{}));
}

}  // namespace
