// Click and key routing on a form.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/forms/app.h"
#include "runtime/forms/key_codes.h"
#include "tests/support/runtime_fixtures.h"

namespace {

using rttest::px;
using Log = std::vector<std::string>;

// One click: where it lands, the Visible flags of cmdFront and fraBox, and the one name the click
// log must then hold.
struct ClickCase {
  const char* what;
  double x, y;  // pixels on the form
  bool frontVisible, frameVisible;
  const char* expected;
};

TEST(Clicks, GoToTheFrontMostShownControlWithAHandler) {
  const ClickCase cases[] = {
      {"a button over everything", 105, 105, true, true, "cmdFront"},
      {"a label without a handler lets it through", 95, 95, true, true, "shpBack"},
      {"a button inside the frame", 65, 65, true, true, "cmdInside"},
      {"a shape in the frame without a handler", 160, 210, true, true, "shpBack"},
      {"the shape behind", 280, 280, true, true, "shpBack"},
      {"no control: the form", 350, 350, true, true, "frmClicks"},
      {"a hidden button", 105, 105, false, true, "shpBack"},
      {"a button inside a hidden frame", 65, 65, true, false, "shpBack"},
      {"a frame's edge, past its controls", 240, 240, true, true, "shpBack"},
  };
  // Each case starts from a new App and form, so the flags set and the clicks logged in one case
  // cannot reach the next.
  for (const ClickCase& c : cases) {
    rt::App app(400, 400);
    rttest::ClickForm form(app);
    form.cmdFront.Visible = c.frontVisible;
    form.fraBox.Visible = c.frameVisible;
    form.clickAt(px(c.x), px(c.y));
    // Exactly one entry: a click reaches a single handler, never also the controls behind it.
    EXPECT_EQ(form.clicks, (Log{c.expected})) << c.what;
  }
}

// A click by name reaches a control only while the form is shown and the control and its frame are
// visible; hiding the frame leaves the control's own Visible as it was.
TEST(Clicks, ByNameReachOnlyShownControlsOfTheShownForm) {
  rt::App app(400, 400);
  rttest::ClickForm form(app);
  form.clickNamed("cmdInside");  // the form is not shown yet
  EXPECT_TRUE(form.clicks.empty());

  form.Show();
  form.fraBox.Visible = false;
  form.clickNamed("cmdInside");
  EXPECT_TRUE(form.clicks.empty()) << "inside a hidden frame";
  EXPECT_EQ(form.cmdInside.visibleValue(), rt::True) << "it keeps its own Visible";

  form.fraBox.Visible = true;
  form.clickNamed("cmdInside");
  form.clickNamed("lblPlain");  // no handler: nothing
  form.clickNamed("frmClicks");
  EXPECT_EQ(form.clicks, (Log{"cmdInside", "frmClicks"}));
}

// Without KeyPreview the form sees a key only when no button is shown, and a button in a shown
// frame counts even with cmdFront hidden.
TEST(Keys, TheFormSeesKeysWithKeyPreviewOrWhenNoButtonCanTakeThem) {
  struct Case {
    bool keyPreview, frontVisible, frameVisible, formSees;
  };
  const Case cases[] = {
      {true, true, true, true},
      {false, true, true, false},    // a shown button takes them
      {false, false, true, false},   // the button in the frame still can
      {false, false, false, true},   // no button shown
      {true, false, false, true},
  };
  for (const Case& c : cases) {
    rt::App app(400, 400);
    rttest::ClickForm form(app);
    form.KeyPreview = c.keyPreview;
    form.cmdFront.Visible = c.frontVisible;
    form.fraBox.Visible = c.frameVisible;
    // One kUp is sent, so the form's key log is either just that key or empty.
    form.deliverKey(rt::keys::kUp);
    EXPECT_EQ(form.keys, c.formSees ? std::vector<int>{rt::keys::kUp} : std::vector<int>{})
        << "preview " << c.keyPreview << ", front " << c.frontVisible << ", frame " << c.frameVisible;
  }
}

}  // namespace
