#pragma once
// The game's names as its recordings use them (battle/program.h), for tests
// that read or write scripts.
#include "battle/program.h"
#include "recording/game_names.h"

namespace testsupport {

inline constexpr recording::GameNames kGameNames{korvanth::kClickTargets, korvanth::kStateForms};

}  // namespace testsupport
