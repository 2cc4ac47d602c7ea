#pragma once
// The game program: creates the start-up form frmBattle (whose Load shows the
// intro and waits for it) and runs until the program ends.
#include "runtime/forms/app.h"

namespace korvanth {

void runGame(rt::App& app);

}  // namespace korvanth
