// The enemies' and allies' guns: one shot each, fired from the ship's centre,
// moved 200 twips a tick (enemies down, allies up), dropped past an edge with
// the gun stopped until the formation restarts it, and handed to hit
// resolution when it lies inside the player's ship, an ally or an enemy.
#include <gtest/gtest.h>

#include <ostream>

#include "combat/ship_members.h"
#include "tests/support/battle_fixture.h"

namespace battletest {
namespace {

using korvanth::Side;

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

// One gun of a side, as the tests see it.
struct Gun {
  rt::Picture& ship;
  rt::Shape& shot;
  Integer& state;
  rt::Timer& timer;
};

Gun gunOf(FrmBattle& b, Side side, int n) {
  if (side == Side::Foe) return {b.imgEnemy[n], b.shpFoeShot[n], b.FoeShotState[n], b.tmrFoeShot[n]};
  return {b.imgAlly[n], b.shpAllyShot[n], b.AllyShotState[n], b.tmrAllyShot[n]};
}

const char* sideName(Side side) { return side == Side::Foe ? "enemy" : "ally"; }

struct Leaving {
  Side side;
  Single left, top;  // before the tick, which moves it 200 down (enemies) or up (allies)
  bool stays;
};

std::ostream& operator<<(std::ostream& o, const Leaving& p) {
  return o << sideName(p.side) << " shot at " << p.left << ", " << p.top;
}

class ShipShotAtTheEdge : public BattleTest, public ::testing::WithParamInterface<Leaving> {};

// The screen is 12000 x 9000 twips.
TEST_P(ShipShotAtTheEdge, LeavesOnlyStrictlyPastAnEdgeAndThenItsGunStops) {
  const Leaving p = GetParam();
  const Single step = p.side == Side::Foe ? 200 : -200;
  game.holdFormations();
  Gun g = gunOf(b, p.side, 0);
  game.run([&] {
    g.ship.Visible = true;
    g.shot.Left = p.left;
    g.shot.Top = p.top;
    g.shot.Visible = true;
    g.state = 1;
    g.timer.setInterval(10);
  });
  game.wait(10);
  EXPECT_EQ(g.shot.Top, p.top + step);
  EXPECT_EQ(g.shot.Visible, p.stays);
  EXPECT_EQ(g.state, p.stays ? 1 : 0);
  EXPECT_EQ(g.timer.Interval(), p.stays ? 10 : 0);
  if (!p.stays) {
    game.wait(500);
    EXPECT_FALSE(g.shot.Visible) << "no new shot before the formation restarts the gun";
  }
}

INSTANTIATE_TEST_SUITE_P(Battle, ShipShotAtTheEdge,
                         ::testing::Values(Leaving{Side::Foe, 330, 8800, true},  // exactly at the bottom edge
                                           Leaving{Side::Foe, 330, 8800.5f, false},
                                           Leaving{Side::Foe, 0, 5000, true},
                                           Leaving{Side::Foe, -0.5f, 5000, false},
                                           Leaving{Side::Foe, 12000, 5000, true},
                                           Leaving{Side::Foe, 12000.5f, 5000, false},
                                           Leaving{Side::Foe, 330, -200, true},  // at the top edge
                                           Leaving{Side::Foe, 330, -201, false},
                                           Leaving{Side::Ally, 330, 200, true},  // up to the top edge
                                           Leaving{Side::Ally, 330, 199.5f, false},
                                           Leaving{Side::Ally, 330, 9200, true},  // down at the bottom edge
                                           Leaving{Side::Ally, 330, 9200.5f, false},
                                           Leaving{Side::Ally, -0.5f, 5000, false}));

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

struct GunHit {
  Side side;
  int gun, target;       // the target is a ship of the other side
  Single left, top;      // the first shot: its top-left corner on the ship's centre
  int ticksToHit;        // the first tick fires, each one after moves it 200
};

std::ostream& operator<<(std::ostream& o, const GunHit& p) {
  return o << sideName(p.side) << " " << p.gun << " at " << sideName(p.side == Side::Foe ? Side::Ally : Side::Foe)
           << " " << p.target;
}

class ShipGunHits : public BattleTest, public ::testing::WithParamInterface<GunHit> {};

TEST_P(ShipGunHits, AShotInsideAShipOfTheOtherSideHitsItAndTheGunFiresAgainAtItsNextTick) {
  const GunHit p = GetParam();
  const Side other = p.side == Side::Foe ? Side::Ally : Side::Foe;
  const Single step = p.side == Side::Foe ? 200 : -200;
  game.holdFormations();
  Gun g = gunOf(b, p.side, p.gun);
  korvanth::ShipMember target = korvanth::shipMember(b, other, p.target);
  game.run([&] {
    g.ship.Visible = true;
    target.picture.Visible = true;
    target.impactFrame = 9;
    g.timer.setInterval(10);
  });
  game.wait(10);
  EXPECT_TRUE(g.shot.Visible);
  EXPECT_EQ(g.shot.Left, p.left);
  EXPECT_EQ(g.shot.Top, p.top);
  EXPECT_EQ(g.state, 1);
  game.wait(10 * (p.ticksToHit - 2));
  EXPECT_TRUE(g.shot.Visible);
  EXPECT_EQ(g.shot.Top, p.top + step * (p.ticksToHit - 2));
  EXPECT_EQ(*target.hitFlag, 0);
  game.wait(10);
  EXPECT_FALSE(g.shot.Visible);
  EXPECT_EQ(g.state, 0);
  EXPECT_EQ(*target.hitFlag, -1);
  EXPECT_EQ(target.impactFrame, 0) << "a ship gun's hit restarts the impact";
  EXPECT_EQ(target.hitTimer.Interval(), 10);
  EXPECT_EQ(g.timer.Interval(), 10);
  game.wait(10);
  EXPECT_EQ(target.shield, 2);
  EXPECT_TRUE(g.shot.Visible) << "a new shot at once";
  EXPECT_EQ(g.shot.Top, p.top);
  EXPECT_EQ(g.state, 1);
}

// Enemy 2 (1320, 1260; 330 x 450) fires down onto ally 2 (1320, 5400; 330 x
// 450); ally 3 (1920, 5460; 435 x 480) fires up enemy 3's column (1920,
// 1260; 435 x 480).
INSTANTIATE_TEST_SUITE_P(Battle, ShipGunHits,
                         ::testing::Values(GunHit{Side::Foe, 2, 2, 1485, 1485, 21},
                                           GunHit{Side::Ally, 3, 3, 2137.5f, 5700, 22}));

TEST_F(BattleTest, HiddenAlliesAreNeverHit) {
  game.key(kEscape);  // the formations stand still; the guns run on
  // Enemy 1's shot passes ally 1's place while the ally waits hidden.
  game.waitUntil(400);
  EXPECT_EQ(b.AllyHit[1], 0);
  EXPECT_EQ(b.AllyShield[1], 3);
  EXPECT_EQ(b.tmrAllyHit[1].Interval(), 0);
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

TEST_F(BattleTest, AnAllyShotNeverHitsAHiddenEnemy) {
  game.holdFormations();
  game.run([&] {
    b.imgEnemy[3].Visible = false;
    b.imgAlly[3].Visible = true;
    b.tmrAllyShot[3].setInterval(10);
  });
  game.wait(300);  // up through enemy 3's place and past the top edge
  EXPECT_EQ(b.FoeHit[3], 0);
  EXPECT_EQ(b.AllyShotState[3], 0);
}

}  // namespace
}  // namespace battletest
