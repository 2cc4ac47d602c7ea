// The formations: every 100 ms each visible enemy moves down 100 twips with
// its ring and its two effect pictures and wraps to the top once past the
// bottom edge; each visible ally climbs 100 twips and never wraps; both ticks
// restart a ship's stopped gun.
#include <gtest/gtest.h>

#include "tests/support/battle_fixture.h"

namespace battletest {
namespace {

struct Tops {
  Single ship, ring, hit, die;
};
Tops topsOf(const FrmBattle& b, int k) {
  return {b.imgEnemy[k].Top, b.shpFoeShield[k].Top, b.imgFoeHit[k].Top, b.imgFoeDie[k].Top};
}

// One formation tick comes every 100 ms, so at 99 ms nothing has moved and by 300 ms three ticks
// of 100 twips have moved each of enemy 7's four pictures by 300.
TEST_F(BattleTest, EachTickMovesEveryEnemyAndWhatItCarriesDown) {
  const Tops t0 = topsOf(b, 7);
  const Single left = b.imgEnemy[7].Left, ringLeft = b.shpFoeShield[7].Left;
  game.waitUntil(99);
  EXPECT_EQ(b.imgEnemy[7].Top, t0.ship);
  game.waitUntil(300);
  const Tops t = topsOf(b, 7);
  EXPECT_EQ(t.ship, t0.ship + 300);
  EXPECT_EQ(t.ring, t0.ring + 300);
  EXPECT_EQ(t.hit, t0.hit + 300) << "hidden pictures move too";
  EXPECT_EQ(t.die, t0.die + 300);
  EXPECT_EQ(b.imgEnemy[7].Left, left);
  EXPECT_EQ(b.shpFoeShield[7].Left, ringLeft);
}

// Enemy 3's four pictures start at different heights and its shield is set to 2, so the test can
// show that a wrap sends them all to one common top and leaves the shield as it was.
TEST_F(BattleTest, AnEnemyExactlyAtTheBottomEdgeWrapsOneTickLaterStraightToTheTop) {
  game.run([&] {
    b.imgEnemy[3].Top = 8900;
    b.shpFoeShield[3].Top = 8840;
    b.imgFoeHit[3].Top = 8780;
    b.imgFoeDie[3].Top = 8700;
    b.FoeShield[3] = 2;
    b.shpFoeShield[3].BorderWidth = 2;
  });
  const Single lefts[4] = {b.imgEnemy[3].Left, b.shpFoeShield[3].Left, b.imgFoeHit[3].Left, b.imgFoeDie[3].Left};
  // The tick at 100 moves the ship from 8900 to 9000, which equals the height and so does not
  // wrap.
  game.waitUntil(100);
  Tops t = topsOf(b, 3);
  EXPECT_EQ(t.ship, 9000) << "equal to the height is not past it";
  EXPECT_EQ(t.ring, 8940);
  // The tick at 200 finds the ship past the edge, and all four tops are set to 0 rather than to
  // their former offsets.
  game.waitUntil(200);
  t = topsOf(b, 3);
  EXPECT_EQ(t.ship, 0);
  EXPECT_EQ(t.ring, 0);
  EXPECT_EQ(t.hit, 0);
  EXPECT_EQ(t.die, 0);
  EXPECT_EQ(b.imgEnemy[3].Left, lefts[0]);
  EXPECT_EQ(b.shpFoeShield[3].Left, lefts[1]);
  EXPECT_EQ(b.imgFoeHit[3].Left, lefts[2]);
  EXPECT_EQ(b.imgFoeDie[3].Left, lefts[3]);
  EXPECT_EQ(b.FoeShield[3], 2) << "a wrap changes nothing else";
  EXPECT_EQ(b.shpFoeShield[3].BorderWidth, 2);
  EXPECT_TRUE(b.imgEnemy[3].Visible);
  game.waitUntil(300);
  t = topsOf(b, 3);
  EXPECT_EQ(t.ship, 100) << "the four keep their new common top";
  EXPECT_EQ(t.ring, 100);
  EXPECT_EQ(t.hit, 100);
  EXPECT_EQ(t.die, 100);
}

TEST_F(BattleTest, AStoppedGunIsRestartedByTheNextFormationTick) {
  // The gun is stopped at 50 ms, between two formation ticks, so only the tick at 100 can restart
  // it.
  game.waitUntil(50);
  game.run([&] {
    b.tmrFoeShot[5].setInterval(0);
    b.shpFoeShot[5].Visible = false;
    b.FoeShotState[5] = 0;
  });
  game.waitUntil(99);
  EXPECT_EQ(b.tmrFoeShot[5].Interval(), 0);
  EXPECT_FALSE(b.shpFoeShot[5].Visible);
  // The restart only sets the interval, and the shot first appears at the gun's own next tick, 10
  // ms later.
  game.waitUntil(100);
  EXPECT_EQ(b.tmrFoeShot[5].Interval(), 10);
  EXPECT_FALSE(b.shpFoeShot[5].Visible);
  game.waitUntil(110);
  ASSERT_TRUE(b.shpFoeShot[5].Visible) << "the enemy fires at its gun's next tick";
  // The expected shot position is an offset from enemy 5's Left of 3240 and its Top of 1360. That
  // top is its start of 1260 plus the 100 moved at the tick.
  EXPECT_EQ(b.shpFoeShot[5].Left, 3240 + 217.5f);
  EXPECT_EQ(b.shpFoeShot[5].Top, 1360 + 262.5f) << "from where the enemy stands after the move";
}

// A gun that runs, at whatever interval, is not re-armed by the formation.
TEST_F(BattleTest, ARunningGunIsNotReArmedByTheFormation) {
  // The watch records the time of each tick of enemy 2's gun, which shows that it still fired at
  // 100 alongside the formation.
  const auto& gun2 = game.watch(b.tmrFoeShot[2]);
  game.waitUntil(50);
  // An interval of 7 is nonzero, so the formation takes this gun as running and does not set it
  // back to 10.
  game.run([&] { b.tmrFoeShot[6].setInterval(7); });
  game.waitUntil(100);
  EXPECT_EQ(b.tmrFoeShot[6].Interval(), 7);
  ASSERT_FALSE(gun2.empty());
  EXPECT_EQ(gun2.back(), 100) << "its tick due with the formation's still ran";
  EXPECT_EQ(b.tmrFoeShot[2].Interval(), 10);
}

TEST_F(BattleTest, APausedFormationNeitherMovesNorRestartsGunsAndResumesOnItsNextTick) {
  game.waitUntil(50);
  game.run([&] {
    b.tmrFoeShot[5].setInterval(0);
    b.shpFoeShot[5].Visible = false;
    b.FoeShotState[5] = 0;
  });
  // Escape pauses the game, and enemy 0 stays at its start top of 1260 until 1000 ms, so no
  // formation tick ran in the pause.
  game.key(kEscape);
  game.waitUntil(1000);
  EXPECT_EQ(b.imgEnemy[0].Top, 1260);
  EXPECT_EQ(b.imgEnemy[11].Top, 60);
  EXPECT_EQ(b.shpFoeShield[0].Top, 1200);
  // Every other gun's shot has left the screen during the pause; none is restarted.
  for (int k = 0; k < korvanth::kEnemies; ++k) EXPECT_EQ(b.tmrFoeShot[k].Interval(), 0) << k;

  // After the resume at 1000 the next tick comes at 1100, a full 100 ms later, and not at once.
  game.key(kEscape);  // resumed at 1000
  game.waitUntil(1099);
  EXPECT_EQ(b.imgEnemy[0].Top, 1260);
  game.waitUntil(1100);
  EXPECT_EQ(b.imgEnemy[0].Top, 1360);
  EXPECT_EQ(b.imgEnemy[11].Top, 160);
  for (int k = 0; k < korvanth::kEnemies; ++k) EXPECT_EQ(b.tmrFoeShot[k].Interval(), 10) << k;
}

TEST_F(BattleTest, ADestroyedEnemyAndItsPicturesStayWhereItDiedAndItsGunStaysAsItWas) {
  game.waitUntil(50);
  game.run([&] {
    b.imgEnemy[2].Visible = false;
    b.tmrFoeShot[2].setInterval(0);
    // Enemy 8 is hidden with its gun still running, so the test covers a hidden enemy with a live
    // gun as well as one with a stopped gun.
    b.imgEnemy[8].Visible = false;  // its gun still runs
  });
  const Tops t2 = topsOf(b, 2), t8 = topsOf(b, 8);
  game.waitUntil(500);
  const Tops a2 = topsOf(b, 2), a8 = topsOf(b, 8);
  EXPECT_EQ(a2.ship, t2.ship);
  EXPECT_EQ(a2.ring, t2.ring);
  EXPECT_EQ(a2.hit, t2.hit);
  EXPECT_EQ(a2.die, t2.die);
  EXPECT_EQ(a8.ship, t8.ship);
  EXPECT_EQ(a8.die, t8.die);
  EXPECT_EQ(b.tmrFoeShot[2].Interval(), 0) << "a hidden enemy's stopped gun stays stopped";
  EXPECT_EQ(b.tmrFoeShot[8].Interval(), 10) << "a hidden enemy's running gun is left alone";
  // Visible enemy 1 shows the ticks did run: 5 ticks by 500 ms make 500 twips.
  EXPECT_EQ(b.imgEnemy[1].Top, 1260 + 500);
}

TEST_F(BattleTest, AVisibleAllyClimbsWithItsRingAndImpactPictureAndNeverWraps) {
  game.run([&] {
    b.imgAlly[1].Visible = true;
    // Starting at 150 makes the climb pass 0 and go negative, showing that allies never wrap.
    b.imgAlly[1].Top = 150;
    b.shpAllyShield[1].Top = 90;
    b.imgAllyHit[1].Top = 60;
  });
  const Single explodeTop = b.imgExplode.Top;
  game.waitUntil(100);
  EXPECT_EQ(b.imgAlly[1].Top, 50);
  EXPECT_EQ(b.tmrAllyShot[1].Interval(), 10) << "the tick starts the ally's gun";
  game.waitUntil(110);
  EXPECT_TRUE(b.shpAllyShot[1].Visible);
  // The shot is placed from ally 1's Left of 780 and its Top of 50 after the tick, which was 150
  // minus 100.
  EXPECT_EQ(b.shpAllyShot[1].Left, 780 + 157.5f);
  EXPECT_EQ(b.shpAllyShot[1].Top, 50 + 210);
  game.waitUntil(1000);
  // Ten ticks by 1000 ms move the ally up by 1000, to 150 - 1000 = -850.
  EXPECT_EQ(b.imgAlly[1].Top, 150 - 1000);
  EXPECT_EQ(b.shpAllyShield[1].Top, 90 - 1000);
  EXPECT_EQ(b.imgAllyHit[1].Top, 60 - 1000);
  EXPECT_EQ(b.imgAlly[1].Left, 780);
  EXPECT_EQ(b.imgExplode.Top, explodeTop) << "allies have no explosion picture of their own";
  // Hidden allies are left as they are.
  EXPECT_EQ(b.imgAlly[0].Top, 5280);
  EXPECT_EQ(b.shpAllyShield[0].Top, 5220);
  EXPECT_EQ(b.tmrAllyShot[0].Interval(), 0);
}

}  // namespace
}  // namespace battletest
