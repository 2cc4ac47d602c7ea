// korvanth-gamepad-test: the real game in the real window, played with a
// gamepad that SDL makes up (a virtual joystick of the game controller
// kind), so no device is needed. It checks that each button reaches the
// game as its key, that a held stick moves the ship as a held arrow key
// does (at once, then repeating), that pads plugged in during the game work,
// two at once, and that Back while paused is "Abort Mission". It prints what it
// saw, one line a check, and exits 0 when all held, 1 when one did not.
#include <SDL.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/frm_battle.h"
#include "battle/program.h"
#include "runtime/window/sdl_backend.h"

namespace {

// Every key and click handed to the game, as the window notes them.
class KeyLog : public rt::InputRecorder {
 public:
  struct Entry {
    std::int64_t t;
    int key;  // 0 for a click
    std::string target;
  };
  std::vector<Entry> entries;
  void start(int, int) override {}
  void key(std::int64_t t, rt::Integer keyCode) override { entries.push_back({t, keyCode, {}}); }
  void click(std::int64_t t, const std::string& target) override { entries.push_back({t, 0, target}); }
  void closing(const rt::App&) override {}
  void ended(std::int64_t) override {}
  int count(int key, std::size_t from = 0) const {
    int n = 0;
    for (std::size_t i = from; i < entries.size(); ++i) n += entries[i].key == key;
    return n;
  }
};

// A game controller made up by SDL.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Korvanth test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) joystick_ = SDL_JoystickOpen(index);
  }
  ~VirtualPad() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  bool ok() const { return joystick_ != nullptr; }
  void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
  void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, a, value); }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

// Steps at set times on the real clock, run between frames.
struct Step {
  double atSeconds;
  std::function<void()> act;
};

}  // namespace

int main() {
  // Under a bare X server the window may never get the keyboard focus, and
  // SDL drops a pad's events while it has not.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  KeyLog log;
  rt::WindowOptions options;
  options.input.recorder = &log;
  options.input.backButtonClicks = "cmdExit";
  bool allHeld = true;
  auto check = [&](bool held, const std::string& what) {
    std::printf("%s: %s\n", held ? "ok" : "FAILED", what.c_str());
    std::fflush(stdout);
    allHeld = allHeld && held;
  };

  int status = rt::runInWindow("Korvanth gamepad test", [&](rt::App& app) {
    auto& window = dynamic_cast<rt::SdlBackend&>(*app.backend());
    auto battle = [&app]() -> korvanth::FrmBattle& {
      return *static_cast<korvanth::FrmBattle*>(app.findForm("frmBattle"));
    };
    std::unique_ptr<VirtualPad> pad, second;
    rt::Single shipLeft = 0;
    std::size_t mark = 0, mark2 = 0;
    const std::vector<Step> steps = {
        {0.3, [&] { app.activeForm()->clickNamed("frmIntro"); }},  // into the battle
        // Plugged in during the game.
        {0.6, [&] {
           pad = std::make_unique<VirtualPad>();
           check(pad->ok(), "a virtual game controller is plugged in");
         }},
        {1.0, [&] {
           mark = log.entries.size();
           pad->button(SDL_CONTROLLER_BUTTON_A, true);
         }},
        {1.1, [&] { pad->button(SDL_CONTROLLER_BUTTON_A, false); }},
        {1.2, [&] { pad->button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); }},
        {1.3, [&] { pad->button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false); }},
        {1.4, [&] { pad->button(SDL_CONTROLLER_BUTTON_X, true); }},
        {1.5, [&] { pad->button(SDL_CONTROLLER_BUTTON_X, false); }},
        {1.6, [&] { pad->button(SDL_CONTROLLER_BUTTON_Y, true); }},
        {1.7, [&] { pad->button(SDL_CONTROLLER_BUTTON_Y, false); }},
        {1.9, [&] {
           check(log.count(32, mark) == 1, "A is Space, once for a short press");
           check(log.count(39, mark) == 1, "the D-pad's right is the Right arrow");
           check(log.count(13, mark) == 2, "X and Y are Enter");
           check(battle().HyperOn == 0, "hyperspace went on and off again");
           // Hold the stick left, past the dead zone, for 0.7 s: the first key,
           // then repeats from half a second on (about eight keys, far from
           // the left edge, 19 steps away).
           shipLeft = battle().imgShip.Left;
           mark = log.entries.size();
           pad->axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
         }},
        {2.6, [&] {
           pad->axis(SDL_CONTROLLER_AXIS_LEFTX, -2000);  // back inside the dead zone
           const int lefts = log.count(37, mark);
           const rt::Single moved = shipLeft - battle().imgShip.Left;
           check(lefts >= 3, "a held stick repeats the Left arrow (" + std::to_string(lefts) + " keys)");
           check(moved == 200.0f * static_cast<rt::Single>(lefts),
                 "the ship went " + std::to_string(static_cast<int>(moved)) + " twips left, 200 a key");
         }},
        // (A repeat due before the release reached the game still counts.)
        {2.7, [&] { mark = log.entries.size(); }},
        // A second pad beside the first: its buttons count too.
        {3.1, [&] {
           second = std::make_unique<VirtualPad>();
           check(second->ok(), "a second controller is plugged in");
         }},
        {3.2, [&] {
           mark2 = log.entries.size();
           second->button(SDL_CONTROLLER_BUTTON_A, true);
         }},
        {3.3, [&] {
           second->button(SDL_CONTROLLER_BUTTON_A, false);
           check(log.count(37, mark) == 0, "the stick let go, the keys stop");
           check(log.count(32, mark2) == 1, "the second controller's A is Space");
           pad->button(SDL_CONTROLLER_BUTTON_START, true);
         }},
        {3.4, [&] {
           pad->button(SDL_CONTROLLER_BUTTON_START, false);
           check(battle().fraPause.Visible, "Start is Escape: the game is paused");
         }},
        {3.6, [&] { pad->button(SDL_CONTROLLER_BUTTON_BACK, true); }},  // "Abort Mission": the game ends
    };
    std::size_t next = 0;
    const std::int64_t startNs = rt::SdlBackend::monotonicNs();
    window.afterCompose = [&](std::int64_t) {
      const double seconds = static_cast<double>(rt::SdlBackend::monotonicNs() - startNs) / 1e9;
      while (next < steps.size() && steps[next].atSeconds <= seconds) steps[next++].act();
    };
    korvanth::runGame(app);
  }, options);
  check(!log.entries.empty() && log.entries.back().target == "cmdExit", "Back while paused clicks Abort Mission");
  check(status == 0, "the game ended with status 0");
  return allHeld ? 0 : 1;
}
