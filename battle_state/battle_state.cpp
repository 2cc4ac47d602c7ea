/*
 * Builds the battle form by loading its pictures, then laying out its controls.
 */
#include "battle_state/battle_state.h"

namespace korvanth {

BattleState::BattleState(rt::App& app) : rt::Form(app, "frmBattle") {
  loadPictures();
  layOut();
}

}  // namespace korvanth
