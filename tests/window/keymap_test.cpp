// SDL's keys as the platform's virtual key codes: the one part of the
// window's input that needs SDL's types, tested without a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include "runtime/forms/key_codes.h"
#include "runtime/window/keymap.h"

namespace {

using namespace rt::keys;

TEST(Keymap, SdlKeysBecomeThePlatformsVirtualKeys) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    int expected;
    Uint16 mod = KMOD_NONE;
  };
  const Case cases[] = {
      {SDL_SCANCODE_RETURN, SDLK_RETURN, kEnter},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kEnter},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kEscape},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, kSpace},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, kLeft},
      {SDL_SCANCODE_UP, SDLK_UP, kUp},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, kRight},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, kDown},
      {SDL_SCANCODE_A, SDLK_a, 'A'},
      {SDL_SCANCODE_Z, SDLK_z, 'Z'},
      {SDL_SCANCODE_Q, SDLK_a, 'A'},         // a layout with "a" elsewhere: the key that types it
      {SDL_SCANCODE_A, 0x0444, 'A'},          // a Cyrillic letter: the key's place
      {SDL_SCANCODE_0, SDLK_0, '0'},
      {SDL_SCANCODE_1, SDLK_1, '1'},
      {SDL_SCANCODE_9, SDLK_9, '9'},
      {SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},  // a top row that types signs: still the digits
      {SDL_SCANCODE_F1, SDLK_F1, kF1},
      {SDL_SCANCODE_F12, SDLK_F12, kF1 + 11},
      {SDL_SCANCODE_F13, SDLK_F13, 0},
      {SDL_SCANCODE_KP_1, SDLK_KP_1, 0},
      // The keypad's arrows with NumLock off; with it on they type digits, which the game ignores.
      {SDL_SCANCODE_KP_8, SDLK_KP_8, kUp},
      {SDL_SCANCODE_KP_2, SDLK_KP_2, kDown},
      {SDL_SCANCODE_KP_4, SDLK_KP_4, kLeft},
      {SDL_SCANCODE_KP_6, SDLK_KP_6, kRight},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, 0, KMOD_NUM},
      {SDL_SCANCODE_KP_8, SDLK_UP, kUp},  // a browser names the key by what it does
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kEnter, KMOD_NUM},
      {SDL_SCANCODE_TAB, SDLK_TAB, 0},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0},
      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0},
  };
  for (const Case& c : cases) {
    SDL_Keysym key{c.scancode, c.sym, c.mod, 0};
    EXPECT_EQ(rt::virtualKeyFor(key), c.expected) << SDL_GetScancodeName(c.scancode) << " / " << c.sym;
  }
  EXPECT_EQ(rt::shiftStateFor(KMOD_NONE), 0);
  EXPECT_EQ(rt::shiftStateFor(KMOD_RSHIFT | KMOD_LCTRL | KMOD_LALT | KMOD_NUM), kShiftMask | kCtrlMask | kAltMask);
}

}  // namespace
