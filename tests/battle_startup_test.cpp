// Bringing a battle up: nothing moves during the intro; the click sets the
// counters and starts the battle's timers; only the pause and status frames
// follow the display's size.
#include <gtest/gtest.h>

#include <ostream>

#include "battle/program.h"
#include "tests/support/battle_fixture.h"

namespace battletest {
namespace {

void expectBarsFull(const FrmBattle& b) {
  for (const rt::Shape* bar : {&b.shpShieldBar, &b.shpArmorBar, &b.shpHPBar, &b.shpEnergyBar})
    EXPECT_EQ(bar->Width, kBarWidth) << bar->name();
}

// However long the intro runs, the regeneration ticks find the counters and
// their maxima at 0 and leave the bars alone.
class IntroLength : public ::testing::TestWithParam<std::int64_t> {};

TEST_P(IntroLength, NothingChangesUntilTheClickAndTheCountersAreSetByIt) {
  testsupport::HeadlessSession s(800, 600, korvanth::runGame);
  auto& b = *static_cast<FrmBattle*>(s.app().findForm("frmBattle"));
  s.wait(GetParam());
  EXPECT_EQ(b.Energy, 0);
  EXPECT_EQ(b.Shield, 0);
  EXPECT_EQ(b.MaxEnergy, 0);
  EXPECT_EQ(b.MaxShield, 0);
  expectBarsFull(b);
  EXPECT_EQ(b.tmrEngyReGen.Interval(), 500);
  EXPECT_EQ(b.tmrShldReGen.Interval(), 2000);
  EXPECT_EQ(b.tmrStars.Interval(), 0);
  EXPECT_EQ(b.tmrEnemy.Interval(), 0);

  s.click("frmIntro");
  EXPECT_EQ(s.app().findForm("frmIntro"), nullptr);
  EXPECT_EQ(s.app().activeForm(), &b);
  EXPECT_EQ(b.Shield, 3);
  EXPECT_EQ(b.Armour, 3);
  EXPECT_EQ(b.Structure, 3);
  EXPECT_EQ(b.Energy, 1000);
  EXPECT_EQ(b.MaxShield, 3);
  EXPECT_EQ(b.MaxArmour, 3);
  EXPECT_EQ(b.MaxStructure, 3);
  EXPECT_EQ(b.MaxEnergy, 1000);
  expectBarsFull(b);

  // Up to the first battle tick nothing is spent or redrawn.
  s.wait(10);
  EXPECT_EQ(b.Energy, 1000);
  EXPECT_EQ(b.Shield, 3);
  expectBarsFull(b);
}

INSTANTIATE_TEST_SUITE_P(Battle, IntroLength, ::testing::Values(0, 499, 500, 2000, 2001, 6100));

TEST_F(BattleTest, EveryShipStartsWithFullLayersAndItsRingAtWidthThree) {
  EXPECT_EQ(b.shpShield.BorderWidth, 3);
  EXPECT_EQ(b.shpShield.BorderStyle, 1);
  for (int i = 0; i < korvanth::kEnemies; ++i) {
    EXPECT_EQ(b.FoeShield[i], 3);
    EXPECT_EQ(b.FoeArmour[i], 3);
    EXPECT_EQ(b.FoeStructure[i], 3);
    EXPECT_EQ(b.shpFoeShield[i].BorderWidth, 3);
    EXPECT_FALSE(b.shpFoeShield[i].Visible);
  }
  for (int i = 0; i < korvanth::kEnemies; ++i) {
    const int expected = i < korvanth::kAllies ? 3 : 0;
    EXPECT_EQ(b.AllyShield[i], expected) << i;
    EXPECT_EQ(b.AllyArmour[i], expected) << i;
    EXPECT_EQ(b.AllyStructure[i], expected) << i;
  }
  for (int i = 0; i < korvanth::kAllies; ++i) {
    EXPECT_EQ(b.shpAllyShield[i].BorderWidth, 3);
    EXPECT_FALSE(b.imgAlly[i].Visible) << "no ally is shown at the start";
  }
}

TEST_F(BattleTest, TheShipSharesTheUpPictureAndTheBattleTimersRun) {
  ASSERT_NE(b.imgShip.picture, nullptr);
  EXPECT_EQ(b.imgShip.picture, b.imgUp.picture);
  EXPECT_EQ(b.imgShip.picture->identity, "imgUp");
  EXPECT_TRUE(b.imgShip.Visible);

  EXPECT_EQ(b.tmrStars.Interval(), 100);
  EXPECT_EQ(b.tmrEnemy.Interval(), 100);
  EXPECT_EQ(b.tmrAlly.Interval(), 100);
  for (int k = 0; k < korvanth::kEnemies; ++k) {
    EXPECT_EQ(b.tmrFoeShot[k].Interval(), 10) << k;
    EXPECT_EQ(b.tmrAllyShot[k].Interval(), 0) << k;
  }
  for (const rt::Timer* t : {&b.tmrHyper, &b.tmrShot, &b.tmrFire, &b.tmrHit, &b.tmrShield, &b.tmrBlast, &b.tmrExplode})
    EXPECT_EQ(t->Interval(), 0) << t->name();
  EXPECT_EQ(b.HyperOn, 0);
  EXPECT_EQ(b.ShotHeading, 0);
  EXPECT_EQ(b.ShotSlot, 0);
}

// The battle's timers count from the click; the regeneration timers keep the
// grid they have run on since the form was created at time 0.
TEST(BattleTimers, FirstTickAtTheirIntervalsAfterTheClick) {
  Battle game(800, 600, 130);
  FrmBattle& b = game.b;
  ASSERT_EQ(game.start, 130);
  const auto& stars = game.watch(b.tmrStars);
  const auto& enemy = game.watch(b.tmrEnemy);
  const auto& ally = game.watch(b.tmrAlly);
  const auto& gun = game.watch(b.tmrFoeShot[4]);
  const auto& energy = game.watch(b.tmrEngyReGen);
  const auto& shield = game.watch(b.tmrShldReGen);
  game.wait(2000 - 130);
  EXPECT_EQ(stars.front(), 230);
  EXPECT_EQ(stars[1], 330);
  EXPECT_EQ(enemy.front(), 230);
  EXPECT_EQ(ally.front(), 230);
  EXPECT_EQ(gun.front(), 140);
  EXPECT_EQ(energy, (std::vector<std::int64_t>{500, 1000, 1500, 2000}));
  EXPECT_EQ(shield, (std::vector<std::int64_t>{2000}));
}

// The ally arrays have room for twelve; the members past the sixth stay 0 for
// the whole battle, also once the wing has entered and fought.
TEST_F(BattleTest, AllyElementsSixToElevenStayZeroThroughoutABattle) {
  game.run([&] {
    b.shpShield.BorderStyle = 0;
    b.Shield = 0;
    b.Armour = 0;
    b.Structure = 0;
    b.tmrHit.setInterval(10);  // the next hit destroys the ship and brings in the wing
  });
  game.wait(20);
  ASSERT_TRUE(b.imgAlly[0].Visible);
  game.wait(8000);
  bool fought = false;
  for (int i = 0; i < korvanth::kAllies; ++i) fought = fought || b.AllyShield[i] < 3 || b.AllyShotState[i] != 0;
  EXPECT_TRUE(fought) << "the wing should have fired or been hit in eight seconds";
  for (int i = korvanth::kAllies; i < korvanth::kEnemies; ++i) {
    EXPECT_EQ(b.AllyShotState[i], 0) << i;
    EXPECT_EQ(b.AllyShield[i], 0) << i;
    EXPECT_EQ(b.AllyArmour[i], 0) << i;
    EXPECT_EQ(b.AllyStructure[i], 0) << i;
    EXPECT_EQ(b.AllyShieldFlash[i], 0) << i;
    EXPECT_EQ(b.AllyHit[i], 0) << i;
    EXPECT_EQ(b.AllyBlastFrame[i], 0) << i;
    EXPECT_EQ(b.AllyExplodeFrame[i], 0) << i;
    EXPECT_EQ(b.tmrAllyShot[i].Interval(), 0) << i;
    EXPECT_EQ(b.tmrAllyHit[i].Interval(), 0) << i;
  }
}

// Positions are in twips whatever the display: only the pause frame (centred)
// and the status frame (bottom edge) follow its size.
struct Display {
  int width, height;
};

std::ostream& operator<<(std::ostream& o, const Display& d) { return o << d.width << " x " << d.height; }

class DisplaySize : public ::testing::TestWithParam<Display> {};

TEST_P(DisplaySize, OnlyThePauseAndStatusFramesFollowTheDisplay) {
  const Display d = GetParam();
  Battle game(d.width, d.height);
  const FrmBattle& b = game.b;
  const Single width = static_cast<Single>(d.width * 15), height = static_cast<Single>(d.height * 15);
  EXPECT_EQ(b.Width, width);
  EXPECT_EQ(b.Height, height);

  EXPECT_EQ(b.fraPause.Left, static_cast<Single>(width / 2.0 - 1815 / 2.0));
  EXPECT_EQ(b.fraPause.Top, static_cast<Single>(height / 2.0 - 2355 / 2.0));
  EXPECT_FALSE(b.fraPause.Visible) << "centring does not show the pause frame";
  EXPECT_EQ(b.fraStatus.Top, height - 1275);
  EXPECT_EQ(b.fraStatus.Left, 60);

  EXPECT_EQ(b.imgShip.Left, 3840);
  EXPECT_EQ(b.imgShip.Top, 5040);
  EXPECT_EQ(b.imgEnemy[0].Left, 180);
  EXPECT_EQ(b.imgEnemy[0].Top, 1260);
  EXPECT_EQ(b.imgEnemy[11].Left, 3120);
  EXPECT_EQ(b.imgEnemy[11].Top, 60);
  EXPECT_EQ(b.imgAlly[5].Left, 3240);
  EXPECT_EQ(b.imgAlly[5].Top, 5640);

  // Centred on enemy 0 (300 x 405): negative and half-twip places stay.
  EXPECT_EQ(b.imgFoeHit[0].Left, -22.5f);
  EXPECT_EQ(b.imgFoeHit[0].Top, 1080);
  EXPECT_EQ(b.imgFoeDie[0].Left, -420);
  EXPECT_EQ(b.imgFoeDie[0].Top, 885);
  // Enemy 11 (645 x 900) at 3120, 60.
  EXPECT_EQ(b.imgFoeHit[11].Left, 3120 + 322.5f - 352.5f);
  EXPECT_EQ(b.imgFoeHit[11].Top, 60 + 450 - 382.5f);
  EXPECT_EQ(b.imgFoeDie[11].Left, 3120 + 322.5f - 750);
  EXPECT_EQ(b.imgFoeDie[11].Top, 60 + 450 - 577.5f);
  for (int k = 0; k < korvanth::kEnemies; ++k) {
    EXPECT_FALSE(b.imgFoeHit[k].Visible);
    EXPECT_FALSE(b.imgFoeDie[k].Visible);
  }
  // Rings stay where the layout put them.
  EXPECT_EQ(b.shpFoeShield[0].Left, 60);
  EXPECT_EQ(b.shpFoeShield[0].Top, 1200);
}

INSTANTIATE_TEST_SUITE_P(Battle, DisplaySize,
                         ::testing::Values(Display{800, 600}, Display{1366, 768}, Display{2184, 2176},
                                           Display{531, 453}));

}  // namespace
}  // namespace battletest
