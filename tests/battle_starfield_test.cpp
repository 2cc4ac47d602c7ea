// The battle's star field: seeded from Rnd at the battle start, then moved
// down by three bands every 100 ms and wrapped once past the bottom edge.
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cmath>
#include <utility>

#include "battle/program.h"
#include "runtime/values/random.h"
#include "tests/support/battle_fixture.h"

namespace battletest {
namespace {

constexpr rt::Colour kWhite = 0xFFFFFF;

// Star n (1 to 1000): its band's fall per tick and its dot width.
int fallOf(int n) { return n <= 700 ? 30 : n <= 950 ? 60 : 120; }
int dotWidthOf(int n) { return n <= 700 ? 1 : n <= 950 ? 2 : 3; }

// A place on a side of `size` twips: the nearest whole number to
// floor(size + 1) * r, worked out here on its own.
Integer coordinate(rt::Random& rnd, Single size) {
  const double r = rnd.Rnd();
  return static_cast<Integer>(std::nearbyint(std::floor(static_cast<double>(size) + 1.0) * r));
}

struct Seeding {
  int width, height;
  std::int64_t introMs;
};

std::ostream& operator<<(std::ostream& o, const Seeding& p) {
  return o << p.width << " x " << p.height << ", intro " << p.introMs << " ms";
}

class StarSeeding : public ::testing::TestWithParam<Seeding> {};

TEST_P(StarSeeding, TakesTwoThousandRndValuesXThenYAndDrawsTheFieldWhite) {
  const Seeding p = GetParam();
  testsupport::HeadlessSession s(p.width, p.height, korvanth::runGame);
  s.wait(p.introMs);
  rt::Random replay = s.app().random();  // the sequence as the click finds it
  if (p.introMs == 0) {
    // Only the intro's own seeding (2000 values) has run before the click.
    rt::Random fresh(42, 54);
    for (int i = 0; i < 2000; ++i) fresh.next();
    rt::Random a = fresh, b = replay;
    ASSERT_EQ(a.next(), b.next());
  }
  s.click("frmIntro");
  const auto& f = *static_cast<FrmBattle*>(s.app().findForm("frmBattle"));

  for (int n = 1; n <= 1000; ++n) {
    const Integer x = coordinate(replay, f.ScaleWidth());
    const Integer y = coordinate(replay, f.ScaleHeight());
    ASSERT_EQ(f.StarX[n - 1], x) << "star " << n;
    ASSERT_EQ(f.StarY[n - 1], y) << "star " << n;
  }
  rt::Random after = s.app().random();
  EXPECT_EQ(after.next(), replay.next()) << "the seeding takes exactly 2000 values";

  ASSERT_EQ(f.dots().size(), 1000u);
  for (int n = 1; n <= 1000; ++n) {
    const rt::Dot& d = f.dots()[n - 1];
    ASSERT_EQ(d.x, f.StarX[n - 1]);
    ASSERT_EQ(d.y, f.StarY[n - 1]) << "the first drawing neither moves nor wraps";
    ASSERT_EQ(d.colour, kWhite);
    ASSERT_EQ(d.width, dotWidthOf(n)) << "star " << n;
  }
  EXPECT_EQ(f.DrawWidth, 3);
}

TEST(BattleStars, AtTheFixedSeedTheFieldStandsWhereItAlwaysHas) {
  // The seeding above, anchored without its formula: an 800 x 600 display,
  // the intro clicked away at once.
  Battle game;
  const FrmBattle& b = game.b;
  const std::pair<int, std::pair<Integer, Integer>> stars[] = {
      {1, {8090, 7382}}, {2, {5661, 8319}}, {3, {1120, 6054}}, {1000, {638, 4192}}};
  for (const auto& [n, at] : stars) {
    EXPECT_EQ(b.StarX[n - 1], at.first) << "star " << n;
    EXPECT_EQ(b.StarY[n - 1], at.second) << "star " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Battle, StarSeeding,
                         ::testing::Values(Seeding{800, 600, 0}, Seeding{800, 600, 250}, Seeding{2184, 2176, 0},
                                           Seeding{1366, 768, 1230}));

TEST_F(BattleTest, EachTickMovesEveryStarByItsBandAndPlotsItWhite) {
  game.waitUntil(100);
  const auto x0 = b.StarX;
  const auto y0 = b.StarY;
  game.waitUntil(199);
  EXPECT_EQ(b.StarY, y0) << "nothing moves between ticks";
  game.waitUntil(200);

  ASSERT_EQ(b.dots().size(), 1000u);
  for (int n = 1; n <= 1000; ++n) {
    const int moved = y0[n - 1] + fallOf(n);
    const rt::Dot& d = b.dots()[n - 1];
    ASSERT_EQ(d.x, x0[n - 1]);
    ASSERT_EQ(d.y, moved) << "star " << n << " is plotted where it moved to";
    ASSERT_EQ(d.colour, kWhite);
    ASSERT_EQ(d.width, dotWidthOf(n)) << "star " << n;
    const int stored = moved > 9000 ? moved - 9000 : moved;
    ASSERT_EQ(b.StarY[n - 1], stored) << "star " << n;
  }
  EXPECT_EQ(b.StarX, x0) << "a star keeps its column";
  EXPECT_EQ(b.DrawWidth, 3);
}

// Star, start position, where the next two ticks plot it and leave it.
struct Wrap {
  int star;
  Integer y;
  int plot1, after1, plot2, after2;
};

std::ostream& operator<<(std::ostream& o, const Wrap& w) { return o << "star " << w.star << " at " << w.y; }

class StarWrap : public BattleTest, public ::testing::WithParamInterface<Wrap> {};

TEST_P(StarWrap, AStarWrapsOnlyOncePastTheBottomEdge) {
  const Wrap w = GetParam();
  const int i = w.star - 1;
  game.run([&] { b.StarY[i] = w.y; });
  game.waitUntil(100);
  EXPECT_EQ(b.dots()[i].y, w.plot1);
  EXPECT_EQ(b.StarY[i], w.after1);
  game.waitUntil(200);
  EXPECT_EQ(b.dots()[i].y, w.plot2);
  EXPECT_EQ(b.StarY[i], w.after2);
}

// The screen is 9000 twips high.
INSTANTIATE_TEST_SUITE_P(Battle, StarWrap,
                         ::testing::Values(Wrap{1, 8970, 9000, 9000, 9030, 30},    // exactly at the edge: next tick
                                           Wrap{700, 8971, 9001, 1, 31, 31},       // one past: back by the height
                                           Wrap{701, 8940, 9000, 9000, 9060, 60},  //
                                           Wrap{950, 8999, 9059, 59, 119, 119},    //
                                           Wrap{951, 8880, 9000, 9000, 9120, 120}, //
                                           Wrap{1000, 9001, 9121, 121, 241, 241},  // seeded one past the bottom
                                           Wrap{999, 0, 120, 120, 240, 240}));

TEST(BattleStars, OnTheLargestDisplayAStarOnePastTheBottomStaysInSixteenBits) {
  Battle game(2184, 2176);
  FrmBattle& b = game.b;
  game.run([&] {
    b.StarY[999] = 32641;  // one past the bottom of 32640 twips
    b.StarY[0] = 32640 - 30;
  });
  game.waitUntil(100);
  EXPECT_EQ(b.dots()[999].y, 32761);
  EXPECT_EQ(b.StarY[999], 121);
  EXPECT_EQ(b.StarY[0], 32640);
}

TEST_F(BattleTest, AStoppedFieldStandsStillAndARestartMovesOnFromWhereItStopped) {
  game.waitUntil(150);
  game.key(kEscape);  // the pause stops tmrStars
  ASSERT_EQ(b.tmrStars.Interval(), 0);
  const auto y0 = b.StarY;
  const auto dots0 = b.dots().size();
  const auto hash0 = b.surfaceHash();
  game.waitUntil(1150);
  EXPECT_EQ(b.StarY, y0);
  EXPECT_EQ(b.dots().size(), dots0) << "the last drawing stays on the surface";
  EXPECT_EQ(b.surfaceHash(), hash0);

  game.key(kEscape);  // resumed at 1150: the next star tick is at 1250
  game.waitUntil(1249);
  EXPECT_EQ(b.StarY, y0);
  game.waitUntil(1250);
  for (int n = 1; n <= 1000; ++n) {
    const int moved = y0[n - 1] + fallOf(n);
    ASSERT_EQ(b.StarY[n - 1], moved > 9000 ? moved - 9000 : moved) << "star " << n;
  }
}

}  // namespace
}  // namespace battletest
