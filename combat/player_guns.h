#pragma once
// The player's gun: each trigger takes a pair of shots from a pool of 100,
// puts it on the ship's leading edge and pays one point of energy; the flight
// tick moves every pair, drops those that leave the screen and marks enemies hit.
#include "battle_state/battle_state.h"

namespace korvanth {

void playerTriggerTick(BattleState& f);  // tmrShot: one tick per press of the space bar
void playerFlightTick(BattleState& f);   // tmrFire: every 10 ms once the first pair flew

}  // namespace korvanth
