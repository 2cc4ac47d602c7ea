// Bringing a battle up: Load sizes the form, runs the intro and sets the
// counters; Activate lays out the frames, seeds the stars, gives the ship its
// picture and starts the battle's timers.
#include "backdrop/starfield.h"
#include "battle/frm_battle.h"
#include "combat/ship_members.h"
#include "intro/frm_intro.h"
#include "runtime/forms/app.h"

namespace korvanth {
namespace {

constexpr Integer kStartPoints = 3;     // shield, armour and structure of every ship
constexpr Integer kStartEnergy = 1000;

}  // namespace

void FrmBattle::Load() {
  Width = app().ScreenWidth();
  Height = app().ScreenHeight();

  // The intro runs modally; the regeneration ticks meanwhile find every
  // counter and maximum at 0 and change nothing.
  {
    FrmIntro intro(app(), calm_);
    intro.Show(true);
  }

  // Every ship, the player's first, then the enemies and the allies in
  // order, gets its shield, armour and structure and a ring as wide as its
  // shield; the player's ship also its energy and the four maxima, copies of
  // the counters' start values, before its ring.
  for (Side side : {Side::Player, Side::Foe, Side::Ally}) {
    for (int i = 0; i < shipCount(side); ++i) {
      ShipMember m = shipMember(*this, side, i);
      m.shield = kStartPoints;
      m.armour = kStartPoints;
      m.structure = kStartPoints;
      if (side == Side::Player) {
        Energy = kStartEnergy;
        MaxShield = Shield;
        MaxArmour = Armour;
        MaxStructure = Structure;
        MaxEnergy = Energy;
      }
      m.ring.BorderWidth = m.shield;
    }
  }
}

void FrmBattle::Activate() {
  fraPause.Left = static_cast<rt::Single>(Width / 2.0 - fraPause.Width / 2.0);
  fraPause.Top = static_cast<rt::Single>(Height / 2.0 - fraPause.Height / 2.0);
  seedStarField(*this, StarX, StarY);
  imgShip.picture = imgUp.picture;
  fraStatus.Top = Height - fraStatus.Height;
  setBattleMotion(100);
  for (int k = 0; k < kEnemies; ++k) {
    centrePicture(imgFoeHit[k], imgEnemy[k]);
    centrePicture(imgFoeDie[k], imgEnemy[k]);
    tmrFoeShot[k].setInterval(10);
  }
}

}  // namespace korvanth
