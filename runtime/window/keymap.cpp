#include "runtime/window/keymap.h"

#include "runtime/forms/key_codes.h"

namespace rt {

Integer virtualKeyFor(const SDL_Keysym& key) {
  const SDL_Keycode sym = key.sym;
  const SDL_Scancode code = key.scancode;
  // SDL's keycodes for printable keys are the characters they type.
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Integer>('A' + (sym - SDLK_a));
  bool nonLatinCharacter = sym >= 128 && !(sym & SDLK_SCANCODE_MASK);
  if (nonLatinCharacter && code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Integer>('A' + (code - SDL_SCANCODE_A));
  // The top row runs 1..9, 0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return static_cast<Integer>('1' + (code - SDL_SCANCODE_1));
  if (code == SDL_SCANCODE_0) return '0';
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<Integer>(keys::kF1 + (sym - SDLK_F1));
  // With NumLock off the keypad's 8, 2, 4 and 6 are its arrow keys.
  if (!(key.mod & KMOD_NUM)) {
    switch (sym) {
      case SDLK_KP_4: return keys::kLeft;
      case SDLK_KP_8: return keys::kUp;
      case SDLK_KP_6: return keys::kRight;
      case SDLK_KP_2: return keys::kDown;
      default: break;
    }
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return keys::kEnter;
    case SDLK_ESCAPE:
      return keys::kEscape;
    case SDLK_SPACE:
      return keys::kSpace;
    case SDLK_LEFT:
      return keys::kLeft;
    case SDLK_UP:
      return keys::kUp;
    case SDLK_RIGHT:
      return keys::kRight;
    case SDLK_DOWN:
      return keys::kDown;
    default:
      return 0;
  }
}

Integer shiftStateFor(Uint16 modifiers) {
  Integer shift = 0;
  if (modifiers & KMOD_SHIFT) shift |= keys::kShiftMask;
  if (modifiers & KMOD_CTRL) shift |= keys::kCtrlMask;
  if (modifiers & KMOD_ALT) shift |= keys::kAltMask;
  return shift;
}

}  // namespace rt
