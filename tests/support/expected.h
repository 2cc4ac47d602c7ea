#pragma once
// Checking printed dump lines against the lines of an .expected file.
//
// An expected line is either a whole line, compared field by field, or a
// partial check naming only what it cares about:
//   {"t":1000,"check":{"battle.vars.Energy":1000,"battle.controls.imgFoeHit.0.Left":-22.5}}
// Paths are dotted; array members are named by their index from 0. Numbers
// compare as numbers, so 4840, 4840.0 and 4.84e3 agree.
#include <string>
#include <string_view>

#include "tests/support/json_reader.h"

namespace replaytest {

// "" when the printed line satisfies the expected line, else what differs.
std::string compareLine(std::string_view expectedLine, std::string_view actualLine);

}  // namespace replaytest
