// The pilot's keys and the pause: arrows move the ship group 200 twips while
// its edge test holds, Space arms the gun, Enter switches hyperspace, Escape
// pauses; "Abort Mission" is the one way out.
#include <gtest/gtest.h>

#include <ostream>

#include "runtime/forms/display.h"
#include "tests/support/battle_fixture.h"

namespace battletest {
namespace {

struct Edge {
  Integer key;
  int moves;         // steps taken before the edge test fails
  Single left, top;  // where the ship ends
};

std::ostream& operator<<(std::ostream& o, const Edge& e) { return o << "key " << e.key; }

class HeldArrow : public BattleTest, public ::testing::WithParamInterface<Edge> {};

// Held from the start position (3840, 5040) on a 12000 x 9000 twip screen:
// the last step is taken while the test still holds, so the ship may end up
// to 200 twips past the edge; further presses do nothing.
TEST_P(HeldArrow, StopsAtItsEdgeAfterTheLastAllowedStep) {
  const Edge e = GetParam();
  Single previous = e.key == kUp || e.key == kDown ? b.imgShip.Top : b.imgShip.Left;
  int moves = 0;
  for (int press = 0; press < 60; ++press) {
    game.key(e.key);
    const Single now = e.key == kUp || e.key == kDown ? b.imgShip.Top : b.imgShip.Left;
    if (now != previous) ++moves;
    previous = now;
  }
  EXPECT_EQ(moves, e.moves);
  EXPECT_EQ(b.imgShip.Left, e.left);
  EXPECT_EQ(b.imgShip.Top, e.top);
}

INSTANTIATE_TEST_SUITE_P(Battle, HeldArrow,
                         ::testing::Values(Edge{kUp, 26, 3840, -160},     // last step from Top 40
                                           Edge{kLeft, 20, -160, 5040},   // last step from Left 40
                                           Edge{kRight, 39, 11640, 5040}, // right edge at 12015
                                           Edge{kDown, 18, 3840, 8640})); // bottom edge at 9090

struct Flush {
  Integer key;
  Single left, top;  // the ship's place before the press
  bool moves;
};

std::ostream& operator<<(std::ostream& o, const Flush& f) {
  return o << "key " << f.key << " at " << f.left << ", " << f.top;
}

class ArrowAtTheEdge : public BattleTest, public ::testing::WithParamInterface<Flush> {};

// The tests are strict: a ship flush with an edge does not move past it.
TEST_P(ArrowAtTheEdge, AShipFlushWithAnEdgeStays) {
  const Flush f = GetParam();
  game.run([&] {
    b.imgShip.Left = f.left;
    b.imgShip.Top = f.top;
  });
  game.key(f.key);
  const bool moved = b.imgShip.Left != f.left || b.imgShip.Top != f.top;
  EXPECT_EQ(moved, f.moves);
}

// 12000 x 9000 twips; the ship is 375 x 450.
INSTANTIATE_TEST_SUITE_P(Battle, ArrowAtTheEdge,
                         ::testing::Values(Flush{kUp, 3840, 0, false}, Flush{kUp, 3840, 0.5f, true},
                                           Flush{kLeft, 0, 5040, false}, Flush{kLeft, 0.5f, 5040, true},
                                           Flush{kDown, 3840, 8550, false}, Flush{kDown, 3840, 8549.5f, true},
                                           Flush{kRight, 11625, 5040, false}, Flush{kRight, 11624.5f, 5040, true}));

TEST_F(BattleTest, TheShipGroupMovesAsOneHiddenMembersIncluded) {
  ASSERT_FALSE(b.shpShield.Visible);
  ASSERT_FALSE(b.imgBlast.Visible);
  ASSERT_FALSE(b.imgExplode.Visible);
  game.key(kUp, 3);
  game.key(kRight, 2);
  game.key(kDown);
  game.key(kLeft, 5);
  // Net: up 400, left 600.
  EXPECT_EQ(b.imgShip.Left, 3840 - 600);
  EXPECT_EQ(b.imgShip.Top, 5040 - 400);
  EXPECT_EQ(b.shpShield.Left, 3780 - 600);
  EXPECT_EQ(b.shpShield.Top, 4980 - 400);
  EXPECT_EQ(b.imgBlast.Left, 5940 - 600);
  EXPECT_EQ(b.imgBlast.Top, 2760 - 400);
  EXPECT_EQ(b.imgExplode.Left, 6360 - 600);
  EXPECT_EQ(b.imgExplode.Top, 5460 - 400);
  EXPECT_EQ(b.imgShip.picture, b.imgUp.picture) << "keys never turn the ship";
}

TEST_F(BattleTest, TheGroupMovesOnAfterTheShipIsGone) {
  game.run([&] { b.imgShip.Visible = false; });
  game.key(kLeft, 2);
  EXPECT_EQ(b.imgShip.Left, 3440);
  EXPECT_EQ(b.shpShield.Left, 3380);
  EXPECT_EQ(b.imgExplode.Left, 5960);
}

TEST_F(BattleTest, WhilePausedArrowsAndSpaceDoNothingNotEvenAtTheEdges) {
  game.key(kUp, 26);  // at the top edge
  game.key(kEscape);
  ASSERT_TRUE(b.fraPause.Visible);
  for (Integer k : {kUp, kDown, kLeft, kRight, kSpace}) game.key(k);
  EXPECT_EQ(b.imgShip.Left, 3840);
  EXPECT_EQ(b.imgShip.Top, -160);
  EXPECT_EQ(b.shpShield.Top, 4980 - 5200);
  EXPECT_EQ(b.tmrShot.Interval(), 0);
  game.wait(50);
  EXPECT_EQ(b.Energy, 1000) << "no trigger while paused";
}

TEST_F(BattleTest, OtherKeysDoNothing) {
  for (Integer k : {Integer{65}, Integer{48}, Integer{112}, Integer{9}, Integer{16}}) game.key(k);
  EXPECT_EQ(b.imgShip.Left, 3840);
  EXPECT_EQ(b.imgShip.Top, 5040);
  EXPECT_EQ(b.tmrShot.Interval(), 0);
  EXPECT_EQ(b.HyperOn, 0);
  EXPECT_FALSE(b.fraPause.Visible);
}

TEST_F(BattleTest, SpaceArmsTheGunForOneTrigger) {
  game.key(kSpace);
  EXPECT_EQ(b.tmrShot.Interval(), 10);
  game.wait(10);
  EXPECT_EQ(b.tmrShot.Interval(), 0);
  EXPECT_EQ(b.Energy, 999);
}

TEST_F(BattleTest, WhilePausedEnterOnlySwitchesHyperspaceOff) {
  game.key(kEscape);
  ASSERT_TRUE(b.fraPause.Visible);
  game.key(kEnter);
  EXPECT_EQ(b.HyperOn, 0) << "Enter does not switch hyperspace on while paused";
  EXPECT_EQ(b.tmrHyper.Interval(), 0);

  game.key(kEscape);
  ASSERT_FALSE(b.fraPause.Visible);
  game.key(kEnter);
  EXPECT_EQ(b.HyperOn, 1);
  EXPECT_EQ(b.tmrHyper.Interval(), 10);
  game.key(kEscape);
  ASSERT_TRUE(b.fraPause.Visible);
  ASSERT_EQ(b.tmrEnemy.Interval(), 0) << "the formation stands still: paused";
  game.key(kEnter);
  EXPECT_EQ(b.HyperOn, 0) << "but switches it off";
  EXPECT_EQ(b.tmrHyper.Interval(), 10) << "its timer runs on";
  EXPECT_TRUE(b.fraPause.Visible) << "and the game stays paused";
}

TEST_F(BattleTest, EscapePausesOnlyStarsAndFormationsAndResumesThemAtOneHundred) {
  game.waitUntil(30);
  game.key(kEscape);
  EXPECT_TRUE(b.fraPause.Visible);
  EXPECT_EQ(b.tmrStars.Interval(), 0);
  EXPECT_EQ(b.tmrEnemy.Interval(), 0);
  EXPECT_EQ(b.tmrAlly.Interval(), 0);
  EXPECT_EQ(b.tmrFoeShot[0].Interval(), 10) << "shots in flight fly on";
  EXPECT_EQ(b.tmrEngyReGen.Interval(), 500);
  EXPECT_EQ(b.tmrShldReGen.Interval(), 2000);
  EXPECT_TRUE(b.cmdExit.Visible) << "the button keeps its own visibility";

  game.key(kEscape);
  EXPECT_FALSE(b.fraPause.Visible);
  EXPECT_EQ(b.tmrStars.Interval(), 100);
  EXPECT_EQ(b.tmrEnemy.Interval(), 100);
  EXPECT_EQ(b.tmrAlly.Interval(), 100);
}

TEST_F(BattleTest, ResumingRestartsTheStarsEvenWhenHyperspaceHadStoppedThem) {
  game.key(kEnter);
  game.key(kEnter);  // hyperspace left: its next tick stops the star field
  game.wait(10);
  ASSERT_EQ(b.tmrStars.Interval(), 0);
  game.key(kEscape);
  game.key(kEscape);
  EXPECT_EQ(b.tmrStars.Interval(), 100);
  EXPECT_EQ(b.tmrEnemy.Interval(), 100);
  EXPECT_EQ(b.tmrAlly.Interval(), 100);
  game.wait(10);
  EXPECT_EQ(b.tmrStars.Interval(), 0) << "the next hyperspace tick stops it again";
}

TEST_F(BattleTest, SpaceAfterTheShipIsGoneArmsATriggerThatOnlyDisarms) {
  game.run([&] { b.imgShip.Visible = false; });
  game.key(kSpace);
  EXPECT_EQ(b.tmrShot.Interval(), 10);
  game.wait(10);
  EXPECT_EQ(b.tmrShot.Interval(), 0);
  EXPECT_EQ(b.Energy, 1000);
  EXPECT_EQ(b.ShotSlot, 0);
  EXPECT_EQ(b.ShotHeading, 0);
  EXPECT_FALSE(b.shpShot1[0].Visible);
  EXPECT_EQ(b.tmrFire.Interval(), 0);
}

TEST_F(BattleTest, AbortMissionCanBeClickedOnlyWhilePaused) {
  game.s.click("cmdExit");
  EXPECT_FALSE(game.s.ended()) << "the button is hidden with its frame";
  const auto y0 = b.StarY;
  game.waitUntil(100);
  EXPECT_NE(b.StarY, y0) << "the battle runs on";
}

TEST_F(BattleTest, AbortMissionEndsTheProgramAtOnceWithShotsAndAnimationsUnderWay) {
  game.key(kSpace);
  game.run([&] { b.tmrExplode.setInterval(10); });
  game.wait(30);
  game.key(kEscape);
  game.s.click("cmdExit");
  EXPECT_TRUE(game.s.ended());
  EXPECT_TRUE(game.s.finished());
  EXPECT_TRUE(game.s.app().ended());
}

// A click lands on the logical pixel the screen shows under it at every
// scale: on a 1366 x 768 screen (960 x 540 at 1.42) and a 1440 x 900 one
// (864 x 540 at 1.67), the screen pixels just inside each edge of the
// paused "Abort Mission" reach it, those just outside do not. (A screen
// pixel shows the logical pixel its centre lies on.)
TEST(AbortMissionOnScreen, ClickedUpToItsEdgesAtScalesNotWhole) {
  struct Case {
    int p, q;
    int left, right, top, bottom;  // the screen pixels just inside the button's edges
  };
  const Case cases[] = {
      // Logical 424..536 x 208..228 (the button 423.5..536.5 x 207.5..228.5).
      {1366, 768, 603, 763, 296, 325},
      // Logical 376..488 x 208..228.
      {1440, 900, 627, 814, 347, 381},
  };
  for (const Case& c : cases) {
    const rt::DisplayLayout layout = rt::layoutForScreen(c.p, c.q);
    Battle game(layout.width, layout.height);
    game.key(kEscape);
    const auto target = [&](int x, int y) -> std::string {
      const auto at = rt::logicalPixelAt(layout, c.p, c.q, c.p, c.q, x, y);
      if (!at) return "the border";
      return game.b.clickTargetAt(static_cast<Single>(at->first * 15), static_cast<Single>(at->second * 15));
    };
    const int midX = (c.left + c.right) / 2, midY = (c.top + c.bottom) / 2;
    const std::string where = std::to_string(c.p) + "x" + std::to_string(c.q);
    EXPECT_EQ(target(c.left, midY), "cmdExit") << where;
    EXPECT_EQ(target(c.right, midY), "cmdExit") << where;
    EXPECT_EQ(target(midX, c.top), "cmdExit") << where;
    EXPECT_EQ(target(midX, c.bottom), "cmdExit") << where;
    EXPECT_NE(target(c.left - 1, midY), "cmdExit") << where;
    EXPECT_NE(target(c.right + 1, midY), "cmdExit") << where;
    EXPECT_NE(target(midX, c.top - 1), "cmdExit") << where;
    EXPECT_NE(target(midX, c.bottom + 1), "cmdExit") << where;
  }
}

}  // namespace
}  // namespace battletest
