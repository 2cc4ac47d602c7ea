#pragma once
// SDL's keys as the platform's virtual key codes the game expects
// (runtime/forms/key_codes.h): both Enter keys, Escape, Space, the arrows
// (also the keypad's, NumLock off), digits, letters and F1-F12. Every other
// key is ignored.
#include <SDL_keyboard.h>

#include <string>

#include "runtime/values/values.h"

namespace rt {

// The virtual key code for a key, or 0 when the game takes no such key.
// Letters follow the keyboard layout (the key that types "a" is 65); on a
// layout without Latin letters they follow the key's position, and the
// digits are the top row's keys on every layout, as the platform's own
// virtual keys are.
Integer virtualKeyFor(const SDL_Keysym& key);

// The window's own key for full screen (also Alt with either Enter).
inline constexpr SDL_Keycode kFullScreenKey = SDLK_F11;

// What a web page lets through to the window, as a JSON array of names in
// the browser's key events (KeyboardEvent.key): the keys the game plays
// with (the table virtualKeyFor reads), the full screen key and the
// modifier keys whose state the game reads (shiftStateFor).
std::string pageKeyNames();

// The shift argument of KeyDown for SDL's modifier state: 1 Shift, 2 Ctrl, 4 Alt.
Integer shiftStateFor(Uint16 modifiers);

}  // namespace rt
