// The ally wing: six allies wait hidden in their row until the moment the
// player's ship is destroyed; then all six are shown where the layout put
// them, climb with the formation tick and fire on the enemies.
#include <gtest/gtest.h>

#include "tests/support/battle_fixture.h"

namespace battletest {
namespace {

struct Place {
  Single left, top, ringLeft, ringTop;
};
constexpr Place kAllyLayout[korvanth::kAllies] = {
    {180, 5280, 60, 5220},   {780, 5340, 660, 5280},   {1320, 5400, 1260, 5340},
    {1920, 5460, 1860, 5400}, {2580, 5520, 2520, 5460}, {3240, 5640, 3180, 5580},
};

bool anyAllyShown(const FrmBattle& b) {
  for (int i = 0; i < korvanth::kAllies; ++i)
    if (b.imgAlly[i].Visible) return true;
  return false;
}

// Ten hits on the player's ship, 20 ms apart; the 10th, at 190, destroys it.
class WingEntry : public BattleTest {
 protected:
  void hitShip() {
    game.run([&] { b.tmrHit.setInterval(10); });
    game.wait(10);
  }
};

TEST_F(WingEntry, TheWingEntersOnlyWhenTheShipIsDestroyedAtItsLayoutPlaces) {
  for (int n = 1; n <= 9; ++n) {
    hitShip();
    EXPECT_FALSE(anyAllyShown(b)) << "after hit " << n;
    game.wait(10);
  }
  EXPECT_EQ(b.imgAlly[0].Top, 5280) << "hidden allies do not move with the formation tick";
  EXPECT_EQ(b.tmrAllyShot[0].Interval(), 0);
  hitShip();
  ASSERT_EQ(game.sinceStart(), 190);
  EXPECT_FALSE(b.imgShip.Visible);
  EXPECT_EQ(b.tmrExplode.Interval(), 10) << "the ship's explosion starts";
  EXPECT_EQ(b.shpHPBar.Width, 0) << "and the bars are redrawn";
  for (int i = 0; i < korvanth::kAllies; ++i) {
    EXPECT_TRUE(b.imgAlly[i].Visible) << i;
    EXPECT_EQ(b.imgAlly[i].Left, kAllyLayout[i].left) << i;
    EXPECT_EQ(b.imgAlly[i].Top, kAllyLayout[i].top) << i;
    EXPECT_EQ(b.shpAllyShield[i].Left, kAllyLayout[i].ringLeft) << i;
    EXPECT_EQ(b.shpAllyShield[i].Top, kAllyLayout[i].ringTop) << i;
    EXPECT_FALSE(b.shpAllyShield[i].Visible) << "a ring shows only in a flash";
    EXPECT_EQ(b.tmrAllyShot[i].Interval(), 0) << "guns wait for the formation tick";
    EXPECT_EQ(b.AllyShield[i], 3);
  }

  game.waitUntil(200);  // the ally formation's next tick
  for (int i = 0; i < korvanth::kAllies; ++i) {
    EXPECT_EQ(b.imgAlly[i].Top, kAllyLayout[i].top - 100) << i;
    EXPECT_EQ(b.shpAllyShield[i].Top, kAllyLayout[i].ringTop - 100) << i;
    EXPECT_EQ(b.tmrAllyShot[i].Interval(), 10) << i;
  }
  game.waitUntil(210);
  for (int i = 0; i < korvanth::kAllies; ++i) EXPECT_TRUE(b.shpAllyShot[i].Visible) << i;
}

TEST_F(WingEntry, TheWingsShotsHitTheEnemies) {
  game.run([&] {
    b.shpShield.BorderStyle = 0;
    b.Shield = 0;
    b.Armour = 0;
    b.Structure = 0;
  });
  hitShip();
  ASSERT_TRUE(anyAllyShown(b));
  game.wait(2000);
  EXPECT_EQ(b.tmrFire.Interval(), 0) << "the player never fired";
  int shieldsLost = 0;
  for (int k = 0; k < korvanth::kEnemies; ++k) shieldsLost += 3 - b.FoeShield[k];
  EXPECT_GT(shieldsLost, 0);
  EXPECT_LT(b.FoeShield[0], 3) << "ally 0 fires straight up enemy 0's column";
}

}  // namespace
}  // namespace battletest
