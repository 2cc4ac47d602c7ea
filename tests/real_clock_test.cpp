// The real clock's stall guard.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/input/real_clock.h"

namespace {

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kStart = 987'654'321'000;  // readings have any origin

TEST(RealClock, FollowsTheMonotonicClockWithoutDrift) {
  rt::RealClock clock(kStart);
  std::int64_t last = 0;
  for (std::int64_t frame = 1; frame <= 600; ++frame) {  // ten seconds at 60 frames a second
    std::int64_t t = clock.frame(kStart + frame * 16'666'667);
    EXPECT_LE(t - last, 17);
    last = t;
  }
  EXPECT_EQ(last, 10'000);
  EXPECT_EQ(clock.skippedMs(), 0);
  EXPECT_EQ(clock.frame(kStart + 10'000 * kMs - 1), 10'000) << "never runs backwards";
}

TEST(RealClock, AStallMovesTheClockAt250MsAndItGoesOnFromThere) {
  rt::RealClock clock(kStart);
  EXPECT_EQ(clock.frame(kStart + 100 * kMs), 100);
  EXPECT_EQ(clock.frame(kStart + 5'100 * kMs), 350);  // a five second stall
  EXPECT_EQ(clock.skippedMs(), 4'750);
  EXPECT_EQ(clock.frame(kStart + 5'116 * kMs), 366);  // the missed time is gone for good
  EXPECT_EQ(clock.readingFor(400), kStart + 5'150 * kMs);
  EXPECT_EQ(clock.frame(clock.readingFor(400)), 400);
  // Two slow frames in a row: each moves at most 250 ms.
  EXPECT_EQ(clock.frame(kStart + 5'700 * kMs), 650);
  EXPECT_EQ(clock.frame(kStart + 6'300 * kMs), 900);
}

TEST(RealClock, TimeTheProgramStoodStillDoesNotPass) {
  rt::RealClock clock(kStart);
  EXPECT_EQ(clock.frame(kStart + 100 * kMs), 100);
  clock.standStill(kStart + 60'100 * kMs);  // a minute hidden
  EXPECT_EQ(clock.frame(kStart + 60'100 * kMs), 100);
  EXPECT_EQ(clock.frame(kStart + 60'116 * kMs), 116);  // and on from there, at the real pace
  EXPECT_EQ(clock.readingFor(200), kStart + 60'200 * kMs);
  // Standing still again before a frame, or at a reading already past, moves nothing back.
  clock.standStill(kStart + 60'116 * kMs);
  clock.standStill(kStart + 30'000 * kMs);
  EXPECT_EQ(clock.frame(kStart + 60'132 * kMs), 132);
}

TEST(RealClock, InputDuringAStallLandsInsideTheFrame) {
  rt::RealClock clock(kStart);
  clock.frame(kStart + 100 * kMs);
  clock.frame(kStart + 5'100 * kMs);  // now 350
  EXPECT_EQ(clock.at(kStart + 50 * kMs), 100);     // before the previous frame: at it
  EXPECT_EQ(clock.at(kStart + 200 * kMs), 200);    // early in the stall: where it came
  EXPECT_EQ(clock.at(kStart + 4'000 * kMs), 350);  // late in the stall: at this frame
  clock.frame(kStart + 5'116 * kMs);
  EXPECT_EQ(clock.at(kStart + 5'110 * kMs), 360);  // after it: on the moved-on clock
}

}  // namespace
