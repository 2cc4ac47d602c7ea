// The "Ship Status" bars and regeneration: each bar is its value's share of
// its maximum of the border's width; energy comes back a point every 500 ms
// and the shield a point every 2 s, paused or not, while the ship lives.
#include <gtest/gtest.h>

#include <ostream>

#include "combat/status_bars.h"
#include "tests/support/battle_fixture.h"

namespace battletest {
namespace {

struct Bars {
  Integer shield, armour, structure, energy;
  Single shieldWidth, armourWidth, structureWidth, energyWidth;
};

std::ostream& operator<<(std::ostream& o, const Bars& p) {
  return o << p.shield << ", " << p.armour << ", " << p.structure << ", " << p.energy;
}

class StatusBars : public BattleTest, public ::testing::WithParamInterface<Bars> {};

// The share is worked out in double precision and stored as single: 1 of 1000
// gives 2.415 rounded once to single (2.41499996), not 2.4150002 as a
// single-precision share would.
TEST_P(StatusBars, EachBarIsItsValuesShareOfTheBorder) {
  const Bars p = GetParam();
  game.run([&] {
    b.Shield = p.shield;
    b.Armour = p.armour;
    b.Structure = p.structure;
    b.Energy = p.energy;
    korvanth::UpdateStatusBars(b);
  });
  EXPECT_EQ(b.shpShieldBar.Width, p.shieldWidth);
  EXPECT_EQ(b.shpArmorBar.Width, p.armourWidth);
  EXPECT_EQ(b.shpHPBar.Width, p.structureWidth);
  EXPECT_EQ(b.shpEnergyBar.Width, p.energyWidth);
  for (const rt::Shape* bar : {&b.shpShieldBar, &b.shpArmorBar, &b.shpHPBar, &b.shpEnergyBar})
    EXPECT_EQ(bar->Left, 1080) << "a bar shortens from its right end";
  EXPECT_EQ(b.shpEnergyBorder.Width, kBarWidth);
}

INSTANTIATE_TEST_SUITE_P(Battle, StatusBars,
                         ::testing::Values(Bars{3, 3, 3, 1000, 2415, 2415, 2415, 2415},
                                           Bars{2, 1, 0, 999, 1610, 805, 0, 2412.585f},
                                           Bars{1, 2, 3, 1, 805, 1610, 2415, 2.415f},
                                           Bars{0, 0, 0, 0, 0, 0, 0, 0},
                                           Bars{3, 0, 2, 333, 2415, 0, 1610, 804.195f},
                                           Bars{1, 1, 1, 7, 805, 805, 805, 16.905f}));

TEST_F(BattleTest, AnEnergyTickAtFullEnergyChangesAndRedrawsNothing) {
  game.run([&] { b.shpEnergyBar.Width = 17; });  // any redraw would show
  game.waitUntil(500);
  EXPECT_EQ(b.Energy, 1000);
  EXPECT_EQ(b.shpEnergyBar.Width, 17);
}

TEST_F(BattleTest, EnergyComesBackOnePointEveryHalfSecond) {
  game.waitUntil(100);
  game.run([&] { b.Energy = 990; });
  game.waitUntil(499);
  EXPECT_EQ(b.Energy, 990);
  game.waitUntil(500);
  EXPECT_EQ(b.Energy, 991);
  EXPECT_EQ(b.shpEnergyBar.Width, 2393.265f);
  game.waitUntil(2000);
  EXPECT_EQ(b.Energy, 994);
  game.run([&] { b.Energy = 999; });
  game.waitUntil(3000);
  EXPECT_EQ(b.Energy, 1000) << "never past the maximum";
  EXPECT_EQ(b.shpEnergyBar.Width, kBarWidth);
}

TEST_F(BattleTest, ADownShieldComesBackOnePointEveryTwoSecondsAndGoesUpAtOnce) {
  game.run([&] {
    b.Shield = 0;
    b.shpShield.BorderStyle = 0;
    b.shpShield.BorderWidth = 1;
  });
  game.waitUntil(1999);
  EXPECT_EQ(b.Shield, 0);
  // A point every two seconds, the ring as wide, the bar a third of the
  // border a point.
  struct Step {
    std::int64_t at;
    Integer shield;
    Single bar;
  };
  for (const Step& step : {Step{2000, 1, 805}, Step{4000, 2, 1610}, Step{6000, 3, kBarWidth}}) {
    game.waitUntil(step.at);
    EXPECT_EQ(b.Shield, step.shield) << step.at;
    EXPECT_EQ(b.shpShield.BorderWidth, step.shield) << step.at;
    EXPECT_EQ(b.shpShieldBar.Width, step.bar) << step.at;
    EXPECT_EQ(b.shpShield.BorderStyle, 1) << step.at;
    EXPECT_FALSE(b.shpShield.Visible) << "the ring shows only in a flash";
  }
  game.run([&] { b.shpShieldBar.Width = 17; });
  game.waitUntil(8000);
  EXPECT_EQ(b.Shield, 3);
  EXPECT_EQ(b.shpShield.BorderWidth, 3);
  EXPECT_EQ(b.shpShieldBar.Width, 17) << "at the maximum a shield tick redraws nothing";
}

TEST_F(BattleTest, AfterOneShieldHitAShieldTickRestoresThree) {
  game.run([&] { b.tmrHit.setInterval(10); });  // as an enemy shot inside the ship does
  game.waitUntil(10);
  ASSERT_EQ(b.Shield, 2);
  ASSERT_EQ(b.shpShield.BorderWidth, 2);
  EXPECT_EQ(b.shpShieldBar.Width, 1610);
  game.waitUntil(2000);
  EXPECT_EQ(b.Shield, 3);
  EXPECT_EQ(b.shpShield.BorderWidth, 3);
  EXPECT_EQ(b.shpShield.BorderStyle, 1);
  EXPECT_EQ(b.shpShieldBar.Width, kBarWidth);
}

// Energy and shield come back while the game is paused, and never once the
// ship is gone. Both start low with their bars drawn at 17 twips, which a
// regeneration tick redraws.
struct RegenerationCase {
  const char* name;
  bool paused, shipGone;
  std::int64_t until;
  Integer energy, shield;
  Single energyBar, shieldBar;
};

TEST(Regeneration, RunsOnWhilePausedAndStopsForGoodOnceTheShipIsGone) {
  const RegenerationCase cases[] = {
      {"paused", true, false, 2000, 994, 2, 2400.51f, 1610},
      {"ship gone", false, true, 10000, 990, 1, 17, 17},
  };
  for (const RegenerationCase& c : cases) {
    SCOPED_TRACE(c.name);
    Battle game;
    FrmBattle& b = game.b;
    if (c.paused) game.key(kEscape);
    game.run([&] {
      if (c.shipGone) b.imgShip.Visible = false;
      b.Energy = 990;
      b.Shield = 1;
      b.shpShield.BorderWidth = 1;
      b.shpEnergyBar.Width = 17;
      b.shpShieldBar.Width = 17;
    });
    game.waitUntil(c.until);
    EXPECT_EQ(b.fraPause.Visible, c.paused);
    EXPECT_EQ(b.Energy, c.energy);
    EXPECT_EQ(b.Shield, c.shield);
    EXPECT_EQ(b.shpShield.BorderWidth, c.shield);
    EXPECT_EQ(b.shpEnergyBar.Width, c.energyBar);
    EXPECT_EQ(b.shpShieldBar.Width, c.shieldBar);
  }
}

}  // namespace
}  // namespace battletest
