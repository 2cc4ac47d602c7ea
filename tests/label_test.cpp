// The auto-size label.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/forms/app.h"
#include "runtime/forms/form.h"
#include "runtime/values/values.h"
#include "tests/support/runtime_fixtures.h"

namespace {

using rttest::px;

// An auto-sized label without word wrap sizes its box to the caption, and a later setWidth, wider
// or narrower, does not change that width or the height.
TEST(Labels, AutoSizeWithoutWordWrapAlwaysFitsTheText) {
  rt::App app(800, 600);
  rt::Form form(app, "frmLabels");
  rt::Label label(form, "lblTitle");
  label.AutoSize = true;
  label.setCaption("Korvanth");
  const rt::Single width = label.Width, height = label.Height;
  EXPECT_GT(width, 0);
  // Each pixel is 15 units here, so a fitted width must be a multiple of 15.
  EXPECT_EQ(std::fmod(width, 15.0f), 0) << "whole pixels";
  label.setWidth(width * 3);
  EXPECT_EQ(label.Width, width);
  label.setWidth(px(1));
  EXPECT_EQ(label.Width, width);
  EXPECT_EQ(label.Height, height);

  rt::Label fixed(form, "lblFixed");  // not auto-sized: keeps its box
  fixed.setWidth(px(7));
  fixed.setCaption("Korvanth");
  EXPECT_EQ(fixed.Width, px(7));
}

TEST(Labels, AutoSizeWithWordWrapKeepsTheWidthAndGrowsDown) {
  rt::App app(800, 600);
  rt::Form form(app, "frmLabels");
  rt::Label oneLine(form, "lblOne");
  oneLine.AutoSize = true;
  oneLine.setCaption("one");
  rt::Label label(form, "lblStory");
  label.AutoSize = true;
  label.WordWrap = true;
  label.setWidth(px(60));
  label.setCaption("one two three four five six seven");
  EXPECT_EQ(label.Width, px(60));
  // The ratio of the two heights counts the wrapped lines: seven words in 60 pixels must take well
  // over three lines.
  const rt::Single lines = label.Height / oneLine.Height;
  EXPECT_GE(lines, 3.5f);
  // Widening a wrapping label keeps the width as set and shrinks the height back to one line.
  label.setWidth(px(2000));
  EXPECT_EQ(label.Width, px(2000));
  EXPECT_EQ(label.Height, oneLine.Height) << "wide enough for one line";
}

TEST(Labels, TheBoxGrowsLinearlyWithTheFontSize) {
  rt::App app(800, 600);
  rt::Form form(app, "frmLabels");
  rt::Label label(form, "lblTitle");
  label.AutoSize = true;
  label.setFont({"Impact", 10, false});
  label.setCaption("KORVANTH");
  const double w10 = label.Width, h10 = label.Height;
  for (double size : {20.0, 40.0, 160.0, 1000.0}) {
    label.setFontSize(static_cast<rt::Single>(size));
    // The tolerance is k pixels, from scaling the rounded 10-point box, plus one pixel for
    // rounding the new box; at size 40, k is 4 and the tolerance is 75 units.
    double k = size / 10;
    // Boxes are whole pixels: each side is at most one pixel over the exact size.
    EXPECT_NEAR(label.Width, w10 * k, 15 * (k + 1)) << size;
    EXPECT_NEAR(label.Height, h10 * k, 15 * (k + 1)) << size;
  }
}

}  // namespace
