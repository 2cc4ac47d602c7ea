#pragma once
// The "Ship Status" panel: each bar is its value's share of its maximum of
// the border's width, and shortens from its right end.
#include "battle_state/battle_state.h"

namespace korvanth {

// Sizes the four bars from Shield, Armour, Structure and Energy.
void UpdateStatusBars(BattleState& f);

}  // namespace korvanth
