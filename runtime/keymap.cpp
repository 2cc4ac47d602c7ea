/*
 * Turns an SDL key event into the game's virtual key code, and SDL's modifier flags into the
 * KeyDown shift bits; both functions are pure lookups with no shared state.
 */
#include "runtime/keymap.h"

namespace rt {

Integer virtualKeyFor(const SDL_Keysym& key) {
  const SDL_Keycode sym = key.sym;
  const SDL_Scancode code = key.scancode;
  // SDL's keycodes for printable keys are the characters they type.
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Integer>('A' + (sym - SDLK_a));
  // A keycode of 128 or more without the scancode flag is a character outside ASCII, so the letter
  // comes from the key's position instead: the key in the A position gives 65.
  bool nonLatinCharacter = sym >= 128 && !(sym & SDLK_SCANCODE_MASK);
  if (nonLatinCharacter && code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Integer>('A' + (code - SDL_SCANCODE_A));
  // The top row runs 1..9, 0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return static_cast<Integer>('1' + (code - SDL_SCANCODE_1));
  if (code == SDL_SCANCODE_0) return '0';
  // F1 gives 112 and F12 gives 123, since SDL numbers F1 to F12 consecutively.
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<Integer>(112 + (sym - SDLK_F1));
  // With NumLock off the keypad's 8, 2, 4 and 6 are its arrow keys.
  if (!(key.mod & KMOD_NUM)) {
    switch (sym) {
      case SDLK_KP_4: return 37;
      case SDLK_KP_8: return 38;
      case SDLK_KP_6: return 39;
      case SDLK_KP_2: return 40;
      default: break;
    }
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_ESCAPE:
      return 27;
    case SDLK_SPACE:
      return 32;
    case SDLK_LEFT:
      return 37;
    case SDLK_UP:
      return 38;
    case SDLK_RIGHT:
      return 39;
    case SDLK_DOWN:
      return 40;
    default:
      return 0;
  }
}

// The bits combine: Ctrl with Shift gives 3.
Integer shiftStateFor(Uint16 modifiers) {
  Integer shift = 0;
  if (modifiers & KMOD_SHIFT) shift |= 1;
  if (modifiers & KMOD_CTRL) shift |= 2;
  if (modifiers & KMOD_ALT) shift |= 4;
  return shift;
}

}  // namespace rt
