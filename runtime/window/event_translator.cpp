/*
 * Turns SDL's queued events into calls on the window's input, each stamped with a monotonic
 * reading worked out from SDL's millisecond timestamp. take() pumps SDL and reports an outside
 * close request first. It then drains the queue one event at a time through translate(), which
 * hands keys and gamepad events on to their own translators. It returns the redraw flag that
 * events set along the way, and clears it. Game controllers are opened as they arrive and kept by
 * instance id in Pads, which closes any still open when it is replaced or destroyed.
 */
#include "runtime/window/event_translator.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>

#include "runtime/window/keymap.h"
#include "runtime/window/pacing.h"

namespace rt {
namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;

// The monotonic reading at which an event with SDL's millisecond timestamp arrived.
std::int64_t readingOf(Uint32 timestamp) {
  Uint32 ticks = SDL_GetTicks();
  std::int64_t now = monotonicNs();
  auto ago = static_cast<Sint32>(ticks - timestamp);  // wraps correctly after 49 days
  // ago is how long before this call the event arrived. Example: ticks 5000 and timestamp 4990
  // give ago 10, so the reading is now minus 10 ms. A timestamp later than the ticks reading gives
  // a negative ago, which is clamped to 0, so no reading ever lies past now.
  return now - std::max<Sint32>(ago, 0) * kNsPerMs;
}

// A gamepad's button as the control it stands for; Back and the rest have none.
bool padControlFor(Uint8 button, PadControl& control) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: control = PadControl::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: control = PadControl::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: control = PadControl::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: control = PadControl::DpadRight; return true;
    case SDL_CONTROLLER_BUTTON_A: control = PadControl::South; return true;
    case SDL_CONTROLLER_BUTTON_X: control = PadControl::West; return true;
    case SDL_CONTROLLER_BUTTON_Y: control = PadControl::North; return true;
    case SDL_CONTROLLER_BUTTON_START: control = PadControl::Start; return true;
    default: return false;
  }
}

}  // namespace

// The game controllers plugged in, by SDL's instance id.
struct EventTranslator::Pads {
  std::unordered_map<SDL_JoystickID, SDL_GameController*> open;
  ~Pads() {
    for (auto& [id, pad] : open) SDL_GameControllerClose(pad);
  }
};

EventTranslator::EventTranslator(WindowInput& input, platform::Screen& screen, FullScreen& fullScreen)
    : input_(input), screen_(screen), fullScreen_(fullScreen), pads_(std::make_unique<Pads>()) {}

EventTranslator::~EventTranslator() = default;

void EventTranslator::closePads() { pads_ = std::make_unique<Pads>(); }  // the old ones close as they go

bool EventTranslator::take() {
  SDL_PumpEvents();
  // This request carries no timestamp of its own, so it is stamped with the current reading,
  // before any queued event is taken.
  if (platform::closeRequested()) input_.closeRequest(monotonicNs());
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) translate(e);
  // Returns whether any event asked for a redraw since the last call, and resets the flag for the
  // next one.
  return std::exchange(redraw_, false);
}

void EventTranslator::translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      input_.closeRequest(readingOf(e.common.timestamp));
      break;
    case SDL_KEYDOWN:
      translateKey(e.key);
      break;
    case SDL_KEYUP:
      input_.keyUp(e.key.keysym.scancode);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Only the left button counts. The press carries no position; only the release is placed on
      // the logical display.
      if (e.button.button == SDL_BUTTON_LEFT) input_.mouseDown();
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT)
        input_.mouseUp(readingOf(e.button.timestamp), logicalPoint(e.button.x, e.button.y));
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      translateController(e);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          input_.closeRequest(readingOf(e.window.timestamp));
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input_.focusLost();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The window's contents may be stale or gone after these, so the next turn draws it
          // anew.
          redraw_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The textures are made again first, so the redraw asked for here has a texture to draw on.
      platform::renderDeviceReset(screen_);
      redraw_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      redraw_ = true;
      break;
    default:
      break;
  }
}

void EventTranslator::translateKey(const SDL_KeyboardEvent& key) {
  const SDL_Keysym& k = key.keysym;
  const bool alt = (k.mod & KMOD_ALT) != 0;
  const bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
  // The run time's own keys; the form never sees them.
  if ((alt && enter) || k.sym == kFullScreenKey) {
    // A held key repeats. Only its first press toggles the mode, and the repeats are still kept
    // from the form.
    if (!key.repeat) fullScreen_.toggle();
    return;
  }
  const std::int64_t ns = readingOf(key.timestamp);
  if (alt && k.sym == SDLK_F4) {  // where no window manager takes it first
    input_.closeRequest(ns);
    return;
  }
  // Every other key goes to the input with its virtual key, shift state and repeat flag.
  input_.keyDown(ns, k.scancode, virtualKeyFor(k), shiftStateFor(k.mod), key.repeat != 0);
}

void EventTranslator::translateController(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, `which` is a device index. The pad is kept under its joystick's
      // instance id, which later events carry as `which`.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        pads_->open[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_->open.find(e.cdevice.which); it != pads_->open.end()) {
        SDL_GameControllerClose(it->second);
        pads_->open.erase(it);
      }
      // The input hears of the removal whether or not the pad was in the map.
      input_.padRemoved(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const std::int64_t ns = readingOf(e.cbutton.timestamp);
      PadControl control;
      // Buttons that stand for a control report both press and release. Back reports only its
      // press, and any other button is dropped.
      if (padControlFor(e.cbutton.button, control))
        input_.padButton(ns, e.cbutton.which, control, down);
      else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK && down)
        input_.padBack(ns);
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      // Only the left stick's two axes count. The flag says whether this is the vertical one, and
      // value is SDL's raw axis reading.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        input_.padStick(readingOf(e.caxis.timestamp), e.caxis.which, e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY,
                        e.caxis.value);
      break;
    default:
      break;
  }
}

std::optional<std::pair<Single, Single>> EventTranslator::logicalPoint(int windowX, int windowY) const {
  // Window points to output pixels (more of them on a high-DPI screen), then
  // to the logical pixel under the pointer.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(screen_.window, &ww, &wh);
  platform::outputSize(screen_, ow, oh);
  const std::optional<std::pair<int, int>> p =
      logicalPixelAt(screen_.layout, ww, wh, ow, oh, windowX, windowY);
  // Nothing when the point falls on the border around the logical display's image.
  if (!p) return std::nullopt;
  // Logical pixels become twips at 15 each. Example: pixel (10, 4) gives (150, 60).
  return std::pair{static_cast<Single>(p->first * kTwipsPerPixel), static_cast<Single>(p->second * kTwipsPerPixel)};
}

}  // namespace rt
