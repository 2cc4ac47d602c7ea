#pragma once
// The state line: the program's present state as one JSON line, as the
// replay tool prints it at each `dump` and a recording's FILE.final.json
// holds it: the time, the form shown, and the state of each form the game
// names. Read it on the program's thread, between events.
#include <string>

#include "recording/game_names.h"
#include "runtime/forms/app.h"

namespace recording {

std::string stateLine(const rt::App& app, const GameNames& names);

}  // namespace recording
