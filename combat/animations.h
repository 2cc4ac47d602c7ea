#pragma once
// The impact and explosion flipbooks: each tick copies the next of sixteen
// frame pictures into the ship's display picture.
#include "combat/ship_members.h"

namespace korvanth {

enum class Effect { Impact, Explosion };

void animationTick(BattleState& f, Side side, int index, Effect effect);

}  // namespace korvanth
