// Bringing a battle up: Load sizes the form, runs the intro and sets the
// counters; Activate lays out the frames, seeds the stars, gives the ship its
// picture and starts the battle's timers.
#include "backdrop/starfield.h"
#include "battle/frm_battle.h"
#include "combat/ship_members.h"
#include "intro/frm_intro.h"
#include "runtime/app.h"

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
    FrmIntro intro(app());
    intro.Show(true);
  }

  Shield = kStartPoints;
  Armour = kStartPoints;
  Structure = kStartPoints;
  Energy = kStartEnergy;
  MaxShield = Shield;
  MaxArmour = Armour;
  MaxStructure = Structure;
  MaxEnergy = Energy;
  shpShield.BorderWidth = Shield;
  for (int i = 0; i < kEnemies; ++i) {
    FoeShield[i] = kStartPoints;
    FoeArmour[i] = kStartPoints;
    FoeStructure[i] = kStartPoints;
    shpFoeShield[i].BorderWidth = FoeShield[i];
  }
  for (int i = 0; i < kAllies; ++i) {
    AllyShield[i] = kStartPoints;
    AllyArmour[i] = kStartPoints;
    AllyStructure[i] = kStartPoints;
    shpAllyShield[i].BorderWidth = AllyShield[i];
  }
}

void FrmBattle::Activate() {
  fraPause.Left = static_cast<rt::Single>(Width / 2.0 - fraPause.Width / 2.0);
  fraPause.Top = static_cast<rt::Single>(Height / 2.0 - fraPause.Height / 2.0);
  seedStarField(*this, StarX, StarY);
  imgShip.picture = imgUp.picture;
  fraStatus.Top = Height - fraStatus.Height;
  tmrStars.setInterval(100);
  tmrEnemy.setInterval(100);
  tmrAlly.setInterval(100);
  for (int k = 0; k < kEnemies; ++k) {
    centrePicture(imgFoeHit[k], imgEnemy[k]);
    centrePicture(imgFoeDie[k], imgEnemy[k]);
    tmrFoeShot[k].setInterval(10);
  }
}

}  // namespace korvanth
