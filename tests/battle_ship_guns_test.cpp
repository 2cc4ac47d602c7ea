// The enemies' and allies' guns: one shot each, fired from the ship's centre,
// moved 200 twips a tick (enemies down, allies up), dropped past an edge with
// the gun stopped until the formation restarts it, and handed to hit
// resolution when it lies inside the player's ship, an ally or an enemy.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/battle_fixture.h"

namespace battletest {
namespace {

// Where each enemy's first shot appears: its top-left corner on the centre of
// the enemy's picture, from the battle layout.
struct Muzzle {
  Single left, top;
};
constexpr Muzzle kFirstShot[korvanth::kEnemies] = {
    {180 + 150, 1260 + 202.5f},   {780 + 157.5f, 1260 + 210},   {1320 + 165, 1260 + 225},
    {1920 + 217.5f, 1260 + 240},  {2460 + 217.5f, 1260 + 240},  {3240 + 217.5f, 1260 + 262.5f},
    {3960 + 232.5f, 1260 + 270},  {4560 + 262.5f, 1200 + 292.5f}, {5220 + 270, 1260 + 262.5f},
    {5940 + 262.5f, 1140 + 360},  {6660 + 307.5f, 1140 + 345},  {3120 + 322.5f, 60 + 450},
};

TEST_F(BattleTest, EveryEnemyFiresAtTheFirstTickOfItsGunFromItsCentre) {
  game.waitUntil(9);
  for (int k = 0; k < korvanth::kEnemies; ++k) EXPECT_FALSE(b.shpFoeShot[k].Visible) << k;
  game.waitUntil(10);
  for (int k = 0; k < korvanth::kEnemies; ++k) {
    EXPECT_TRUE(b.shpFoeShot[k].Visible) << k;
    EXPECT_EQ(b.FoeShotState[k], 1) << k;
    EXPECT_EQ(b.shpFoeShot[k].Left, kFirstShot[k].left) << k;
    EXPECT_EQ(b.shpFoeShot[k].Top, kFirstShot[k].top) << k;
  }
  game.waitUntil(20);
  EXPECT_EQ(b.shpFoeShot[0].Top, kFirstShot[0].top + 200);
  EXPECT_EQ(b.shpFoeShot[0].Left, kFirstShot[0].left);
}

struct Leaving {
  Single left, top;  // before the tick
  bool stays;
};

std::ostream& operator<<(std::ostream& o, const Leaving& p) { return o << "shot at " << p.left << ", " << p.top; }

class EnemyShotAtTheEdge : public BattleTest, public ::testing::WithParamInterface<Leaving> {};

// The screen is 12000 x 9000 twips; the shot moves 200 down before the test.
TEST_P(EnemyShotAtTheEdge, LeavesOnlyStrictlyPastAnEdgeAndThenItsGunStops) {
  const Leaving p = GetParam();
  game.holdFormations();
  game.run([&] {
    b.shpFoeShot[0].Left = p.left;
    b.shpFoeShot[0].Top = p.top;
    b.shpFoeShot[0].Visible = true;
    b.FoeShotState[0] = 1;
    b.tmrFoeShot[0].setInterval(10);
  });
  game.wait(10);
  EXPECT_EQ(b.shpFoeShot[0].Top, p.top + 200);
  EXPECT_EQ(b.shpFoeShot[0].Visible, p.stays);
  EXPECT_EQ(b.FoeShotState[0], p.stays ? 1 : 0);
  EXPECT_EQ(b.tmrFoeShot[0].Interval(), p.stays ? 10 : 0);
  if (!p.stays) {
    game.wait(500);
    EXPECT_FALSE(b.shpFoeShot[0].Visible) << "no new shot before the formation restarts the gun";
  }
}

INSTANTIATE_TEST_SUITE_P(Battle, EnemyShotAtTheEdge,
                         ::testing::Values(Leaving{330, 8800, true},       // exactly at the bottom edge
                                           Leaving{330, 8800.5f, false},   //
                                           Leaving{0, 5000, true},         //
                                           Leaving{-0.5f, 5000, false},    //
                                           Leaving{12000, 5000, true},     //
                                           Leaving{12000.5f, 5000, false}, //
                                           Leaving{330, -200, true},       // at the top edge
                                           Leaving{330, -201, false}));

TEST_F(BattleTest, AnEnemyShotOnTheBottomEdgeStaysOneTickAndLeavesAtTheNext) {
  game.holdFormations();
  game.run([&] {
    b.shpFoeShot[0].Left = 330;
    b.shpFoeShot[0].Top = 8800;
    b.shpFoeShot[0].Visible = true;
    b.FoeShotState[0] = 1;
    b.tmrFoeShot[0].setInterval(10);
  });
  game.wait(10);
  EXPECT_EQ(b.shpFoeShot[0].Top, 9000) << "its top on the screen's height";
  EXPECT_TRUE(b.shpFoeShot[0].Visible);
  EXPECT_EQ(b.FoeShotState[0], 1);
  game.wait(10);
  EXPECT_EQ(b.shpFoeShot[0].Top, 9200);
  EXPECT_FALSE(b.shpFoeShot[0].Visible);
  EXPECT_EQ(b.FoeShotState[0], 0);
  EXPECT_EQ(b.tmrFoeShot[0].Interval(), 0);
}

TEST_F(BattleTest, AShotThatHitsTheShipFliesOnHiddenAndTheEnemyWaitsForItToLeave) {
  game.key(kRight, 4);  // the ship at 4640: under enemy 7's shots only
  // Enemy 7's shot appears at 10 at Top 1492.5 and is inside the ship after
  // its 18th step (Top 5092.5), at 190.
  game.waitUntil(180);
  EXPECT_TRUE(b.shpFoeShot[7].Visible);
  game.waitUntil(190);
  EXPECT_FALSE(b.shpFoeShot[7].Visible);
  EXPECT_EQ(b.FoeShotState[7], 1);
  EXPECT_EQ(b.tmrFoeShot[7].Interval(), 10);
  EXPECT_EQ(b.tmrHit.Interval(), 10);
  game.waitUntil(200);
  EXPECT_EQ(b.Shield, 2);
  game.waitUntil(300);
  EXPECT_FALSE(b.shpFoeShot[7].Visible);
  EXPECT_EQ(b.shpFoeShot[7].Top, 1492.5f + 200 * 29) << "still travelling";
  EXPECT_EQ(b.FoeShotState[7], 1);
  EXPECT_EQ(b.Shield, 2) << "the hidden shot hits nothing more";
  game.waitUntil(390);  // its 38th step takes it past the bottom edge
  EXPECT_EQ(b.FoeShotState[7], 0);
  EXPECT_EQ(b.tmrFoeShot[7].Interval(), 0);
  game.waitUntil(400);
  EXPECT_EQ(b.tmrFoeShot[7].Interval(), 10) << "restarted by the formation";
  EXPECT_FALSE(b.shpFoeShot[7].Visible);
  game.waitUntil(410);
  EXPECT_TRUE(b.shpFoeShot[7].Visible);
  EXPECT_EQ(b.shpFoeShot[7].Left, 4822.5f);
  EXPECT_EQ(b.shpFoeShot[7].Top, 1600 + 292.5f) << "from where the enemy has moved to";
}

TEST_F(BattleTest, AfterTheShipIsGoneEnemyShotsPassThroughWhereItWas) {
  game.key(kRight, 4);
  game.run([&] { b.imgShip.Visible = false; });
  game.waitUntil(200);
  EXPECT_TRUE(b.shpFoeShot[7].Visible);
  EXPECT_EQ(b.shpFoeShot[7].Top, 1492.5f + 200 * 19);
  EXPECT_EQ(b.tmrHit.Interval(), 0);
  EXPECT_EQ(b.Shield, 3);
}

TEST_F(BattleTest, AnEnemyWhoseShotHitsAnAllyFiresAgainAtItsNextTick) {
  game.key(kEscape);  // the formations stand still; the guns run on
  game.run([&] { b.imgAlly[2].Visible = true; });
  // Enemy 2's shot (1485, 1485) is inside ally 2 (1320, 5400; 330 x 450)
  // after its 20th step, at 210.
  game.waitUntil(200);
  EXPECT_TRUE(b.shpFoeShot[2].Visible);
  game.waitUntil(210);
  EXPECT_FALSE(b.shpFoeShot[2].Visible);
  EXPECT_EQ(b.FoeShotState[2], 0);
  EXPECT_EQ(b.AllyHit[2], -1);
  EXPECT_EQ(b.AllyBlastFrame[2], 0);
  EXPECT_EQ(b.tmrAllyHit[2].Interval(), 10);
  EXPECT_EQ(b.tmrFoeShot[2].Interval(), 10);
  game.waitUntil(220);
  EXPECT_EQ(b.AllyShield[2], 2);
  EXPECT_TRUE(b.shpFoeShot[2].Visible) << "a new shot at once";
  EXPECT_EQ(b.shpFoeShot[2].Top, 1485);
  EXPECT_EQ(b.FoeShotState[2], 1);
  // Hidden allies are never hit: enemy 1's shot passes ally 1's place.
  EXPECT_EQ(b.AllyHit[1], 0);
  EXPECT_EQ(b.AllyShield[1], 3);
}

TEST_F(BattleTest, TheShipIsTestedBeforeTheAlliesAndTheLowerAllyBeforeTheHigher) {
  game.holdFormations();
  game.run([&] {
    for (int a : {1, 4}) {  // both over the player's ship
      b.imgAlly[a].Visible = true;
      b.imgAlly[a].Left = 3850;
      b.imgAlly[a].Top = 5045;
    }
    b.shpFoeShot[0].Left = 3900;
    b.shpFoeShot[0].Top = 4900;
    b.shpFoeShot[0].Visible = true;
    b.FoeShotState[0] = 1;
    b.tmrFoeShot[0].setInterval(10);
    b.shpFoeShot[1].Left = 3900;
    b.shpFoeShot[1].Top = 4900;
    b.shpFoeShot[1].Visible = true;
    b.FoeShotState[1] = 1;
  });
  game.wait(10);
  EXPECT_EQ(b.tmrHit.Interval(), 10) << "the ship takes the shot";
  EXPECT_EQ(b.FoeShotState[0], 1);
  EXPECT_EQ(b.AllyHit[1], 0);
  EXPECT_EQ(b.AllyHit[4], 0);

  game.run([&] {
    b.imgShip.Visible = false;
    b.tmrFoeShot[1].setInterval(10);
  });
  game.wait(10);
  EXPECT_EQ(b.AllyHit[1], -1) << "with the ship gone, the lower ally";
  EXPECT_EQ(b.AllyHit[4], 0);
  EXPECT_EQ(b.tmrAllyHit[4].Interval(), 0);
  EXPECT_EQ(b.FoeShotState[1], 0);
}

TEST_F(BattleTest, ADestroyedEnemysShotInFlightIsHiddenWhereItStandsAndNeverMovesAgain) {
  game.waitUntil(50);
  const Single top = b.shpFoeShot[4].Top;
  ASSERT_EQ(top, 1500 + 4 * 200);
  game.run([&] { b.imgEnemy[4].Visible = false; });
  game.waitUntil(60);
  EXPECT_FALSE(b.shpFoeShot[4].Visible);
  EXPECT_EQ(b.shpFoeShot[4].Top, top);
  EXPECT_EQ(b.FoeShotState[4], 1);
  EXPECT_EQ(b.tmrFoeShot[4].Interval(), 10) << "its gun ticks on to no effect";
  game.waitUntil(3000);
  EXPECT_FALSE(b.shpFoeShot[4].Visible);
  EXPECT_EQ(b.shpFoeShot[4].Top, top);
  EXPECT_EQ(b.FoeShotState[4], 1);
}

// Ally 3 (1920, 5460; 435 x 480) fires from (2137.5, 5700), straight up
// enemy 3's column (1920, 1260; 435 x 480).
class AllyGun : public BattleTest {
 protected:
  void SetUp() override {
    game.holdFormations();
    game.run([&] {
      b.imgAlly[3].Visible = true;
      b.tmrAllyShot[3].setInterval(10);
    });
    game.wait(10);
  }
};

TEST_F(AllyGun, FiresFromItsCentreClimbsAndHitsTheEnemyAbove) {
  EXPECT_TRUE(b.shpAllyShot[3].Visible);
  EXPECT_EQ(b.shpAllyShot[3].Left, 2137.5f);
  EXPECT_EQ(b.shpAllyShot[3].Top, 5700);
  EXPECT_EQ(b.AllyShotState[3], 1);
  game.wait(200);
  EXPECT_EQ(b.shpAllyShot[3].Top, 5700 - 20 * 200);
  EXPECT_EQ(b.FoeHit[3], 0);
  game.run([&] { b.FoeBlastFrame[3] = 9; });
  game.wait(10);  // Top 1500: inside enemy 3
  EXPECT_FALSE(b.shpAllyShot[3].Visible);
  EXPECT_EQ(b.FoeHit[3], -1);
  EXPECT_EQ(b.FoeBlastFrame[3], 0);
  EXPECT_EQ(b.AllyShotState[3], 0);
  EXPECT_EQ(b.tmrFoeHit[3].Interval(), 10);
  EXPECT_EQ(b.tmrAllyShot[3].Interval(), 10);
  game.wait(10);
  EXPECT_EQ(b.FoeShield[3], 2);
  EXPECT_TRUE(b.shpAllyShot[3].Visible) << "after a hit the ally fires again at once";
  EXPECT_EQ(b.shpAllyShot[3].Top, 5700);
}

TEST_F(AllyGun, StopsWhenItsShotPassesTheTopEdge) {
  game.run([&] { b.imgEnemy[3].Visible = false; });
  game.wait(280);
  EXPECT_EQ(b.shpAllyShot[3].Top, 100);
  EXPECT_TRUE(b.shpAllyShot[3].Visible);
  game.wait(10);
  EXPECT_FALSE(b.shpAllyShot[3].Visible);
  EXPECT_EQ(b.AllyShotState[3], 0);
  EXPECT_EQ(b.tmrAllyShot[3].Interval(), 0);
  EXPECT_EQ(b.FoeHit[3], 0) << "a hidden enemy is never hit";
}

}  // namespace
}  // namespace battletest
