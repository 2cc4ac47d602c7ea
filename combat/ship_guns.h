#pragma once
// The enemies' and allies' guns: one shot each, fired from the ship's centre,
// down the screen for enemies and up for allies.
#include "combat/ship_members.h"

namespace korvanth {

// One tick of the shot timer of enemy or ally n.
void shipGunTick(BattleState& f, Side side, int n);

}  // namespace korvanth
