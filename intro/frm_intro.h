#pragma once
// frmIntro: the opening screen. A title that changes colour every 100 ms and
// swells faster and faster until it snaps back to small, a story that scrolls
// up from below the bottom edge, over and over, and a falling field of
// coloured stars. A click anywhere unloads it; it takes no keys.
//
// Calm, the title shows a new look (its colour, and its size as it swells)
// at most every 400 ms, so that a title as large as the screen flashes no
// more than three times a second. Its tick draws its random numbers and
// sets its colour and size as ever; only what is drawn is held
// (Label::shown).
#include <cstdint>

#include "backdrop/starfield.h"
#include "runtime/dump/dump.h"
#include "runtime/forms/form.h"

namespace korvanth {

class FrmIntro : public rt::Form, public rt::DumpsVariables {
 public:
  explicit FrmIntro(rt::App& app, bool calm = false);

  void Load() override;
  void Activate() override;
  void Click() override;
  void writeVariables(rt::Json& json) const override;

  // ---- The intro's state; 0 until Load sets it. ----
  rt::Integer TitleSize = 0;    // the title's font size in whole points, as the last title tick set it
  rt::Integer TitleGrowth = 0;  // points the next tick of the second growth rule adds
  StarArray StarX{}, StarY{};

  // ---- The layout: the timers, then the labels in the order a state dump
  // lists them, the title first. ----
  rt::Timer tmrTitle{*this, "tmrTitle"};
  rt::Timer tmrText{*this, "tmrText"};
  rt::Timer tmrColours{*this, "tmrColours", rt::DesignInterval{100}};
  rt::Label lblTitle{*this, "lblTitle"};
  rt::Label lblScroll{*this, "lblScroll"};

 private:
  void layOut();
  void titleTick();  // tmrTitle: the title changes colour and swells
  void storyTick();  // tmrText: the story scrolls up
  void starsTick();  // tmrColours: the coloured stars fall
  void showTitle();  // calm: the title drawn follows the title, held

  bool calm_;
  std::int64_t titleShownAt_ = 0;  // calm: when the title drawn last changed
};

}  // namespace korvanth
