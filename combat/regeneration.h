#pragma once
// Energy comes back one point every 500 ms and the shield one point every
// 2 s, while the ship lives; the status bars follow.
#include "battle_state/battle_state.h"

namespace korvanth {

void energyRegenTick(BattleState& f);
void shieldRegenTick(BattleState& f);

}  // namespace korvanth
