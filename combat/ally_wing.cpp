/*
 * Reveals the ally wing by making each ally picture visible.
 */
#include "combat/ally_wing.h"

namespace korvanth {

void allyWingEnters(BattleState& f) {
  for (int i = 0; i < kAllies; ++i) f.imgAlly[i].Visible = true;
}

}  // namespace korvanth
