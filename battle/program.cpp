#include "battle/program.h"

#include "battle/frm_battle.h"

namespace korvanth {

// (Each on its own, no helper between: a page's build names every function
// on the stack while the game waits, game/web/asyncify-functions.txt.)
void runGame(rt::App& app) {
  FrmBattle battle(app);
  battle.Show();
  app.runUntil([] { return false; });
}

void runCalmGame(rt::App& app) {
  FrmBattle battle(app, true);
  battle.Show();
  app.runUntil([] { return false; });
}

}  // namespace korvanth
