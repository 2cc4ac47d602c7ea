#pragma once
// The game program: creates the start-up form frmBattle (whose Load shows the
// intro and waits for it) and runs until the program ends.
#include "runtime/forms/app.h"

namespace korvanth {

void runGame(rt::App& app);

// The least display the battle needs to be seen whole (the form's design
// size, in pixels): the formation's full width (it reaches 490 pixels) and
// the ship's start above the status panel's bottom (the ship reaches 366
// pixels down).
constexpr int kDesignWidth = 540;
constexpr int kDesignHeight = 400;

}  // namespace korvanth
