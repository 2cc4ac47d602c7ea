/*
 * Builds each ship's member table by binding references to its controls and counters, and moves or
 * centres its pictures. The movers touch only what carriedControls lists, skipping the null slot
 * an ally leaves for the shared explosion picture.
 */
#include "combat/ship_members.h"

namespace korvanth {

ShipMember shipMember(BattleState& f, Side side, int i) {
  switch (side) {
    case Side::Player:
      // The index is ignored: the player has one set of controls.
      return {side,         f.imgShip,  f.shpShield, f.Shield,    f.ShieldFlash, f.tmrShield,
              f.Armour,     f.Structure, f.tmrHit,   nullptr,     f.imgBlast,    f.tmrBlast,
              f.BlastFrame, f.imgExplode, f.tmrExplode, f.ExplodeFrame};
    case Side::Foe:
      return {side,
              f.imgEnemy[i],
              f.shpFoeShield[i],
              f.FoeShield[i],
              f.FoeShieldFlash[i],
              f.tmrFoeShield[i],
              f.FoeArmour[i],
              f.FoeStructure[i],
              f.tmrFoeHit[i],
              &f.FoeHit[i],
              f.imgFoeHit[i],
              f.tmrFoeBlast[i],
              f.FoeBlastFrame[i],
              f.imgFoeDie[i],
              f.tmrFoeExp[i],
              f.FoeExplodeFrame[i]};
    case Side::Ally:
      break;
  }
  // Ally ship i, reached by the break in the switch; it explodes in the player's explosion picture
  // with its own timer and frame counter.
  return {side,
          f.imgAlly[i],
          f.shpAllyShield[i],
          f.AllyShield[i],
          f.AllyShieldFlash[i],
          f.tmrAllyShield[i],
          f.AllyArmour[i],
          f.AllyStructure[i],
          f.tmrAllyHit[i],
          &f.AllyHit[i],
          f.imgAllyHit[i],
          f.tmrAllyBlast[i],
          f.AllyBlastFrame[i],
          f.imgExplode,
          f.tmrAllyExp[i],
          f.AllyExplodeFrame[i]};
}

void moveShipDown(const ShipMember& m, rt::Single by) {
  for (rt::Control* c : carriedControls(m))
    if (c) c->Top = c->Top + by;
}

void moveShipAcross(const ShipMember& m, rt::Single by) {
  for (rt::Control* c : carriedControls(m))
    if (c) c->Left = c->Left + by;
}

void centrePicture(rt::Picture& p, const rt::Picture& t) {
  // Example: a target at Left 100 with Width 400 and a picture of Width 200 gives Left 100 + 200 −
  // 100 = 200.
  p.Left = static_cast<rt::Single>(static_cast<double>(t.Left) + t.Width / 2.0 - p.Width / 2.0);
  p.Top = static_cast<rt::Single>(static_cast<double>(t.Top) + t.Height / 2.0 - p.Height / 2.0);
}

}  // namespace korvanth
