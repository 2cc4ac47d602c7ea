/*
 * Builds the pictures and forms the compositor's tests draw. Each form constructor takes the app's
 * screen size, places its controls in pixels turned into twips by twips(), sets their colours,
 * fonts and captions, hands setDrawOrder its top-level controls and calls created() last. Frames
 * get their own draw order for the controls inside them. The image builders fill a row-major pixel
 * vector, index y * width + x, where 0 is transparent.
 */
#include "tests/support/test_form.h"

#include <cmath>

namespace composetest {

using rt::RGB;

rt::Image makeShipImage() {
  rt::Image img;
  img.identity = "imgShip";
  img.width = 20;
  img.height = 14;
  img.pixels.assign(20 * 14, 0);  // transparent ground
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      double reach = (19 - x) * 0.35 + 1.0;  // the hull narrows to the nose on the right
      // Column 0 stays transparent, as do pixels beyond reach.
      if (x < 1 || std::fabs(y - 6.5) > reach) continue;
      // Later tests override earlier ones, so the outline wins over engine and cockpit wherever a
      // pixel lies within one pixel of the hull's edge.
      std::uint32_t c = 0xFFA0A0B0u;            // hull
      if (x < 4) c = 0xFFFF8000u;               // engine
      if (x >= 13 && std::fabs(y - 6.5) < 1.5) c = 0xFF40E0FFu;  // cockpit
      if (std::fabs(y - 6.5) > reach - 1.0) c = 0xFF505060u;     // outline
      img.pixels[static_cast<std::size_t>(y * img.width + x)] = c;
    }
  }
  // This runs after the loop, so it clears the already coloured pixels (8..9, 6..7) back to
  // transparent.
  for (int y = 6; y <= 7; ++y)  // a hole through the hull
    for (int x = 8; x <= 9; ++x) img.pixels[static_cast<std::size_t>(y * img.width + x)] = 0;
  return img;
}

