// Hits and their effects: every ship takes hits on its shield, then its
// armour, then its structure, and the next hit destroys it; a shield hit
// flashes the ring through the hatch patterns, armour and structure hits
// play the impact animation and a kill plays the explosion.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "tests/support/battle_fixture.h"

namespace battletest {
namespace {

enum class Side { Player, Foe, Ally };

// One ship's controls and counters, named here on their own.
struct Ship {
  rt::Picture* picture;
  rt::Shape* ring;
  Integer* shield;
  Integer* flashStep;
  rt::Timer* flashTimer;
  Integer* armour;
  Integer* structure;
  rt::Timer* hitTimer;
  Integer* hitFlag;  // none for the player
  rt::Picture* impact;
  rt::Timer* impactTimer;
  Integer* impactFrame;
  rt::Picture* explosion;
  rt::Timer* explosionTimer;
  Integer* explosionFrame;
};

Ship shipOf(FrmBattle& b, Side side, int i) {
  switch (side) {
    case Side::Player:
      return {&b.imgShip,   &b.shpShield,   &b.Shield,     &b.ShieldFlash, &b.tmrShield,
              &b.Armour,    &b.Structure,   &b.tmrHit,     nullptr,        &b.imgBlast,
              &b.tmrBlast,  &b.BlastFrame,  &b.imgExplode, &b.tmrExplode,  &b.ExplodeFrame};
    case Side::Foe:
      return {&b.imgEnemy[i],     &b.shpFoeShield[i],   &b.FoeShield[i],      &b.FoeShieldFlash[i],
              &b.tmrFoeShield[i], &b.FoeArmour[i],      &b.FoeStructure[i],   &b.tmrFoeHit[i],
              &b.FoeHit[i],       &b.imgFoeHit[i],      &b.tmrFoeBlast[i],    &b.FoeBlastFrame[i],
              &b.imgFoeDie[i],    &b.tmrFoeExp[i],      &b.FoeExplodeFrame[i]};
    case Side::Ally:
      break;
  }
  return {&b.imgAlly[i],      &b.shpAllyShield[i], &b.AllyShield[i],    &b.AllyShieldFlash[i],
          &b.tmrAllyShield[i], &b.AllyArmour[i],   &b.AllyStructure[i], &b.tmrAllyHit[i],
          &b.AllyHit[i],       &b.imgAllyHit[i],   &b.tmrAllyBlast[i],  &b.AllyBlastFrame[i],
          &b.imgExplode,       &b.tmrAllyExp[i],   &b.AllyExplodeFrame[i]};
}

std::string identity(const rt::Picture& p) { return p.picture ? p.picture->identity : "(none)"; }

// A battle whose formations and enemy guns stand still, with ally 2 in it.
class Hits : public BattleTest {
 protected:
  void SetUp() override {
    game.holdFormations();
    game.run([&] { b.imgAlly[2].Visible = true; });
  }
  // The player's pair 0 inside enemy 3, standing still (ShotHeading 0), its
  // flight timer running: it hits at the next flight tick.
  void pairInsideEnemy3() {
    game.run([&] {
      b.shpShot1[0].Left = 2000;
      b.shpShot1[0].Top = 1300;
      b.shpShot2[0].Left = 2200;
      b.shpShot2[0].Top = 1300;
      b.shpShot1[0].Visible = b.shpShot2[0].Visible = true;
      b.tmrFire.setInterval(10);
    });
  }
  // Ally 0's shot in flight one step below enemy 3: it moves up into it at
  // its gun's next tick.
  void allyShotBelowEnemy3() {
    game.run([&] {
      b.imgAlly[0].Visible = true;
      b.AllyShotState[0] = 1;
      b.shpAllyShot[0].Left = 2000;
      b.shpAllyShot[0].Top = 1500;
      b.shpAllyShot[0].Visible = true;
      b.tmrAllyShot[0].setInterval(10);
    });
  }
  // What a gun does when a shot lies inside the ship: flag it and start its hit timer.
  void gunHit(Side side, int i) {
    game.run([&] {
      Ship s = shipOf(b, side, i);
      if (s.hitFlag) *s.hitFlag = -1;
      s.hitTimer->setInterval(10);
    });
  }
};

struct Family {
  Side side;
  int index;
  Single impactLeft, impactTop;        // where the impact picture shows
  Single explosionLeft, explosionTop;  // where the explosion shows
};

std::ostream& operator<<(std::ostream& o, const Family& f) {
  return o << (f.side == Side::Player ? "player " : f.side == Side::Foe ? "enemy " : "ally ") << f.index;
}

class ThreeLayers : public Hits, public ::testing::WithParamInterface<Family> {};

// Hits 1 to 3 take the shield (ring width 3 to 2, 2 to 1, then down), 4 to 6
// the armour, 7 to 9 the structure; the 10th destroys the ship.
TEST_P(ThreeLayers, ShieldThenArmourThenStructureThenTheShipIsDestroyed) {
  const Family p = GetParam();
  Ship s = shipOf(b, p.side, p.index);
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("hit " + std::to_string(n));
    if (p.side == Side::Player)
      game.run([&] {
        for (rt::Shape* bar : {&b.shpShieldBar, &b.shpArmorBar, &b.shpHPBar, &b.shpEnergyBar}) bar->Width = 17;
      });
    gunHit(p.side, p.index);
    game.wait(10);

    EXPECT_EQ(s.hitTimer->Interval(), 0) << "one start, one tick";
    EXPECT_EQ(*s.shield, n <= 3 ? 3 - n : 0);
    EXPECT_EQ(*s.armour, n <= 3 ? 3 : n <= 6 ? 6 - n : 0);
    EXPECT_EQ(*s.structure, n <= 6 ? 3 : n <= 9 ? 9 - n : 0);
    EXPECT_EQ(s.ring->BorderStyle, n >= 3 ? 0 : 1);
    EXPECT_EQ(s.ring->BorderWidth, n <= 2 ? 3 - n : 1) << "never below 1";
    EXPECT_EQ(s.picture->Visible, n < 10);
    if (n <= 3) {
      EXPECT_TRUE(s.ring->Visible);
      EXPECT_EQ(s.ring->FillStyle, 2);
      EXPECT_EQ(*s.flashStep, 2);
      EXPECT_EQ(s.flashTimer->Interval(), 50);
      EXPECT_EQ(s.impactTimer->Interval(), 0);
      if (s.hitFlag) {
        EXPECT_EQ(*s.hitFlag, -1) << "a shield hit leaves the flag standing";
      }
    } else if (n <= 9) {
      EXPECT_EQ(s.impactTimer->Interval(), 10);
      EXPECT_EQ(s.impact->Left, p.impactLeft);
      EXPECT_EQ(s.impact->Top, p.impactTop);
    } else {
      EXPECT_EQ(s.explosionTimer->Interval(), 10);
      EXPECT_EQ(s.explosion->Left, p.explosionLeft);
      EXPECT_EQ(s.explosion->Top, p.explosionTop);
    }
    if (p.side == Side::Player) {  // the bars are redrawn after every hit, the last one included
      // A bar of three points shows 0, 1, 2 or 3 thirds of its border.
      constexpr Single kThirds[] = {0, 805, 1610, 2415};
      EXPECT_EQ(b.shpShieldBar.Width, kThirds[b.Shield]);
      EXPECT_EQ(b.shpArmorBar.Width, kThirds[b.Armour]);
      EXPECT_EQ(b.shpHPBar.Width, kThirds[b.Structure]);
      EXPECT_EQ(b.shpEnergyBar.Width, kBarWidth);
    }
    game.wait(190);  // every animation has ended before the next hit
  }
  if (p.side == Side::Player) {
    EXPECT_EQ(b.shpHPBar.Width, 0) << "the destroying hit shows structure 0";
    EXPECT_EQ(b.shpShieldBar.Width, 0);
  }
  // Nothing shows a destroyed ship again, and a further hit takes nothing.
  game.wait(3000);
  EXPECT_FALSE(s.picture->Visible);
  EXPECT_EQ(*s.shield, 0);
  EXPECT_EQ(*s.armour, 0);
  EXPECT_EQ(*s.structure, 0);
}

// The player's pictures are centred on the ship (3840, 5040; 375 x 450) and
// ally 2's on the ally (1320, 5400; 330 x 450); enemy 3's ride where the
// battle start centred them.
INSTANTIATE_TEST_SUITE_P(Battle, ThreeLayers,
                         ::testing::Values(Family{Side::Player, 0, 3675, 4882.5f, 3277.5f, 4687.5f},
                                           Family{Side::Foe, 3, 1785, 1117.5f, 1387.5f, 922.5f},
                                           Family{Side::Ally, 2, 1132.5f, 5242.5f, 735, 5047.5f}));

TEST_F(Hits, ADroppedEnemyOrAllyHitTakesNothing) {
  game.run([&] {
    b.tmrFoeHit[3].setInterval(10);  // flag not set
    b.AllyHit[2] = -1;
    b.imgAlly[2].Visible = false;
    b.tmrAllyHit[2].setInterval(10);  // flag set, ally gone
  });
  game.wait(10);
  EXPECT_EQ(b.FoeShield[3], 3);
  EXPECT_EQ(b.shpFoeShield[3].BorderWidth, 3);
  EXPECT_EQ(b.tmrFoeHit[3].Interval(), 0);
  EXPECT_EQ(b.AllyShield[2], 3);
  EXPECT_EQ(b.tmrAllyHit[2].Interval(), 0);
}

class ShieldFlash : public Hits, public ::testing::WithParamInterface<Family> {};

// Pattern 2 at the hit, then 3 4 5 6 7 6 5 4 3 2 every 50 ms, and on the
// eleventh tick the fill is cleared and the ring hidden; the step ends at 13.
TEST_P(ShieldFlash, RunsThroughTheHatchPatternsAndHidesTheRing) {
  const Family p = GetParam();
  Ship s = shipOf(b, p.side, p.index);
  gunHit(p.side, p.index);
  game.wait(10);
  ASSERT_EQ(s.ring->FillStyle, 2);
  ASSERT_TRUE(s.ring->Visible);
  const Integer patterns[] = {3, 4, 5, 6, 7, 6, 5, 4, 3, 2};
  for (int k = 0; k < 10; ++k) {
    game.wait(49);
    EXPECT_EQ(s.ring->FillStyle, k == 0 ? 2 : patterns[k - 1]) << "not before its tick";
    game.wait(1);
    EXPECT_EQ(s.ring->FillStyle, patterns[k]) << "tick " << k + 1;
    EXPECT_TRUE(s.ring->Visible);
  }
  game.wait(50);
  EXPECT_EQ(s.ring->FillStyle, 1);
  EXPECT_FALSE(s.ring->Visible);
  EXPECT_EQ(*s.flashStep, 13);
  EXPECT_EQ(s.flashTimer->Interval(), 0);
  EXPECT_EQ(s.ring->BorderWidth, 2) << "the flash leaves the shield as the hit left it";
}

INSTANTIATE_TEST_SUITE_P(Battle, ShieldFlash,
                         ::testing::Values(Family{Side::Player, 0, 0, 0, 0, 0}, Family{Side::Foe, 7, 0, 0, 0, 0},
                                           Family{Side::Ally, 2, 0, 0, 0, 0}));

TEST_F(Hits, AShieldHitDuringAFlashStartsItAgainAndOtherHitsLetItRunOn) {
  gunHit(Side::Foe, 4);
  game.wait(10 + 150);  // three flash ticks: pattern 5
  ASSERT_EQ(b.shpFoeShield[4].FillStyle, 5);
  gunHit(Side::Foe, 4);
  game.wait(10);
  EXPECT_EQ(b.shpFoeShield[4].FillStyle, 2);
  EXPECT_EQ(b.FoeShieldFlash[4], 2);
  game.wait(50);
  EXPECT_EQ(b.shpFoeShield[4].FillStyle, 3);

  gunHit(Side::Foe, 4);  // the third hit: shield down, flash from the start
  game.wait(10);
  EXPECT_EQ(b.shpFoeShield[4].BorderStyle, 0);
  game.wait(100);
  gunHit(Side::Foe, 4);  // an armour hit does not stop the flash
  game.wait(10);
  EXPECT_EQ(b.FoeArmour[4], 2);
  EXPECT_TRUE(b.shpFoeShield[4].Visible);
  EXPECT_EQ(b.tmrFoeShield[4].Interval(), 50);
  game.wait(500);
  EXPECT_FALSE(b.shpFoeShield[4].Visible);
  EXPECT_EQ(b.shpFoeShield[4].FillStyle, 1);
}

TEST_F(Hits, TheThirdShieldHitFlashesWithoutABorderAndLeavesShieldZeroAndWidthOne) {
  for (int n = 0; n < 3; ++n) {
    gunHit(Side::Player, 0);
    game.wait(10);
  }
  EXPECT_EQ(b.Shield, 0);
  EXPECT_EQ(b.shpShield.BorderWidth, 1);
  EXPECT_EQ(b.shpShield.BorderStyle, 0);
  EXPECT_TRUE(b.shpShield.Visible);
  EXPECT_EQ(b.shpShield.FillStyle, 2);
  EXPECT_EQ(b.shpShieldBar.Width, 0);
  EXPECT_EQ(b.Armour, 3);
}

// ---- Hits through the guns.

TEST_F(Hits, TwoShotsInsideOneEnemyInOneFlightTickTakeOnePoint) {
  game.run([&] {
    for (int i : {0, 1}) {
      b.shpShot1[i].Left = 2000;
      b.shpShot1[i].Top = 1300 + i * 100;
      b.shpShot2[i].Left = 2200;
      b.shpShot2[i].Top = 1300 + i * 100;
      b.shpShot1[i].Visible = b.shpShot2[i].Visible = true;
    }
    b.tmrFire.setInterval(10);  // ShotHeading 0: the pairs stay where they are
  });
  game.wait(10);
  EXPECT_FALSE(b.shpShot1[0].Visible);
  EXPECT_FALSE(b.shpShot1[1].Visible);
  game.wait(10);
  EXPECT_EQ(b.FoeShield[3], 2);
  EXPECT_EQ(b.shpFoeShield[3].BorderWidth, 2);
}

TEST_F(Hits, TwoGunHitsOnOneEnemyFromTicksWithinOneHitIntervalTakeOnePoint) {
  // The player's pair reaches enemy 3 at a flight tick; 5 ms later, before
  // the enemy's hit tick, an ally's shot reaches it too. The second hit
  // restarts the hit timer, so the enemy loses one point, not two.
  pairInsideEnemy3();
  const std::vector<std::int64_t>& hitTicks = game.watch(b.tmrFoeHit[3]);
  game.wait(5);
  allyShotBelowEnemy3();
  const std::int64_t playersHit = game.now() + 5, allysHit = game.now() + 10;
  game.wait(5);
  EXPECT_FALSE(b.shpShot1[0].Visible) << "the player's hit at " << playersHit;
  EXPECT_EQ(b.FoeHit[3], -1);
  game.wait(5);
  EXPECT_FALSE(b.shpAllyShot[0].Visible) << "the ally's hit at " << allysHit;
  game.wait(100);
  EXPECT_EQ(hitTicks, std::vector<std::int64_t>{allysHit + 10});
  EXPECT_EQ(b.FoeShield[3], 2);
  EXPECT_EQ(b.shpFoeShield[3].BorderWidth, 2);
}

TEST_F(Hits, AnEnemyWhoseImpactEndsBetweenTheGunHitAndItsHitTickTakesNoDamage) {
  game.run([&] {
    b.shpFoeShield[3].BorderStyle = 0;  // shield down: the hit would go to the armour
    b.FoeShield[3] = 0;
    b.shpShot1[0].Left = 2000;
    b.shpShot1[0].Top = 1300;
    b.shpShot2[0].Left = 2200;
    b.shpShot2[0].Top = 1300;
    b.shpShot1[0].Visible = b.shpShot2[0].Visible = true;
    b.tmrFire.setInterval(10);  // the gun hit comes first ...
    b.FoeHit[3] = -1;
    b.FoeBlastFrame[3] = 15;
    b.tmrFoeBlast[3].setInterval(10);  // ... then the last frame of a running impact
  });
  game.wait(10);
  EXPECT_FALSE(b.shpShot1[0].Visible);
  EXPECT_EQ(b.FoeHit[3], 0) << "the impact's end cleared the flag after the gun set it";
  EXPECT_EQ(b.tmrFoeHit[3].Interval(), 10);
  game.wait(10);
  EXPECT_EQ(b.FoeArmour[3], 3);
  EXPECT_EQ(b.tmrFoeHit[3].Interval(), 0);
  EXPECT_EQ(b.tmrFoeBlast[3].Interval(), 0);
}

TEST_F(Hits, APlayersHitLetsARunningImpactRunOnAnAllysHitRestartsIt) {
  game.run([&] {
    b.shpFoeShield[3].BorderStyle = 0;
    b.FoeShield[3] = 0;
  });
  gunHit(Side::Foe, 3);  // armour hit: the impact starts
  game.wait(10 + 50);    // five frames shown
  ASSERT_EQ(b.FoeBlastFrame[3], 5);

  // A player's shot: flag set again, frame counter left alone.
  pairInsideEnemy3();
  game.wait(10);
  EXPECT_EQ(b.FoeHit[3], -1);
  EXPECT_EQ(b.FoeBlastFrame[3], 6);
  game.wait(10);  // the hit tick: armour 1, the impact runs on
  EXPECT_EQ(b.FoeArmour[3], 1);
  EXPECT_EQ(b.FoeBlastFrame[3], 7);
  game.wait(80);
  EXPECT_EQ(b.FoeBlastFrame[3], 15);
  game.wait(10);
  EXPECT_EQ(b.FoeBlastFrame[3], 0);
  EXPECT_FALSE(b.imgFoeHit[3].Visible);
  EXPECT_EQ(b.FoeHit[3], 0);

  gunHit(Side::Foe, 3);
  game.wait(10 + 50);
  ASSERT_EQ(b.FoeBlastFrame[3], 5);
  // An ally's shot, one step below enemy 3: it moves up into it at the next tick.
  allyShotBelowEnemy3();
  game.wait(10);
  EXPECT_FALSE(b.shpAllyShot[0].Visible);
  EXPECT_EQ(b.AllyShotState[0], 0);
  EXPECT_EQ(b.FoeHit[3], -1);
  EXPECT_EQ(b.tmrFoeHit[3].Interval(), 10);
  // At that tick the impact showed its sixth frame first (its timer was
  // scheduled before the ally's gun), then the ally's hit sent it back.
  EXPECT_EQ(b.FoeBlastFrame[3], 0) << "the ally's hit sent the impact back to its first frame";
  game.wait(150);
  EXPECT_TRUE(b.imgFoeHit[3].Visible) << "a full run again from frame 0";
  game.wait(20);
  EXPECT_FALSE(b.imgFoeHit[3].Visible);
}

TEST_F(Hits, AnArmourHitDuringThePlayersImpactMovesThePictureToTheShipAndRunsOn) {
  game.run([&] {
    b.shpShield.BorderStyle = 0;
    b.Shield = 0;
  });
  gunHit(Side::Player, 0);
  game.wait(10 + 50);
  ASSERT_EQ(b.BlastFrame, 5);
  EXPECT_EQ(b.imgBlast.Left, 3675);
  game.run([&] {
    b.imgShip.Left = 6000;  // the ship elsewhere, its group left behind
    b.imgShip.Top = 3000;
  });
  gunHit(Side::Player, 0);
  game.wait(10);
  EXPECT_EQ(b.Armour, 1);
  EXPECT_EQ(b.imgBlast.Left, 6000 + 187.5f - 352.5f);
  EXPECT_EQ(b.imgBlast.Top, 3000 + 225 - 382.5f);
  EXPECT_EQ(b.BlastFrame, 6) << "the animation runs on from its current frame";
  game.wait(100);
  EXPECT_EQ(b.BlastFrame, 0);
  EXPECT_FALSE(b.imgBlast.Visible);
}

TEST_F(Hits, TheSharedExplosionJumpsToTheLaterShip) {
  game.run([&] {
    b.shpShield.BorderStyle = 0;
    b.Shield = b.Armour = b.Structure = 0;
    b.shpAllyShield[2].BorderStyle = 0;
    b.AllyShield[2] = b.AllyArmour[2] = b.AllyStructure[2] = 0;
  });
  gunHit(Side::Player, 0);
  game.wait(10);
  EXPECT_EQ(b.imgExplode.Left, 3277.5f);
  game.wait(40);
  gunHit(Side::Ally, 2);
  game.wait(10);
  EXPECT_FALSE(b.imgAlly[2].Visible);
  EXPECT_EQ(b.imgExplode.Left, 735);
  EXPECT_EQ(b.imgExplode.Top, 5047.5f);
  EXPECT_EQ(b.tmrExplode.Interval(), 10) << "both runs play into it";
  EXPECT_EQ(b.tmrAllyExp[2].Interval(), 10);
}

// ---- The animations.

struct Animation {
  Side side;
  int index;
  bool impact;
  const char* frames;    // "imgHitD" or "imgBlastC"
  bool clearsHitFlag;
};

std::ostream& operator<<(std::ostream& o, const Animation& a) {
  return o << (a.side == Side::Player ? "player " : a.side == Side::Foe ? "enemy " : "ally ") << a.index << (a.impact ? " impact" : " explosion");
}

class Flipbook : public Hits, public ::testing::WithParamInterface<Animation> {};

// Sixteen ticks show frames 0 to 15; the tick that shows frame 15 also hides
// the picture, and an enemy's or ally's impact then clears its hit flag.
TEST_P(Flipbook, ShowsTheSixteenFramesInOrderThenHides) {
  const Animation a = GetParam();
  Ship s = shipOf(b, a.side, a.index);
  rt::Picture& display = a.impact ? *s.impact : *s.explosion;
  Integer& frame = a.impact ? *s.impactFrame : *s.explosionFrame;
  rt::Timer& timer = a.impact ? *s.impactTimer : *s.explosionTimer;
  const Single left = display.Left, top = display.Top;
  game.run([&] {
    if (s.hitFlag) *s.hitFlag = -1;
    timer.setInterval(10);
  });
  for (int k = 0; k < 16; ++k) {
    game.wait(10);
    EXPECT_EQ(identity(display), std::string(a.frames) + "(" + std::to_string(k) + ")");
    EXPECT_EQ(display.Visible, k < 15) << "frame " << k;
    EXPECT_EQ(frame, k < 15 ? k + 1 : 0);
    if (s.hitFlag) {
      EXPECT_EQ(*s.hitFlag, k < 15 || !a.clearsHitFlag ? -1 : 0) << "frame " << k;
    }
  }
  EXPECT_EQ(timer.Interval(), 0);
  EXPECT_EQ(display.Left, left) << "frames never move or resize the picture";
  EXPECT_EQ(display.Top, top);
  EXPECT_EQ(display.Width, a.impact ? 705 : 1500);
}

INSTANTIATE_TEST_SUITE_P(Battle, Flipbook,
                         ::testing::Values(Animation{Side::Player, 0, true, "imgHitD", false},
                                           Animation{Side::Player, 0, false, "imgBlastC", false},
                                           Animation{Side::Foe, 9, true, "imgHitD", true},
                                           Animation{Side::Foe, 9, false, "imgBlastC", false},
                                           Animation{Side::Ally, 2, true, "imgHitD", true},
                                           Animation{Side::Ally, 2, false, "imgBlastC", false}));

TEST_F(Hits, OverlappingExplosionsShareThePictureWhichHidesOnlyWhenTheLaterRunEnds) {
  game.run([&] { b.tmrExplode.setInterval(10); });  // the player's: frames at 10 .. 160
  game.wait(55);
  game.run([&] { b.tmrAllyExp[1].setInterval(10); });  // ally 1's: frames at 65 .. 215
  game.waitUntil(150);
  EXPECT_EQ(identity(b.imgExplode), "imgBlastC(14)");
  game.waitUntil(160);
  EXPECT_FALSE(b.imgExplode.Visible) << "the player's run has ended";
  EXPECT_EQ(b.ExplodeFrame, 0);
  game.waitUntil(165);
  EXPECT_TRUE(b.imgExplode.Visible) << "the ally's run shows it again";
  EXPECT_EQ(identity(b.imgExplode), "imgBlastC(10)");
  game.waitUntil(205);
  EXPECT_TRUE(b.imgExplode.Visible);
  game.waitUntil(215);
  EXPECT_FALSE(b.imgExplode.Visible);
  EXPECT_EQ(b.AllyExplodeFrame[1], 0);
  EXPECT_EQ(b.tmrAllyExp[1].Interval(), 0);
  EXPECT_EQ(b.tmrExplode.Interval(), 0);
}

TEST_F(Hits, AnAnimationRunsOnWhilePaused) {
  game.key(kEscape);
  game.run([&] { b.tmrFoeExp[6].setInterval(10); });
  game.wait(80);
  EXPECT_EQ(b.FoeExplodeFrame[6], 8);
  game.wait(80);
  EXPECT_FALSE(b.imgFoeDie[6].Visible);
}

}  // namespace
}  // namespace battletest
