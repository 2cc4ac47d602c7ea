#include "runtime/window/keymap.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "runtime/forms/key_codes.h"

namespace rt {

namespace {

// The keys the game plays with: SDL's key, the virtual key it is, and its
// name in a web page's key events (KeyboardEvent.key).
struct GameKey {
  SDL_Keycode sym;
  Integer key;
  const char* pageName;
};
constexpr GameKey kGameKeys[] = {
    {SDLK_RETURN, keys::kEnter, "Enter"},  {SDLK_RETURN2, keys::kEnter, "Enter"},
    {SDLK_KP_ENTER, keys::kEnter, "Enter"}, {SDLK_ESCAPE, keys::kEscape, "Escape"},
    {SDLK_SPACE, keys::kSpace, " "},       {SDLK_LEFT, keys::kLeft, "ArrowLeft"},
    {SDLK_UP, keys::kUp, "ArrowUp"},       {SDLK_RIGHT, keys::kRight, "ArrowRight"},
    {SDLK_DOWN, keys::kDown, "ArrowDown"},
};
constexpr const char* kFullScreenKeyPageName = "F11";  // the page's name for kFullScreenKey

}  // namespace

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
  for (const GameKey& k : kGameKeys)
    if (k.sym == sym) return k.key;
  return 0;
}

std::string pageKeyNames() {
  std::vector<std::string_view> names;
  auto add = [&](std::string_view name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (const GameKey& k : kGameKeys) add(k.pageName);
  add(kFullScreenKeyPageName);
  for (std::string_view modifier : {"Shift", "Control", "Alt"}) add(modifier);
  std::string json = "[";
  for (std::string_view name : names) json += (json.size() > 1 ? ",\"" : "\"") + std::string(name) + "\"";
  return json + "]";
}

Integer shiftStateFor(Uint16 modifiers) {
  Integer shift = 0;
  if (modifiers & KMOD_SHIFT) shift |= keys::kShiftMask;
  if (modifiers & KMOD_CTRL) shift |= keys::kCtrlMask;
  if (modifiers & KMOD_ALT) shift |= keys::kAltMask;
  return shift;
}

}  // namespace rt
