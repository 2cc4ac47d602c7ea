#pragma once
// What must hold of a battle at any moment, whatever the pilot did: counters
// within their ranges, shot pairs whole, flags and switches in their values,
// star and dot positions within the screen's margins, and so within 16 bits.
// Used by the soak test and the fuzzers.
#include <string>

#include "battle/frm_battle.h"

namespace korvanth {

// "" when every invariant holds, else the first that does not.
std::string battleInvariantViolation(const FrmBattle& b);

}  // namespace korvanth
