#include "battle/program.h"

#include "battle/frm_battle.h"

namespace korvanth {

namespace {

void run(rt::App& app, bool calm) {
  FrmBattle battle(app, calm);
  battle.Show();
  app.runUntil([] { return false; });
}

}  // namespace

void runGame(rt::App& app) { run(app, false); }

void runCalmGame(rt::App& app) { run(app, true); }

}  // namespace korvanth
