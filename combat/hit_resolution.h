#pragma once
// Hits and the shield flash, for every ship: shield first, then armour, then
// structure; the next hit destroys the ship.
#include "combat/ship_members.h"

namespace korvanth {

// The ship's hit timer ticked: take one point off its outermost layer.
void hitTick(BattleState& f, Side side, int index);
// The ship's flash timer ticked: the ring's fill steps through the hatch
// patterns 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, then clears and the ring hides.
void shieldFlashTick(BattleState& f, Side side, int index);

}  // namespace korvanth