// The squares are 2 x 2 pixels because x and y are halved. Pixel (0,0) gets b and (2,0) gets a.
rt::Image makeCheckerImage(int w, int h, std::uint32_t a, std::uint32_t b) {
  rt::Image img;
  img.identity = "imgChecker";
  img.width = w;
  img.height = h;
  // Every pixel is assigned below, so resize's zero fill never shows.
  img.pixels.resize(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels[static_cast<std::size_t>(y * w + x)] = ((x / 2 + y / 2) % 2) ? a : b;
  return img;
}

// Nothing is placed on the form, so created() follows directly on the size and colour.
BareForm::BareForm(rt::App& app, rt::Colour back) : rt::Form(app, "frmBare") {
  Width = app.ScreenWidth();
  Height = app.ScreenHeight();
  BackColor = back;
  created();
}

ShapesForm::ShapesForm(rt::App& app) : rt::Form(app, "frmShapes") {
  Width = app.ScreenWidth();
  Height = app.ScreenHeight();
  BackColor = RGB(16, 16, 48);
  const rt::Colour fills[8] = {RGB(255, 255, 0), RGB(255, 255, 255), RGB(0, 255, 255), RGB(255, 0, 255),
                               RGB(0, 255, 0),   RGB(255, 128, 0),   RGB(255, 64, 64), RGB(128, 160, 255)};
  const rt::Integer kinds[3] = {rt::Shape::Rectangle, rt::Shape::Oval, rt::Shape::Circle};
  std::vector<rt::Control*> order;
  for (int row = 0; row < 3; ++row) {
    for (int style = 0; style < 8; ++style) {
      // Row times eight plus style covers indices 0..23, exactly the 24 shapes shpStyle holds.
      // Columns are 40 pixels apart, so the last one spans 283..317 within the 320-pixel width.
      rt::Shape& s = shpStyle[row * 8 + style];
      s.Move(twips(style * 40 + 3), twips(row * 56 + 4), twips(34), twips(48));
      s.ShapeKind = kinds[row];
      // The column number doubles as the fill style, 0..7, with fills[style] as its colour.
      s.FillStyle = static_cast<rt::Integer>(style);
      s.FillColor = fills[style];
      s.BorderColor = RGB(255, 255, 255);
      order.push_back(&s);
    }
  }
  struct Look {
    rt::Integer kind, borderStyle, borderWidth, fillStyle;
    rt::Colour border, fill;
  };
  // Each entry is kind, border style, border width, fill style, border colour and fill colour, in
  // the order of Look's fields.
  const Look looks[8] = {
      {rt::Shape::Rectangle, 1, 1, 1, RGB(255, 255, 0), 0},
      {rt::Shape::Rectangle, 1, 2, 0, RGB(255, 255, 255), RGB(0, 160, 0)},
      {rt::Shape::Rectangle, 1, 3, 0, RGB(255, 128, 0), RGB(0, 0, 200)},
      {rt::Shape::Oval, 1, 3, 6, RGB(255, 255, 255), RGB(255, 64, 64)},
      {rt::Shape::Circle, 1, 2, 0, RGB(255, 0, 0), RGB(255, 255, 0)},
      {rt::Shape::Rectangle, 0, 3, 0, RGB(255, 255, 255), RGB(255, 0, 255)},
      {rt::Shape::Oval, 1, 1, 1, RGB(255, 255, 255), 0},           // in the wide box...
      {rt::Shape::Circle, 0, 1, 7, 0, RGB(0, 255, 255)},           // ...with this circle under it
  };
  for (int i = 0; i < 8; ++i) {
    rt::Shape& s = shpBorder[i];
    // The first six sit in the same 40-pixel columns below the style rows. The last two share one
    // 74 x 40 box, so the oval and the circle overlap.
    if (i < 6)
      s.Move(twips(i * 40 + 3), twips(176), twips(34), twips(56));
    else
      s.Move(twips(243), twips(186), twips(74), twips(40));
    s.ShapeKind = looks[i].kind;
    s.BorderStyle = looks[i].borderStyle;
    s.BorderWidth = looks[i].borderWidth;
    s.FillStyle = looks[i].fillStyle;
    s.BorderColor = looks[i].border;
    s.FillColor = looks[i].fill;
    order.push_back(&s);
  }
  // Style shapes come before border shapes. The oval at index 6 is listed before the circle at
  // index 7 that the comments put under it.
  setDrawOrder(order);
  created();
}

namespace {
// The bold flag defaults to false, so most calls name only face and size.
rt::Font font(const char* name, rt::Single size, bool bold = false) { return rt::Font{name, size, bold}; }
}  // namespace

LabelsForm::LabelsForm(rt::App& app) : rt::Form(app, "frmLabels") {
  Width = app.ScreenWidth();
  Height = app.ScreenHeight();
  BackColor = RGB(0, 0, 64);

  shpBand.Move(twips(0), twips(150), twips(320), twips(54));
  shpBand.FillStyle = 0;
  shpBand.FillColor = RGB(128, 0, 0);
  shpBand.BorderStyle = 0;

  struct Aligned {
    rt::Label* label;
    const char* caption;
    int alignment;
    rt::Colour back;
  };
  // The rows are 26 pixels apart (tops 4, 30, 56), each 22 tall and 150 wide, one per alignment.
  const Aligned aligned[3] = {{&lblLeft, "Left aligned", rt::Label::LeftJustify, RGB(255, 255, 255)},
                              {&lblCentre, "Centred", rt::Label::Center, RGB(255, 255, 192)},
                              {&lblRight, "Right aligned", rt::Label::RightJustify, RGB(192, 255, 255)}};
  for (int i = 0; i < 3; ++i) {
    rt::Label& l = *aligned[i].label;
    l.Move(twips(4), twips(4 + i * 26), twips(150), twips(22));
    l.Alignment = aligned[i].alignment;
    l.BackColor = aligned[i].back;
    l.setFont(font("Arial", 12));
    l.setCaption(aligned[i].caption);
  }

  // AutoSize and WordWrap are set before the caption, with width 150 and height 0. TitleForm reads
  // a label's Width right after setCaption, so sizing follows the caption.
  lblWrap.AutoSize = true;
  lblWrap.WordWrap = true;
  lblWrap.Move(twips(164), twips(4), twips(150), twips(0));
  lblWrap.ForeColor = RGB(0, 0, 128);
  lblWrap.setFont(font("Sans Serif", 10, true));
  lblWrap.setCaption("The quick brown fox jumps over the lazy dog's back");

  lblFixed.Move(twips(164), twips(84), twips(150), twips(44));
  lblFixed.BackColor = RGB(192, 192, 192);
  lblFixed.setFont(font("Arial", 10));
  lblFixed.setCaption("A fixed box wraps its words to its width");

  // A 70-pixel box holding a caption with no spaces, so it has no place to wrap.
  lblCut.Move(twips(4), twips(84), twips(70), twips(18));
  lblCut.BackColor = RGB(255, 224, 192);
  lblCut.setFont(font("Arial", 12));
  lblCut.setCaption("Cut-off-at-its-edge");

  lblLines.AutoSize = true;
  lblLines.Move(twips(4), twips(108), twips(0), twips(0));
  lblLines.Transparent = true;
  lblLines.Alignment = rt::Label::Center;
  lblLines.ForeColor = RGB(255, 255, 255);
  lblLines.setFont(font("Arial", 10));
  // The carriage return and line feed split the caption into two centred lines.
  lblLines.setCaption("Two lines\r\nof centred text");

  lblScore.AutoSize = true;
  // Top 154 lies inside shpBand (150..204), so this transparent label shows over the band's fill.
  lblScore.Move(twips(4), twips(154), twips(0), twips(0));
  lblScore.Transparent = true;
  lblScore.ForeColor = RGB(255, 255, 0);
  lblScore.setFont(font("Impact", 20));
  lblScore.setCaption("SCORE 012345");

  lblOpaque.AutoSize = true;
  // Top 176 is also inside the band, but the black back colour covers it.
  lblOpaque.Move(twips(222), twips(176), twips(0), twips(0));
  lblOpaque.BackColor = RGB(0, 0, 0);
  lblOpaque.ForeColor = RGB(255, 255, 255);
  lblOpaque.setFont(font("Sans Serif", 12, true));
  lblOpaque.setCaption("Opaque");

  lblSmall.AutoSize = true;
  lblSmall.Move(twips(4), twips(212), twips(0), twips(0));
  lblSmall.Transparent = true;
  lblSmall.ForeColor = RGB(255, 255, 255);
  // No setFont call, so the label keeps its default font.
  lblSmall.setCaption("The default font, 8.25 points");

  setDrawOrder({&lblLeft, &lblCentre, &lblRight, &lblWrap, &lblFixed, &lblCut, &lblLines, &lblScore, &lblOpaque,
                &lblSmall, &shpBand});
  created();
}

ContainersForm::ContainersForm(rt::App& app) : rt::Form(app, "frmContainers") {
  Width = app.ScreenWidth();
  Height = app.ScreenHeight();
  BackColor = RGB(0, 0, 32);

  // Child positions are relative to the frame. shpBeyond at 140 plus 80 reaches 220 against the
  // frame's 180 width.
  fraHangar.Move(twips(8), twips(8), twips(180), twips(120));
  fraHangar.Caption = "Hangar";
  fraHangar.font = font("Sans Serif", 8.25f, true);
  lblBay.AutoSize = true;
  lblBay.Move(twips(8), twips(24), twips(0), twips(0));
  lblBay.Transparent = true;
  lblBay.setFont(font("Arial", 10));
  lblBay.setCaption("Bay 3");
  shpPad.Move(twips(8), twips(50), twips(60), twips(40));
  shpPad.FillStyle = 6;
  shpPad.FillColor = RGB(0, 0, 255);
  shpBeyond.Move(twips(140), twips(60), twips(80), twips(50));  // reaches 40 pixels past the frame's right edge
  shpBeyond.ShapeKind = rt::Shape::Oval;
  shpBeyond.FillStyle = 0;
  shpBeyond.FillColor = RGB(255, 128, 0);
  imgDocked.Move(twips(90), twips(30), twips(0), twips(0));
  imgDocked.load(&ship);
  // Only the frame lists its children; the form's own order names fraHangar alone.
  fraHangar.setDrawOrder({&imgDocked, &lblBay, &shpBeyond, &shpPad});

  fraHidden.Move(twips(200), twips(8), twips(100), twips(80));
  // The frame is hidden, and the red shape filling it must not appear.
  fraHidden.Visible = false;
  fraHidden.Caption = "Hidden";
  shpHidden.Move(twips(0), twips(0), twips(100), twips(80));
  shpHidden.FillStyle = 0;
  shpHidden.FillColor = RGB(255, 0, 0);
  lblHidden.AutoSize = true;
  lblHidden.setCaption("must not show");
  fraHidden.setDrawOrder({&lblHidden, &shpHidden});

  cmdFire.Move(twips(200), twips(100), twips(100), twips(32));
  cmdFire.Graphical = true;
  cmdFire.BackColor = RGB(255, 0, 0);
  cmdFire.ForeColor = RGB(255, 255, 255);
  cmdFire.Caption = "FIRE";
  cmdFire.font = font("Sans Serif", 12, true);
  cmdQuit.Move(twips(200), twips(140), twips(100), twips(32));
  cmdQuit.BackColor = RGB(255, 0, 0);  // not graphical: stays grey
  cmdQuit.Caption = "Quit";

  // shpUnder spans 30..90 by 146..172, around imgShip at 40,152. imgShip is listed before shpUnder
  // in the form's order, and the ship's hole lies over the green.
  shpUnder.Move(twips(30), twips(146), twips(60), twips(26));
  shpUnder.FillStyle = 0;
  shpUnder.FillColor = RGB(0, 160, 0);
  imgShip.Move(twips(40), twips(152), twips(0), twips(0));
  imgShip.load(&ship);
  // At x = -10, half of the 20-pixel-wide ship lies left of the screen.
  imgEdge.Move(twips(-10), twips(200), twips(0), twips(0));
  imgEdge.load(&ship);
  // A 12 x 12 checker at 312,232 runs 4 pixels past the right and bottom of the 320 x 240 screen.
  imgChecker.Move(twips(312), twips(232), twips(0), twips(0));
  imgChecker.load(&checker);

  // Dots one, two and three pixels wide, in rows, and one off the top.
  const rt::Colour colours[3] = {RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 255, 255)};
  for (int w = 1; w <= 3; ++w) {
    DrawWidth = static_cast<rt::Integer>(w);
    // Rows sit at y 155, 170 and 185, with six dots 10 pixels apart from x 120.
    for (int i = 0; i < 6; ++i) PSet(twips(120 + i * 10), twips(140 + w * 15), colours[w - 1]);
  }
  DrawWidth = 3;
  // y is -1, above the top row, drawn 3 wide.
  PSet(twips(130), -twips(1), RGB(255, 0, 255));
  // Restored to 1 after the dots.
  DrawWidth = 1;

  setDrawOrder({&fraHangar, &fraHidden, &cmdFire, &cmdQuit, &imgShip, &imgEdge, &imgChecker, &shpUnder, &tmrNever});
  created();
}

