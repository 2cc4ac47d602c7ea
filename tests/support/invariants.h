#pragma once
// What must hold of a battle at any moment, whatever the pilot did: counters
// within their ranges, shot pairs whole, flags and switches in their values,
// star and dot positions within the screen's margins, and so within 16 bits.
// And of the run time under it: the timer queue holds one entry per running
// timer, however often they were re-armed. Used by the soak test, the replay
// tool's tests and the fuzzers.
#include <string>

#include "battle/frm_battle.h"
#include "runtime/forms/app.h"

namespace korvanth {

// "" when every invariant holds, else the first that does not.
std::string battleInvariantViolation(const FrmBattle& b);

// "" when the scheduler's queue holds exactly one entry per timer with a
// non-zero Interval, over every form; call it between ticks.
std::string schedulerInvariantViolation(rt::App& app);

}  // namespace korvanth
