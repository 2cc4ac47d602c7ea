#include "combat/formation.h"

namespace korvanth {
namespace {

constexpr rt::Single kFormationStep = 100;  // twips per tick

}  // namespace

void formationTick(BattleState& f, Side side) {
  const bool enemies = side == Side::Foe;
  for (int i = 0; i < shipCount(side); ++i) {
    ShipMember m = shipMember(f, side, i);
    if (!m.picture.Visible) continue;  // a destroyed ship's pictures stay where it died
    moveShipDown(m, enemies ? kFormationStep : -kFormationStep);
    rt::Timer& gun = enemies ? f.tmrFoeShot[i] : f.tmrAllyShot[i];
    if (gun.Interval() == 0) gun.setInterval(10);
    // Past the bottom edge (strictly), all four tops go to 0: the ring and
    // pictures line up with the enemy's top edge from then on.
    if (enemies && m.picture.Top > f.Height)
      for (rt::Control* c : carriedControls(m)) c->Top = 0;
  }
}

}  // namespace korvanth