TitleForm::TitleForm(rt::App& app) : rt::Form(app, "frmTitle") {
  Width = app.ScreenWidth();
  Height = app.ScreenHeight();
  BackColor = RGB(0, 0, 0);

  lblTitle.AutoSize = true;
  lblTitle.Transparent = true;
  lblTitle.ForeColor = RGB(255, 160, 0);
  lblTitle.setFont(font("Impact", 400));
  lblTitle.setCaption("Korvanth");
  // Centring uses the Width and Height that AutoSize gave after setCaption. At 400 points these
  // exceed the screen, so the offsets go negative.
  lblTitle.Left = (Width - lblTitle.Width) / 2;
  lblTitle.Top = (Height - lblTitle.Height) / 2;

  lblHuge.AutoSize = true;
  lblHuge.Transparent = true;
  lblHuge.ForeColor = RGB(255, 0, 0);
  lblHuge.setFont(font("Impact", 2000));
  lblHuge.setCaption("Korvanth");
  lblHuge.Left = (Width - lblHuge.Width) / 2;
  // 100 pixels below the bottom edge, so nothing of it is on screen.
  lblHuge.Top = Height + twips(100);

  lblCaption.AutoSize = true;
  lblCaption.Transparent = true;
  lblCaption.ForeColor = RGB(255, 255, 255);
  lblCaption.setFont(font("Arial", 12, true));
  lblCaption.setCaption("Press any key");
  lblCaption.Left = (Width - lblCaption.Width) / 2;
  // 8 pixels above the bottom edge.
  lblCaption.Top = Height - lblCaption.Height - twips(8);

  // The caption is listed first, ahead of the title it overlaps.
  setDrawOrder({&lblCaption, &lblHuge, &lblTitle});
  created();
}

}  // namespace composetest
