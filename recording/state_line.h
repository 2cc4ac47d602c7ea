#pragma once
// The state line: the program's present state as one JSON line, as the
// replay tool prints it at each `dump` and a recording's FILE.final.json
// holds it. Read it on the program's thread, between events.
#include <string>

#include "runtime/forms/app.h"

namespace recording {

std::string stateLine(const rt::App& app);

}  // namespace recording
