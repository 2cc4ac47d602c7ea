#pragma once
// The formations: every 100 ms the living enemies step down (wrapping to the
// top past the bottom edge) and the living allies step up, each carrying its
// ring and effect pictures, and a ship whose gun stopped gets it restarted.
#include "combat/ship_members.h"

namespace korvanth {

void formationTick(BattleState& f, Side side);

}  // namespace korvanth
