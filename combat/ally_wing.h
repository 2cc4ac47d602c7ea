#pragma once
// The ally wing: six allies that wait hidden below the battle and enter it
// the moment the player's ship is destroyed.
#include "battle_state/battle_state.h"

namespace korvanth {

// Shows the six allies at their layout places, in index order. The player's
// ship is destroyed once at most (a hidden ship is never hit again), so the
// wing enters once per run.
void allyWingEnters(BattleState& f);

}  // namespace korvanth
