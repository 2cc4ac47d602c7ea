#pragma once
// Forms the compositor's tests draw: every control kind laid out on a small
// screen (shapes, labels, frames with pictures, buttons and dots, a huge
// title), plus a bare form for one-control checks. Sizes here are pixels.
#include "runtime/forms/app.h"
#include "runtime/forms/form.h"
#include "runtime/images/image.h"

namespace composetest {

constexpr int kScreenWidth = 320, kScreenHeight = 240;

constexpr rt::Single twips(double pixels) { return static_cast<rt::Single>(pixels * rt::kTwipsPerPixel); }


// A 20 x 14 ship: a hull of four colours on a transparent ground, with a
// transparent hole in the middle of the hull.
rt::Image makeShipImage();
// A w x h two-colour checkerboard, every pixel opaque.
rt::Image makeCheckerImage(int w, int h, std::uint32_t a, std::uint32_t b);

// A form the size of the whole screen with nothing on it.
class BareForm : public rt::Form {
 public:
  explicit BareForm(rt::App& app, rt::Colour back = 0);
};

// Rectangles, ovals and circles with every fill style, then border widths
// 1..3, no border, and a circle and an oval in the same wide box.
class ShapesForm : public rt::Form {
 public:
  explicit ShapesForm(rt::App& app);
  rt::ControlArray<rt::Shape> shpStyle{*this, "shpStyle", 24};
  rt::ControlArray<rt::Shape> shpBorder{*this, "shpBorder", 8};
};

// Labels: alignments, word wrap, auto size, transparent over a shape and
// opaque, three fonts, a fixed box too small for its words.
class LabelsForm : public rt::Form {
 public:
  explicit LabelsForm(rt::App& app);
  rt::Shape shpBand{*this, "shpBand"};
  rt::Label lblLeft{*this, "lblLeft"};
  rt::Label lblCentre{*this, "lblCentre"};
  rt::Label lblRight{*this, "lblRight"};
  rt::Label lblWrap{*this, "lblWrap"};
  rt::Label lblFixed{*this, "lblFixed"};
  rt::Label lblCut{*this, "lblCut"};
  rt::Label lblLines{*this, "lblLines"};
  rt::Label lblScore{*this, "lblScore"};
  rt::Label lblOpaque{*this, "lblOpaque"};
  rt::Label lblSmall{*this, "lblSmall"};
};

// A captioned frame holding a label, shapes (one reaching past the frame's
// edge) and a picture; a hidden frame whose bright contents must not show;
// buttons; pictures on the form, one half off screen; PSet dots 1..3 wide.
class ContainersForm : public rt::Form {
 public:
  explicit ContainersForm(rt::App& app);
  rt::Image ship = makeShipImage();
  rt::Image checker = makeCheckerImage(12, 12, 0xFFFF00FFu, 0xFF00FFFFu);
  rt::Frame fraHangar{*this, "fraHangar"};
  rt::Label lblBay{*this, "lblBay"};
  rt::Shape shpPad{*this, "shpPad"};
  rt::Shape shpBeyond{*this, "shpBeyond"};
  rt::Picture imgDocked{*this, "imgDocked"};
  rt::Frame fraHidden{*this, "fraHidden"};
  rt::Shape shpHidden{*this, "shpHidden"};
  rt::Label lblHidden{*this, "lblHidden"};
  rt::CommandButton cmdFire{*this, "cmdFire"};
  rt::CommandButton cmdQuit{*this, "cmdQuit"};
  rt::Picture imgShip{*this, "imgShip"};
  rt::Picture imgEdge{*this, "imgEdge"};
  rt::Picture imgChecker{*this, "imgChecker"};
  rt::Shape shpUnder{*this, "shpUnder"};
  rt::Timer tmrNever{*this, "tmrNever"};
};

// "Korvanth" at 400 points across the middle of the screen, far wider and
// taller than it, under a small caption; and one at 2000 points wholly below.
class TitleForm : public rt::Form {
 public:
  explicit TitleForm(rt::App& app);
  rt::Label lblTitle{*this, "lblTitle"};
  rt::Label lblHuge{*this, "lblHuge"};
  rt::Label lblCaption{*this, "lblCaption"};
};

}  // namespace composetest
