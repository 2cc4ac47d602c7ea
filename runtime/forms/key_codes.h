#pragma once
// The platform's virtual key codes, as KeyDown delivers them: the one table
// of key numbers the run time, the game and its tests use. Letters and
// digits are their own upper-case characters ('A' 65 .. 'Z' 90, '0' 48 ..
// '9' 57).
#include "runtime/values/values.h"

namespace rt::keys {

constexpr Integer kEnter = 13;  // both Enter keys
constexpr Integer kEscape = 27;
constexpr Integer kSpace = 32;
constexpr Integer kLeft = 37;
constexpr Integer kUp = 38;
constexpr Integer kRight = 39;
constexpr Integer kDown = 40;
constexpr Integer kF1 = 112;  // F1 .. F12 run on to 123

// KeyDown's shift argument: which modifier keys were held.
constexpr Integer kShiftMask = 1;
constexpr Integer kCtrlMask = 2;
constexpr Integer kAltMask = 4;

}  // namespace rt::keys
