#include "intro/frm_intro.h"

#include "intro/intro_story.h"
#include "runtime/forms/app.h"

namespace korvanth {
namespace {

const rt::Colour kRed = rt::RGB(255, 0, 0);
// Calm: the least time a look of the title is shown.
constexpr std::int64_t kCalmTitleMs = 400;

}  // namespace

FrmIntro::FrmIntro(rt::App& app, bool calm) : rt::Form(app, "frmIntro"), calm_(calm) {
  layOut();
  tmrTitle.onTimer = [this] { titleTick(); };
  tmrText.onTimer = [this] { storyTick(); };
  tmrColours.onTimer = [this] { starsTick(); };
  // A click on either text does what a click on the background does.
  lblScroll.onClick = [this] { Click(); };
  lblTitle.onClick = [this] { Click(); };
  created();
}

// The design: a black borderless form (its caption "Introduction" is never
// shown), resized to the display at load. The labels' boxes are the ones laid
// out; auto-size fits them to their text as soon as caption and font are set.
void FrmIntro::layOut() {
  Width = 6630;
  Height = 3195;
  BackColor = rt::RGB(0, 0, 0);

  lblScroll.Move(2100, 900, 2550, 360);
  lblScroll.ForeColor = kRed;
  lblScroll.Alignment = rt::Label::Center;
  lblScroll.Transparent = true;
  lblScroll.AutoSize = true;
  lblScroll.WordWrap = true;  // the width stays, the height follows the wrapped text
  lblScroll.setFont({"Arial", 15.75f, false});
  lblScroll.setCaption("In the beginning . . .");

  lblTitle.Move(2880, 60, 1215, 255);
  lblTitle.ForeColor = kRed;
  lblTitle.Alignment = rt::Label::Center;
  lblTitle.Transparent = true;
  lblTitle.AutoSize = true;
  lblTitle.WordWrap = false;  // the box follows the text both ways
  lblTitle.setFont({"Impact", 9.75f, false});
  lblTitle.setCaption("Korvanth");

  setDrawOrder({&lblTitle, &lblScroll});  // the title lies over the story
}

void FrmIntro::Load() {
  TitleSize = 8;
  TitleGrowth = 1;
  Width = app().ScreenWidth();
  Height = app().ScreenHeight();
  // The title's width snaps back to its text at once (auto-size without word
  // wrap), so the first title tick finds it narrower than the screen.
  lblTitle.Left = ScaleLeft();
  lblTitle.setWidth(ScaleWidth());
  lblScroll.Left = ScaleLeft();
  lblScroll.setWidth(ScaleWidth());
  if (calm_) {
    lblTitle.holdLook();
    titleShownAt_ = app().now();
  }
}

void FrmIntro::Activate() {
  tmrTitle.setInterval(100);
  tmrText.setInterval(10);
  lblScroll.Top = ScaleHeight();  // the story starts just below the bottom edge
  lblScroll.setCaption(introStory());
  seedStarField(*this, StarX, StarY);
}

void FrmIntro::Click() { Unload(); }

// A new colour, then one of three rules on the size the previous tick set: one
// point more until the title spans the form, then 1, 2, 3, ... points more
// until it stands five screens high or reaches 2000 points, then back to 8.
void FrmIntro::titleTick() {
  lblTitle.ForeColor = randomColour(app());
  if (lblTitle.Width < Width) {
    TitleSize = static_cast<rt::Integer>(TitleSize + 1);
    lblTitle.setFontSize(TitleSize);
  } else if (lblTitle.Height < static_cast<rt::Single>(5.0f * Height) && TitleSize < 2000) {
    TitleSize = static_cast<rt::Integer>(TitleSize + TitleGrowth);
    TitleGrowth = static_cast<rt::Integer>(TitleGrowth + 1);
    lblTitle.setFontSize(TitleSize);
  } else {
    lblTitle.setFontSize(8);
    TitleSize = 8;
    TitleGrowth = 1;
  }
  showTitle();
}

// The story rises 20 twips a tick; once its last line has passed above the top
// edge (strictly), it starts again just below the bottom edge.
void FrmIntro::storyTick() {
  lblScroll.Top = lblScroll.Top - 20;
  if (static_cast<rt::Single>(lblScroll.Top + lblScroll.Height) < 0) lblScroll.Top = ScaleHeight();
}

void FrmIntro::showTitle() {
  if (!calm_ || app().now() - titleShownAt_ < kCalmTitleMs) return;
  lblTitle.holdLook();
  titleShownAt_ = app().now();
}

void FrmIntro::starsTick() { starTick(*this, StarX, StarY, StarColours::Random); }

void FrmIntro::writeVariables(rt::Json& json) const {
  json.beginObject();
  json.key("TitleSize").value(TitleSize);
  json.key("TitleGrowth").value(TitleGrowth);
  json.key("StarX").array(std::span<const rt::Integer>(StarX));
  json.key("StarY").array(std::span<const rt::Integer>(StarY));
  json.endObject();
}

}  // namespace korvanth
