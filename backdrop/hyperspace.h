#pragma once
// Hyperspace: while on, every 10 ms the battle's surface is cleared and
// filled with 1000 dots of random colour at random places; once switched
// off, the same timer draws 1000 white dots a tick and holds the star field still.
#include "battle/frm_battle.h"

namespace korvanth {

void hyperspaceTick(FrmBattle& f);

}  // namespace korvanth
