// A gamepad as the keyboard's keys: which key each control is, and how a
// held control repeats, on a clock the test moves by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/input/pad_keys.h"

namespace {

using rt::PadControl;
using rt::PadKeys;
using Keys = std::vector<std::pair<std::int64_t, rt::Integer>>;

constexpr std::int64_t ms(double m) { return static_cast<std::int64_t>(m * 1'000'000); }
constexpr std::int64_t kDelay = rt::kPadRepeatDelayNs, kEvery = rt::kPadRepeatIntervalNs;

TEST(PadKeys, EachControlIsItsKey) {
  const std::pair<PadControl, rt::Integer> cases[] = {
      {PadControl::DpadUp, 38},   {PadControl::DpadDown, 40},   {PadControl::DpadLeft, 37},
      {PadControl::DpadRight, 39}, {PadControl::StickUp, 38},    {PadControl::StickDown, 40},
      {PadControl::StickLeft, 37}, {PadControl::StickRight, 39}, {PadControl::South, 32},
      {PadControl::West, 13},      {PadControl::North, 13},      {PadControl::Start, 27},
  };
  for (const auto& [control, key] : cases) EXPECT_EQ(PadKeys::keyFor(control), key);
}

TEST(PadKeys, AHeldControlGivesItsKeyAtOnceThenRepeatsAfterTheDelayAtTheRate) {
  PadKeys pad;
  pad.press(1, PadControl::South, ms(1000));
  EXPECT_EQ(pad.takeDue(ms(1000)), (Keys{{ms(1000), 32}}));
  EXPECT_EQ(pad.nextRepeatNs(), ms(1000) + kDelay);
  EXPECT_TRUE(pad.takeDue(ms(1000) + kDelay - 1).empty()) << "nothing before the delay";
  EXPECT_EQ(pad.takeDue(ms(1000) + kDelay + 2 * kEvery),
            (Keys{{ms(1000) + kDelay, 32}, {ms(1000) + kDelay + kEvery, 32}, {ms(1000) + kDelay + 2 * kEvery, 32}}));
  pad.release(1, PadControl::South);
  EXPECT_TRUE(pad.takeDue(ms(5000)).empty());
  EXPECT_EQ(pad.nextRepeatNs(), -1);
}

TEST(PadKeys, OnlyTheControlPressedLastRepeatsAsOnAKeyboard) {
  PadKeys pad;
  pad.press(1, PadControl::DpadLeft, 0);
  pad.press(1, PadControl::South, ms(100));
  EXPECT_EQ(pad.takeDue(ms(100)), (Keys{{0, 37}, {ms(100), 32}}));
  EXPECT_EQ(pad.takeDue(ms(100) + kDelay), (Keys{{ms(100) + kDelay, 32}}));
  pad.release(1, PadControl::South);  // Left is still held but does not repeat again
  EXPECT_TRUE(pad.takeDue(ms(3000)).empty());
  pad.press(1, PadControl::South, ms(3000));  // a second press repeats from its own start
  EXPECT_EQ(pad.takeDue(ms(3000) + kDelay), (Keys{{ms(3000), 32}, {ms(3000) + kDelay, 32}}));
}

TEST(PadKeys, TheStickCountsOnlyPastItsDeadZone) {
  struct Case {
    int value;
    Keys expected;
  };
  const Case cases[] = {
      {0, {}},
      {rt::kStickDeadZone, {}},
      {-rt::kStickDeadZone, {}},
      {rt::kStickDeadZone + 1, {{0, 39}}},
      {-rt::kStickDeadZone - 1, {{0, 37}}},
      {-32768, {{0, 37}}},
  };
  for (const Case& c : cases) {
    PadKeys pad;
    pad.stickAxis(1, false, c.value, 0);
    EXPECT_EQ(pad.takeDue(0), c.expected) << c.value;
  }
  PadKeys pad;
  pad.stickAxis(1, true, -20000, 0);
  pad.stickAxis(1, true, -25000, ms(10));  // leaning further is not a new press
  pad.stickAxis(1, true, 20000, ms(20));   // straight over to the other side
  EXPECT_EQ(pad.takeDue(ms(20)), (Keys{{0, 38}, {ms(20), 40}}));
  pad.stickAxis(1, true, 100, ms(30));  // back to the middle: nothing repeats
  EXPECT_TRUE(pad.takeDue(ms(2000)).empty());
}

TEST(PadKeys, AStallGivesOneRepeatNotABurst) {
  PadKeys pad;
  pad.press(1, PadControl::DpadUp, 0);
  pad.takeDue(0);
  EXPECT_EQ(pad.takeDue(ms(5000)), (Keys{{ms(5000), 38}}));
  EXPECT_EQ(pad.nextRepeatNs(), ms(5000) + kEvery);
}

TEST(PadKeys, UnpluggingAPadOrLosingTheFocusLetsGo) {
  PadKeys pad;
  pad.press(1, PadControl::DpadUp, 0);
  pad.press(2, PadControl::South, ms(10));
  pad.takeDue(ms(10));
  pad.releasePad(1);
  EXPECT_EQ(pad.takeDue(ms(10) + kDelay), (Keys{{ms(10) + kDelay, 32}})) << "pad 2 repeats on";
  pad.releasePad(2);
  EXPECT_TRUE(pad.takeDue(ms(2000)).empty());
  pad.press(1, PadControl::DpadUp, ms(3000));
  pad.releaseAll();
  EXPECT_EQ(pad.takeDue(ms(9000)), (Keys{{ms(3000), 38}})) << "the press stands, its repeats go";
  pad.press(1, PadControl::DpadUp, ms(9000));
  EXPECT_EQ(pad.takeDue(ms(9000)), (Keys{{ms(9000), 38}})) << "pressed again after letting go";
}

}  // namespace
