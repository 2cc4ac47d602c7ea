// Hyperspace: Enter switches it on (coloured dots every 10 ms over the star
// field) and off again (white dots every 10 ms, and the star field held
// still); its timer, once started, never stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "backdrop/starfield.h"
#include "runtime/values/random.h"
#include "tests/support/battle_fixture.h"

namespace battletest {
namespace {

constexpr rt::Colour kWhite = 0xFFFFFF;

Integer coordinate(rt::Random& rnd, Single size) {
  const double r = rnd.Rnd();
  return static_cast<Integer>(std::nearbyint(std::floor(static_cast<double>(size) + 1.0) * r));
}

// A colour component from 1 to 256; the colour shows 256 as 255.
int component(rt::Random& rnd) {
  return std::min(255, static_cast<int>(std::nearbyint(255.0 * static_cast<double>(rnd.Rnd()) + 1.0)));
}

// Checks the surface against 1000 dots drawn from `replay`, as a hyperspace
// tick draws them: coloured (x, y, red, green, blue) or white (x, y).
void expectDots(const FrmBattle& b, rt::Random& replay, bool coloured) {
  ASSERT_EQ(b.dots().size(), 1000u);
  for (int i = 0; i < 1000; ++i) {
    const Integer x = coordinate(replay, b.ScaleWidth());
    const Integer y = coordinate(replay, b.ScaleHeight());
    rt::Colour colour = kWhite;
    if (coloured) {
      const int red = component(replay), green = component(replay), blue = component(replay);
      colour = red + 256 * green + 65536 * blue;
    }
    const rt::Dot& d = b.dots()[static_cast<std::size_t>(i)];
    ASSERT_EQ(d.x, x) << "dot " << i;
    ASSERT_EQ(d.y, y) << "dot " << i;
    ASSERT_EQ(d.colour, colour) << "dot " << i;
    ASSERT_EQ(d.width, 1) << "dot " << i;
  }
}

// The app's sequence has moved on exactly as far as `replay`.
void expectSameSequence(FrmBattle& b, rt::Random replay) {
  rt::Random game = b.app().random();
  EXPECT_EQ(game.next(), replay.next());
}

bool allWhiteStars(const FrmBattle& b) {
  if (b.dots().size() != 1000u) return false;
  for (int n = 0; n < 1000; ++n) {
    const rt::Dot& d = b.dots()[static_cast<std::size_t>(n)];
    if (d.x != b.StarX[n] || d.colour != kWhite) return false;
  }
  return true;
}

TEST_F(BattleTest, BeforeTheFirstEnterNothingOfHyperspaceIsDrawn) {
  game.waitUntil(1000);
  EXPECT_EQ(b.tmrHyper.Interval(), 0);
  EXPECT_EQ(b.HyperOn, 0);
  EXPECT_TRUE(allWhiteStars(b));
  EXPECT_EQ(b.DrawWidth, 3);
}

TEST_F(BattleTest, OnEachTickDrawsAThousandColouredDotsFromFiveThousandValues) {
  game.waitUntil(5);
  game.key(kEnter);
  EXPECT_EQ(b.HyperOn, 1);
  EXPECT_EQ(b.tmrHyper.Interval(), 10);
  rt::Random replay = b.app().random();
  game.waitUntil(15);
  expectDots(b, replay, true);
  expectSameSequence(b, replay);
  // The same, anchored at the fixed seed without the formulas above: the
  // first and the last dot.
  EXPECT_EQ(b.dots().front().x, 6516);
  EXPECT_EQ(b.dots().front().y, 2592);
  EXPECT_EQ(b.dots().front().colour, 12191478);
  EXPECT_EQ(b.dots().back().x, 7694);
  EXPECT_EQ(b.dots().back().y, 7266);
  EXPECT_EQ(b.dots().back().colour, 11362432);
  EXPECT_EQ(b.DrawWidth, 1);
  EXPECT_EQ(b.tmrStars.Interval(), 100) << "hyperspace leaves the star field running";

  game.waitUntil(25);
  expectDots(b, replay, true);  // a new set every tick
  expectSameSequence(b, replay);

  // The star field still ticks every 100 ms between the dots.
  const auto y0 = b.StarY;
  game.waitUntil(100);
  EXPECT_TRUE(allWhiteStars(b));
  EXPECT_NE(b.StarY, y0);
  EXPECT_EQ(b.DrawWidth, 3);
  game.waitUntil(105);
  EXPECT_EQ(b.DrawWidth, 1);
  EXPECT_FALSE(allWhiteStars(b));
}

TEST_F(BattleTest, OffAgainItDrawsWhiteDotsFromTwoThousandValuesAndHoldsTheStarsStill) {
  game.waitUntil(5);
  game.key(kEnter);
  game.waitUntil(107);
  game.key(kEnter);
  EXPECT_EQ(b.HyperOn, 0);
  EXPECT_EQ(b.tmrHyper.Interval(), 10);
  EXPECT_EQ(b.tmrStars.Interval(), 100);
  rt::Random replay = b.app().random();
  game.waitUntil(115);
  expectDots(b, replay, false);
  expectSameSequence(b, replay);
  EXPECT_EQ(b.tmrStars.Interval(), 0);
  EXPECT_EQ(b.DrawWidth, 1);

  const auto x0 = b.StarX;
  const auto y0 = b.StarY;
  game.waitUntil(2000);
  EXPECT_EQ(b.StarX, x0) << "hyperspace never touches the stars";
  EXPECT_EQ(b.StarY, y0);
  EXPECT_EQ(b.tmrHyper.Interval(), 10) << "its timer runs on";
  EXPECT_EQ(b.dots().front().colour, kWhite);
}

TEST_F(BattleTest, AfterHyperspaceAPauseAndResumeDoesNotBringTheStarsBack) {
  game.key(kEnter);
  game.key(kEnter);
  game.waitUntil(10);
  ASSERT_EQ(b.tmrStars.Interval(), 0);
  const auto y0 = b.StarY;
  game.key(kEscape);
  game.key(kEscape);
  EXPECT_EQ(b.tmrStars.Interval(), 100);
  game.waitUntil(20);
  EXPECT_EQ(b.tmrStars.Interval(), 0) << "the next hyperspace tick stops it again";
  game.waitUntil(1000);
  EXPECT_EQ(b.StarY, y0);
}

TEST_F(BattleTest, PauseAndResumeInHyperspaceRestartsTheStarsFromWhereTheyStopped) {
  game.key(kEnter);
  game.key(kEnter);  // after hyperspace: the stars stand still
  game.waitUntil(10);
  game.key(kEnter);  // on again: tmrStars is left at 0
  EXPECT_EQ(b.HyperOn, 1);
  const auto y0 = b.StarY;
  game.waitUntil(500);
  EXPECT_EQ(b.tmrStars.Interval(), 0);
  EXPECT_EQ(b.StarY, y0);

  game.key(kEscape);
  game.key(kEscape);  // resumed at 500
  game.waitUntil(600);
  EXPECT_EQ(b.tmrStars.Interval(), 100) << "nothing in hyperspace stops it";
  for (int n = 1; n <= 1000; ++n) {
    const int fall = n <= 700 ? 30 : n <= 950 ? 60 : 120;
    const int moved = y0[n - 1] + fall;
    ASSERT_EQ(b.StarY[n - 1], moved > 9000 ? moved - 9000 : moved) << "star " << n;
  }
  game.key(kEnter);  // off: the first hyperspace tick stops the field
  game.waitUntil(610);
  EXPECT_EQ(b.tmrStars.Interval(), 0);
}

TEST_F(BattleTest, EnterWhilePausedSwitchesHyperspaceOffButNotOn) {
  game.key(kEscape);
  game.key(kEnter);
  EXPECT_EQ(b.HyperOn, 0);
  EXPECT_EQ(b.tmrHyper.Interval(), 0);
  game.waitUntil(100);
  EXPECT_EQ(b.dots().size(), 1000u) << "the seeded field, still";

  game.key(kEscape);
  game.key(kEnter);
  game.key(kEscape);  // paused in hyperspace: the dots go on behind the frame
  rt::Random replay = b.app().random();
  game.waitUntil(110);
  expectDots(b, replay, true);
  game.key(kEnter);
  EXPECT_EQ(b.HyperOn, 0);
  game.waitUntil(120);
  expectDots(b, replay, false);
  EXPECT_TRUE(b.fraPause.Visible);
}

// The dots' places and colours are worked out by a cheaper route than the
// plain formulas (the scale taken once, no range check per dot); over any
// form size, the fast route's and the fallback's alike, the numbers are the
// plain formulas' to the bit, and so is how far the sequence moves.
TEST(HyperspaceFormulas, PlacesAndColoursAreThePlainFormulasOverAnySize) {
  struct Size {
    Single width, height;
  };
  const Size sizes[] = {
      {14399, 8099},        // the battle at 960 x 540
      {0, 0},       {-1, -7.5f},  // nothing to spread over; negative scales
      {2147483520, 3},      // the largest below 2^31 - 1 a float holds: the fast route
      {2147483648.0f, 3},   // 2^31: the plain route
      {-3e9f, 1e20f},       {INFINITY, NAN},
  };
  rt::App app(960, 540);
  rt::Form form(app, "frmDots");
  for (const Size& size : sizes) {
    form.Width = size.width;
    form.Height = size.height;
    const korvanth::PlaceRange range = korvanth::placeRange(form);
    rt::Random fast = app.random(), plain = fast;
    for (int i = 0; i < 2000; ++i) {
      const korvanth::Place p = korvanth::randomPlace(fast, range);
      const double width = std::floor(static_cast<double>(size.width) + 1.0);
      const double height = std::floor(static_cast<double>(size.height) + 1.0);
      const Integer x = rt::nearest(width * plain.Rnd());
      const Integer y = rt::nearest(height * plain.Rnd());
      ASSERT_EQ(p.x, x) << size.width << " x " << size.height << ", place " << i;
      ASSERT_EQ(p.y, y) << size.width << " x " << size.height << ", place " << i;
      const rt::Colour colour = korvanth::randomColour(fast);
      const Integer red = rt::nearest(255.0 * plain.Rnd() + 1.0);
      const Integer green = rt::nearest(255.0 * plain.Rnd() + 1.0);
      const Integer blue = rt::nearest(255.0 * plain.Rnd() + 1.0);
      ASSERT_EQ(colour, rt::RGB(red, green, blue)) << "colour " << i;
    }
    EXPECT_EQ(fast.next(), plain.next());
  }
}

}  // namespace
}  // namespace battletest
