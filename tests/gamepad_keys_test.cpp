// A gamepad as the keyboard's keys: which key each control is, and how a
// held control repeats, on a clock the test moves by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/forms/key_codes.h"
#include "runtime/input/pad_keys.h"

namespace {

using rt::PadControl;
using rt::PadKeys;
using namespace rt::keys;
using Keys = std::vector<std::pair<std::int64_t, rt::Integer>>;

// Turns milliseconds into the nanoseconds PadKeys works in, so ms(1000) is 1,000,000,000; taking a
// double lets a test name a fraction of a millisecond.
constexpr std::int64_t ms(double m) { return static_cast<std::int64_t>(m * 1'000'000); }
// Expected times are built from the runtime's own repeat delay and interval, so these tests hold
// whatever those two values are.
constexpr std::int64_t kDelay = rt::kPadRepeatDelayNs, kEvery = rt::kPadRepeatIntervalNs;

TEST(PadKeys, EachControlIsItsKey) {
  const std::pair<PadControl, rt::Integer> cases[] = {
      {PadControl::DpadUp, kUp},   {PadControl::DpadDown, kDown},   {PadControl::DpadLeft, kLeft},
      {PadControl::DpadRight, kRight}, {PadControl::StickUp, kUp},    {PadControl::StickDown, kDown},
      {PadControl::StickLeft, kLeft}, {PadControl::StickRight, kRight}, {PadControl::South, kSpace},
      {PadControl::West, kEnter},      {PadControl::North, kEnter},      {PadControl::Start, kEscape},
  };
  // keyFor is static, so each mapping is checked without a pad. Two controls can give one key: the
  // d-pad and the stick both give the arrows, and West and North both give Enter.
  for (const auto& [control, key] : cases) EXPECT_EQ(PadKeys::keyFor(control), key);
}

TEST(PadKeys, AHeldControlGivesItsKeyAtOnceThenRepeatsAfterTheDelayAtTheRate) {
  PadKeys pad;
  pad.press(1, PadControl::South, ms(1000));
  // The press gives its key stamped at the press time. takeDue hands back every key due up to and
  // including the time it is given.
  EXPECT_EQ(pad.takeDue(ms(1000)), (Keys{{ms(1000), kSpace}}));
  EXPECT_EQ(pad.nextRepeatNs(), ms(1000) + kDelay);
  EXPECT_TRUE(pad.takeDue(ms(1000) + kDelay - 1).empty()) << "nothing before the delay";
  // The end time lands exactly on the third repeat, and that repeat is included, so the two in
  // between come out too, in time order.
  EXPECT_EQ(pad.takeDue(ms(1000) + kDelay + 2 * kEvery),
            (Keys{{ms(1000) + kDelay, kSpace}, {ms(1000) + kDelay + kEvery, kSpace}, {ms(1000) + kDelay + 2 * kEvery, kSpace}}));
  pad.release(1, PadControl::South);
  EXPECT_TRUE(pad.takeDue(ms(5000)).empty());
  // With nothing held there is no next repeat, and nextRepeatNs reports that as -1.
  EXPECT_EQ(pad.nextRepeatNs(), -1);
}

TEST(PadKeys, OnlyTheControlPressedLastRepeatsAsOnAKeyboard) {
  PadKeys pad;
  pad.press(1, PadControl::DpadLeft, 0);
  pad.press(1, PadControl::South, ms(100));
  // Left's key from time 0 was still waiting, so it comes out first, ahead of Space's key at 100
  // ms.
  EXPECT_EQ(pad.takeDue(ms(100)), (Keys{{0, kLeft}, {ms(100), kSpace}}));
  EXPECT_EQ(pad.takeDue(ms(100) + kDelay), (Keys{{ms(100) + kDelay, kSpace}}));
  pad.release(1, PadControl::South);  // Left is still held but does not repeat again
  EXPECT_TRUE(pad.takeDue(ms(3000)).empty());
  pad.press(1, PadControl::South, ms(3000));  // a second press repeats from its own start
  // Both keys fall within one takeDue call: the press at 3000 ms and its first repeat one delay
  // later.
  EXPECT_EQ(pad.takeDue(ms(3000) + kDelay), (Keys{{ms(3000), kSpace}, {ms(3000) + kDelay, kSpace}}));
}

TEST(PadKeys, TheStickCountsOnlyPastItsDeadZone) {
  struct Case {
    int value;
    Keys expected;
  };
  const Case cases[] = {
      // The dead zone is 7849 of 32767 either way, as the README says.
      {0, {}},
      {7849, {}},
      {-7849, {}},
      {7850, {{0, kRight}}},
      {-7850, {{0, kLeft}}},
      {32767, {{0, kRight}}},
      {-32768, {{0, kLeft}}},
  };
  for (const Case& c : cases) {
    PadKeys pad;
    // The second argument picks the axis: false is the horizontal one, giving Right or Left. The
    // dead zone is strict, so 7849 counts as centred and 7850 presses; -32768 is the lowest value
    // the axis can send.
    pad.stickAxis(1, false, c.value, 0);
    EXPECT_EQ(pad.takeDue(0), c.expected) << c.value;
  }
  PadKeys pad;
  pad.stickAxis(1, true, -20000, 0);
  pad.stickAxis(1, true, -25000, ms(10));  // leaning further is not a new press
  // On the vertical axis a negative value is Up. Crossing straight to the other side presses the
  // other key at once, with no centred reading in between.
  pad.stickAxis(1, true, 20000, ms(20));   // straight over to the other side
  EXPECT_EQ(pad.takeDue(ms(20)), (Keys{{0, kUp}, {ms(20), kDown}}));
  // A value inside the dead zone lets go of the stick, the same as a release.
  pad.stickAxis(1, true, 100, ms(30));  // back to the middle: nothing repeats
  EXPECT_TRUE(pad.takeDue(ms(2000)).empty());
}

TEST(PadKeys, AStallGivesOneRepeatNotABurst) {
  PadKeys pad;
  pad.press(1, PadControl::DpadUp, 0);
  pad.takeDue(0);
  // However long the wait, only one repeat comes out, stamped at the time of the call. The repeat
  // after it is one interval later, not a whole delay later.
  EXPECT_EQ(pad.takeDue(ms(5000)), (Keys{{ms(5000), kUp}}));
  EXPECT_EQ(pad.nextRepeatNs(), ms(5000) + kEvery);
}

TEST(PadKeys, UnpluggingAPadOrLosingTheFocusLetsGo) {
  PadKeys pad;
  pad.press(1, PadControl::DpadUp, 0);
  pad.press(2, PadControl::South, ms(10));
  pad.takeDue(ms(10));
  pad.releasePad(1);
  // Letting go of pad 1 leaves pad 2's South held, and it keeps the timing it has had since its
  // press at 10 ms.
  EXPECT_EQ(pad.takeDue(ms(10) + kDelay), (Keys{{ms(10) + kDelay, kSpace}})) << "pad 2 repeats on";
  pad.releasePad(2);
  EXPECT_TRUE(pad.takeDue(ms(2000)).empty());
  pad.press(1, PadControl::DpadUp, ms(3000));
  pad.releaseAll();
  EXPECT_EQ(pad.takeDue(ms(9000)), (Keys{{ms(3000), kUp}})) << "the press stands, its repeats go";
  pad.press(1, PadControl::DpadUp, ms(9000));
  EXPECT_EQ(pad.takeDue(ms(9000)), (Keys{{ms(9000), kUp}})) << "pressed again after letting go";
}

}  // namespace
