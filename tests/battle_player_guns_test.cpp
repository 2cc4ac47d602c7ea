// The player's guns: a trigger pays a point of energy and puts a pair of
// shots on the corners of the ship's leading side; the flight tick moves
// every pair 200 twips, drops pairs whose first shot leaves the screen and
// marks the lowest enemy that wholly holds a shot as hit.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/support/battle_fixture.h"

namespace battletest {
namespace {

int pairsInFlight(const FrmBattle& b) {
  int n = 0;
  for (int i = 0; i < korvanth::kShotPairs; ++i) n += b.shpShot1[i].Visible ? 1 : 0;
  return n;
}

void expectAt(const rt::Shape& shot, Single left, Single top) {
  EXPECT_EQ(shot.Left, left) << shot.name() << "(" << shot.index() << ")";
  EXPECT_EQ(shot.Top, top) << shot.name() << "(" << shot.index() << ")";
}

// Puts pair i in flight at the given places.
void putPair(FrmBattle& b, int i, Single left1, Single top1, Single left2, Single top2) {
  b.shpShot1[i].Left = left1;
  b.shpShot1[i].Top = top1;
  b.shpShot2[i].Left = left2;
  b.shpShot2[i].Top = top2;
  b.shpShot1[i].Visible = true;
  b.shpShot2[i].Visible = true;
}

TEST_F(BattleTest, OnePointOfEnergyFiresOncePutsThePairOnTheNoseAndTheNextTriggerDoesNothing) {
  game.run([&] { b.Energy = 1; });
  game.key(kSpace);
  game.waitUntil(9);
  EXPECT_FALSE(b.shpShot1[0].Visible);
  game.waitUntil(10);
  EXPECT_EQ(b.Energy, 0);
  EXPECT_EQ(b.shpEnergyBar.Width, 0);
  EXPECT_EQ(b.tmrShot.Interval(), 0);
  EXPECT_EQ(b.tmrFire.Interval(), 10);
  EXPECT_EQ(b.ShotHeading, 1);
  EXPECT_EQ(b.ShotSlot, 0);
  ASSERT_TRUE(b.shpShot1[0].Visible);
  ASSERT_TRUE(b.shpShot2[0].Visible);
  // Level with the ship's top edge, at its left edge and W - w2 right of it.
  expectAt(b.shpShot1[0], 3840, 5040);
  expectAt(b.shpShot2[0], 3840 + 375 - 75, 5040);

  game.key(kSpace);
  game.waitUntil(20);
  EXPECT_EQ(b.Energy, 0) << "energy never goes below 0";
  EXPECT_EQ(b.tmrShot.Interval(), 0);
  EXPECT_EQ(b.ShotSlot, 0);
  expectAt(b.shpShot1[0], 3840, 4840);  // flown one step, not put back on the ship
  EXPECT_EQ(pairsInFlight(b), 1);
}

TEST_F(BattleTest, ABusyPairCostsEnergyRedrawsStartsTheFlightButShowsNoNewPair) {
  game.run([&] { putPair(b, 0, 9000, 3000, 9300, 3000); });
  game.key(kSpace);
  game.waitUntil(10);
  EXPECT_EQ(b.ShotSlot, 1);
  EXPECT_EQ(b.Energy, 999);
  EXPECT_EQ(b.shpEnergyBar.Width, 2412.585f);
  EXPECT_EQ(b.tmrFire.Interval(), 10);
  EXPECT_EQ(pairsInFlight(b), 1);
  EXPECT_FALSE(b.shpShot1[1].Visible);
  expectAt(b.shpShot1[1], 3840, 5040);  // placed on the ship all the same
  expectAt(b.shpShot2[1], 4140, 5040);

  game.key(kSpace);  // the following trigger finds pair 1 free
  game.waitUntil(20);
  EXPECT_EQ(b.ShotSlot, 1);
  EXPECT_TRUE(b.shpShot1[1].Visible);
  EXPECT_EQ(b.Energy, 998);
}

// A trigger takes the slot after the last pair fired, wrapping after pair
// 99, and puts that slot's pair on the ship whatever it was doing: a pair
// still in flight there jumps back and flies on from the ship; a free one
// waits there hidden while the slot before is busy.
struct NextSlotCase {
  const char* name;
  Integer lastSlot;
  struct Pair {
    Integer slot;
    Single left, top;  // the first shot's; the second is 300 twips right of it
  };
  std::vector<Pair> inFlight;  // before the trigger
  Integer slot;
  bool shown;
};

TEST(PlayerGuns, TheTriggerTakesTheNextSlotAndPutsItsPairOnTheShip) {
  const NextSlotCase cases[] = {
      {"the next pair still in flight", 0, {{0, 9000, 3000}, {1, 11000, 7000}}, 1, true},
      {"after pair 99, slot 0", 99, {{99, 9000, 3000}}, 0, false},
  };
  for (const NextSlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    Battle game;
    FrmBattle& b = game.b;
    game.run([&] {
      b.ShotSlot = c.lastSlot;
      for (const NextSlotCase::Pair& p : c.inFlight) putPair(b, p.slot, p.left, p.top, p.left + 300, p.top);
    });
    game.key(kSpace);
    game.waitUntil(10);
    EXPECT_EQ(b.ShotSlot, c.slot);
    EXPECT_EQ(b.shpShot1[c.slot].Visible, c.shown);
    expectAt(b.shpShot1[c.slot], 3840, 5040);
    expectAt(b.shpShot2[c.slot], 4140, 5040);
    EXPECT_EQ(b.Energy, 999);
  }
}

TEST_F(BattleTest, APairThatLeftTheScreenIsFiredAgainFromTheSameSlot) {
  game.run([&] { b.imgShip.Left = 7440; });  // clear of every enemy's column
  game.key(kSpace);
  game.waitUntil(10);
  ASSERT_TRUE(b.shpShot1[0].Visible);
  game.waitUntil(270);  // from Top 5040 the 26th step reaches -160
  EXPECT_EQ(b.shpShot1[0].Top, -160);
  EXPECT_FALSE(b.shpShot1[0].Visible);
  EXPECT_FALSE(b.shpShot2[0].Visible);
  game.key(kSpace);
  game.waitUntil(280);
  EXPECT_EQ(b.ShotSlot, 0);
  EXPECT_TRUE(b.shpShot1[0].Visible);
  expectAt(b.shpShot1[0], 7440, 5040);
}

// The ship's heading is found by its picture; each pair lies inside the
// ship's box, flush with the two corners of its leading side.
struct Heading {
  const char* picture;  // the heading picture given to the ship
  Single width, height;  // the ship's box with that picture
  Integer heading;
  Single left1, top1, left2, top2;  // the pair, with the ship at 6000, 4000
  Single dx, dy;                    // flight per tick
};

std::ostream& operator<<(std::ostream& o, const Heading& h) { return o << h.picture; }

class PairPlacement : public BattleTest, public ::testing::WithParamInterface<Heading> {};

TEST_P(PairPlacement, ThePairLeavesFromTheCornersOfTheLeadingSide) {
  const Heading h = GetParam();
  game.run([&] {
    const rt::Picture& source = *static_cast<rt::Picture*>(b.find(h.picture));
    b.imgShip.picture = source.picture;
    b.imgShip.Left = 6000;
    b.imgShip.Top = 4000;
    b.imgShip.Width = h.width;
    b.imgShip.Height = h.height;
  });
  game.key(kSpace);
  game.waitUntil(10);
  EXPECT_EQ(b.ShotHeading, h.heading);
  expectAt(b.shpShot1[0], h.left1, h.top1);
  expectAt(b.shpShot2[0], h.left2, h.top2);
  EXPECT_TRUE(b.shpShot1[0].Visible);
  game.waitUntil(20);
  expectAt(b.shpShot1[0], h.left1 + h.dx, h.top1 + h.dy);
  expectAt(b.shpShot2[0], h.left2 + h.dx, h.top2 + h.dy);
}

INSTANTIATE_TEST_SUITE_P(
    Battle, PairPlacement,
    ::testing::Values(Heading{"imgUp", 375, 450, 1, 6000, 4000, 6300, 4000, 0, -200},
                      Heading{"imgDown", 375, 450, 2, 6000, 4375, 6300, 4375, 0, 200},
                      Heading{"imgRight", 450, 375, 3, 6375, 4000, 6375, 4300, 200, 0},
                      Heading{"imgLeft", 450, 375, 4, 6000, 4000, 6000, 4300, -200, 0},
                      // No heading picture: nothing placed, the pair shows where it
                      // was last hidden and the heading keeps its value (0: no flight).
                      Heading{"imgBlast", 705, 765, 0, 3840, 4800, 4140, 4800, 0, 0}));

TEST_F(BattleTest, ATurnOfTheShipTurnsEveryPairInFlight) {
  game.run([&] { b.imgShip.Left = 7440; });
  game.key(kSpace);
  game.waitUntil(20);
  expectAt(b.shpShot1[0], 7440, 4840);
  game.run([&] {
    b.imgShip.picture = b.imgRight.picture;
    b.imgShip.Width = 450;
    b.imgShip.Height = 375;
  });
  game.key(kSpace);
  game.waitUntil(30);  // the flight tick runs first, then the trigger turns the heading
  EXPECT_EQ(b.ShotHeading, 3);
  expectAt(b.shpShot1[0], 7440, 4640);
  game.waitUntil(40);
  expectAt(b.shpShot1[0], 7640, 4640);
}

// ---- The flight tick on pairs set in place; the battle is paused so that
// the enemies stand still, and ShotHeading 0 keeps the pairs where they are.

class StillShots : public BattleTest {
 protected:
  void SetUp() override {
    game.key(kEscape);
    game.run([&] { b.tmrFire.setInterval(10); });
  }
  // One flight tick with pair 4's first shot at (left, top) and its second
  // shot somewhere harmless on the screen.
  void flyFirstShotAt(Single left, Single top) {
    game.run([&] { putPair(b, 4, left, top, 11000, 8000); });
    game.wait(10);
  }
};

TEST_F(StillShots, WithoutAHeadingNothingMoves) {
  game.run([&] { putPair(b, 3, 7000, 3000, 7300, 3000); });
  game.wait(50);
  expectAt(b.shpShot1[3], 7000, 3000);
  expectAt(b.shpShot2[3], 7300, 3000);
  EXPECT_TRUE(b.shpShot1[3].Visible);
}

struct Inside {
  Single left, top;
  bool hit;
};

std::ostream& operator<<(std::ostream& o, const Inside& p) { return o << "shot at " << p.left << ", " << p.top; }

class ShotInsideEnemy : public StillShots, public ::testing::WithParamInterface<Inside> {};

// Enemy 3 stands at 1920, 1260 and is 435 x 480: its box ends at 2355, 1740.
// A 75 twip shot is inside only when strictly inside on all four sides.
TEST_P(ShotInsideEnemy, OnlyAShotWhollyAndStrictlyInsideHits) {
  const Inside p = GetParam();
  flyFirstShotAt(p.left, p.top);
  EXPECT_EQ(b.FoeHit[3], p.hit ? -1 : 0);
  EXPECT_EQ(b.tmrFoeHit[3].Interval(), p.hit ? 10 : 0);
  EXPECT_EQ(b.shpShot1[4].Visible, !p.hit) << "a hit hides the pair";
  EXPECT_EQ(b.shpShot2[4].Visible, !p.hit);
  EXPECT_EQ(b.FoeShield[3], 3) << "the flight tick only marks the hit";
}

INSTANTIATE_TEST_SUITE_P(Battle, ShotInsideEnemy,
                         ::testing::Values(Inside{1921, 1261, true},   //
                                           Inside{1920, 1300, false},  // left edges equal
                                           Inside{2280, 1300, false},  // right edges equal
                                           Inside{2279, 1300, true},   //
                                           Inside{2000, 1260, false},  // top edges equal
                                           Inside{2000, 1665, false},  // bottom edges equal
                                           Inside{2279.5f, 1664.5f, true}));

TEST_F(StillShots, TheSumsAreTakenInSinglePrecision) {
  // Enemy 0 moved to 1775, 4000: its right edge at 2075. A shot at
  // 2000 - 2^-13 ends at 2075 - 2^-13, which single precision rounds to 2075:
  // not inside. At 2000 - 2^-11 the end stays below 2075: inside.
  game.run([&] {
    b.imgEnemy[0].Left = 1775;
    b.imgEnemy[0].Top = 4000;
  });
  flyFirstShotAt(2000.0f - 1.0f / 8192, 4010);
  EXPECT_EQ(b.FoeHit[0], 0);
  flyFirstShotAt(2000.0f - 1.0f / 2048, 4010);
  EXPECT_EQ(b.FoeHit[0], -1);
}

TEST_F(StillShots, HiddenEnemiesAreNeverHit) {
  game.run([&] { b.imgEnemy[3].Visible = false; });
  flyFirstShotAt(2000, 1300);
  EXPECT_EQ(b.FoeHit[3], 0);
  EXPECT_EQ(b.tmrFoeHit[3].Interval(), 0);
  EXPECT_TRUE(b.shpShot1[4].Visible);
}

TEST_F(StillShots, AShotInsideTwoEnemiesMarksOnlyTheLowerIndex) {
  game.run([&] {
    b.imgEnemy[5].Left = 1920;  // over enemy 3
    b.imgEnemy[5].Top = 1260;
  });
  flyFirstShotAt(2000, 1300);
  EXPECT_EQ(b.FoeHit[3], -1);
  EXPECT_EQ(b.FoeHit[5], 0);
  EXPECT_EQ(b.tmrFoeHit[5].Interval(), 0);
}

TEST_F(StillShots, APairHitsOnlyTheLowestEnemyHoldingEitherShot) {
  // First shot inside enemy 7, second inside enemy 2.
  game.run([&] { putPair(b, 6, 4700, 1300, 1400, 1300); });
  game.wait(10);
  EXPECT_EQ(b.FoeHit[2], -1);
  EXPECT_EQ(b.FoeHit[7], 0);
  EXPECT_EQ(b.tmrFoeHit[7].Interval(), 0);
  EXPECT_FALSE(b.shpShot1[6].Visible);
}

struct Edge {
  Single left1, top1, left2, top2;
  bool stays;
};

std::ostream& operator<<(std::ostream& o, const Edge& e) {
  return o << "shots at " << e.left1 << ", " << e.top1 << " and " << e.left2 << ", " << e.top2;
}

class ShotAtTheEdge : public StillShots, public ::testing::WithParamInterface<Edge> {};

// The screen is 12000 x 9000 twips; only the first shot is tested.
TEST_P(ShotAtTheEdge, APairLeavesOnlyWhenItsFirstShotIsStrictlyPastAnEdge) {
  const Edge e = GetParam();
  game.run([&] { putPair(b, 8, e.left1, e.top1, e.left2, e.top2); });
  game.wait(10);
  EXPECT_EQ(b.shpShot1[8].Visible, e.stays);
  EXPECT_EQ(b.shpShot2[8].Visible, e.stays);
}

INSTANTIATE_TEST_SUITE_P(Battle, ShotAtTheEdge,
                         ::testing::Values(Edge{0, 5000, 300, 5000, true},           //
                                           Edge{12000, 5000, 12300, 5000, true},     //
                                           Edge{8000, 0, 8300, 0, true},             //
                                           Edge{8000, 9000, 8300, 9000, true},       //
                                           Edge{-0.5f, 5000, 300, 5000, false},      //
                                           Edge{12000.5f, 5000, 300, 5000, false},   //
                                           Edge{8000, -0.5f, 8300, 5000, false},     //
                                           Edge{8000, 9000.5f, 8300, 5000, false},   //
                                           Edge{8000, 100, -500, -500, true},        // second already off
                                           Edge{-200, 100, 8000, 100, false}));      // first off

}  // namespace
}  // namespace battletest
