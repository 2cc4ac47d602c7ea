#pragma once
// Energy comes back one point every 500 ms and the shield one point every
// 2 s, while the ship lives; the status bars follow.
#include "battle/frm_battle.h"

namespace korvanth {

void energyRegenTick(FrmBattle& f);
void shieldRegenTick(FrmBattle& f);

}  // namespace korvanth
