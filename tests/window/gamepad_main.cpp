// korvanth-gamepad-test: the real game in the real window, played with a
// gamepad that SDL makes up (a virtual joystick of the game controller
// kind), so no device is needed. It checks that each button reaches the
// game as its key, that a held stick moves the ship as a held arrow key
// does (at once, then repeating), that pads plugged in during the game work,
// two at once, and that Back while paused is "Abort Mission". It prints what it
// saw, one line a check, and exits 0 when all held, 1 when one did not.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/frm_battle.h"
#include "battle/program.h"
#include "runtime/window/run_in_window.h"
#include "runtime/window/window_backend.h"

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
  // The game has opened this pad as a game controller (its events reach it).
  SDL_GameController* opened() const {
    return joystick_ ? SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(joystick_)) : nullptr;
  }
  void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
  void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, a, value); }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

// Steps run between frames, each once what it waits for holds (at once
// when it waits for nothing); a step that waits past kStepSeconds fails the
// test there.
struct Step {
  const char* waitsFor;
  std::function<bool()> ready;
  std::function<void()> act;
};
constexpr double kStepSeconds = 10;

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
    auto& window = dynamic_cast<rt::WindowBackend&>(*app.backend());
    auto battle = [&app]() -> korvanth::FrmBattle& {
      return *static_cast<korvanth::FrmBattle*>(app.findForm("frmBattle"));
    };
    std::unique_ptr<VirtualPad> pad, second;
    rt::Single shipLeft = 0;
    std::size_t mark = 0, mark2 = 0;
    auto shown = [&app](const char* form) {
      return [&app, form] { return app.activeForm() && app.activeForm()->name() == form; };
    };
    auto keys = [&log](int key, const std::size_t& from, int n) {
      return [&log, key, &from, n] { return log.count(key, from) >= n; };
    };
    const std::vector<Step> steps = {
        {"the intro", shown("frmIntro"), [&] { app.activeForm()->clickNamed("frmIntro"); }},  // into the battle
        // Plugged in during the game.
        {"the battle", shown("frmBattle"), [&] {
           pad = std::make_unique<VirtualPad>();
           check(pad->ok(), "a virtual game controller is plugged in");
         }},
        {"the game to open the pad", [&] { return pad->opened() != nullptr; }, [&] {
           mark = log.entries.size();
           pad->button(SDL_CONTROLLER_BUTTON_A, true);
         }},
        {"A's key", keys(32, mark, 1), [&] {
           pad->button(SDL_CONTROLLER_BUTTON_A, false);
           pad->button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
         }},
        {"the D-pad's key", keys(39, mark, 1), [&] {
           pad->button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
           pad->button(SDL_CONTROLLER_BUTTON_X, true);
         }},
        {"X's key", keys(13, mark, 1), [&] {
           pad->button(SDL_CONTROLLER_BUTTON_X, false);
           pad->button(SDL_CONTROLLER_BUTTON_Y, true);
         }},
        {"Y's key", keys(13, mark, 2), [&] {
           pad->button(SDL_CONTROLLER_BUTTON_Y, false);
           check(log.count(32, mark) == 1, "A is Space, once for a short press");
           check(log.count(39, mark) == 1, "the D-pad's right is the Right arrow");
           check(log.count(13, mark) == 2, "X and Y are Enter");
           check(battle().HyperOn == 0, "hyperspace went on and off again");
           // Hold the stick left, past the dead zone, until it has repeated:
           // the first key, then repeats from half a second on (far from the
           // left edge, 19 steps away).
           shipLeft = battle().imgShip.Left;
           mark = log.entries.size();
           pad->axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
         }},
        {"the stick's repeats", keys(37, mark, 3), [&] {
           pad->axis(SDL_CONTROLLER_AXIS_LEFTX, -2000);  // back inside the dead zone
           const int lefts = log.count(37, mark);
           const rt::Single moved = shipLeft - battle().imgShip.Left;
           check(lefts >= 3, "a held stick repeats the Left arrow (" + std::to_string(lefts) + " keys)");
           check(moved == 200.0f * static_cast<rt::Single>(lefts),
                 "the ship went " + std::to_string(static_cast<int>(moved)) + " twips left, 200 a key");
         }},
        // (A repeat due before the release reached the game still counts.)
        {"the stick let go", [&] { return SDL_GameControllerGetAxis(pad->opened(), SDL_CONTROLLER_AXIS_LEFTX) == -2000; },
         [&] {
           mark = log.entries.size();
           // A second pad beside the first: its buttons count too.
           second = std::make_unique<VirtualPad>();
           check(second->ok(), "a second controller is plugged in");
         }},
        {"the game to open the second pad", [&] { return second->opened() != nullptr; }, [&] {
           mark2 = log.entries.size();
           second->button(SDL_CONTROLLER_BUTTON_A, true);
         }},
        {"the second pad's A", keys(32, mark2, 1), [&] {
           second->button(SDL_CONTROLLER_BUTTON_A, false);
           check(log.count(37, mark) == 0, "the stick let go, the keys stop");
           check(log.count(32, mark2) == 1, "the second controller's A is Space");
           pad->button(SDL_CONTROLLER_BUTTON_START, true);
         }},
        {"the pause", [&] { return battle().fraPause.Visible; }, [&] {
           pad->button(SDL_CONTROLLER_BUTTON_START, false);
           check(battle().fraPause.Visible, "Start is Escape: the game is paused");
         }},
        {"Start let go", [&] { return SDL_GameControllerGetButton(pad->opened(), SDL_CONTROLLER_BUTTON_START) == 0; },
         [&] { pad->button(SDL_CONTROLLER_BUTTON_BACK, true); }},  // "Abort Mission": the game ends
    };
    std::size_t next = 0;
    std::int64_t stepStartNs = rt::WindowBackend::monotonicNs();
    window.afterCompose = [&](std::int64_t) {
      while (next < steps.size() && steps[next].ready()) {
        steps[next++].act();
        stepStartNs = rt::WindowBackend::monotonicNs();
      }
      const double waited = static_cast<double>(rt::WindowBackend::monotonicNs() - stepStartNs) / 1e9;
      if (next < steps.size() && waited > kStepSeconds) {
        check(false, std::string("waited ") + std::to_string(static_cast<int>(kStepSeconds)) + " s for " +
                         steps[next].waitsFor);
        std::_Exit(1);
      }
    };
    korvanth::runGame(app);
  }, options);
  check(!log.entries.empty() && log.entries.back().target == "cmdExit", "Back while paused clicks Abort Mission");
  check(status == 0, "the game ended with status 0");
  return allHeld ? 0 : 1;
}
