#pragma once
// SDL's keys as the platform's virtual key codes the game expects: Enter 13
// (both Enter keys), Escape 27, Space 32, Left 37, Up 38, Right 39, Down 40
// (also the keypad's arrows, NumLock off), digits 48-57, letters 65-90,
// F1-F12 112-123. Every other key is ignored.
#include <SDL_keyboard.h>

#include "runtime/values.h"

namespace rt {

// The virtual key code for a key, or 0 when the game takes no such key.
// Letters follow the keyboard layout (the key that types "a" is 65); on a
// layout without Latin letters they follow the key's position, and the
// digits are the top row's keys on every layout, as the platform's own
// virtual keys are.
Integer virtualKeyFor(const SDL_Keysym& key);

// The shift argument of KeyDown for SDL's modifier state: 1 Shift, 2 Ctrl, 4 Alt.
Integer shiftStateFor(Uint16 modifiers);

}  // namespace rt
