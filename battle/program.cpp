#include "battle/program.h"

#include "battle/frm_battle.h"

namespace korvanth {

void runGame(rt::App& app) {
  FrmBattle battle(app);
  battle.Show();
  app.runUntil([] { return false; });
}

}  // namespace korvanth
