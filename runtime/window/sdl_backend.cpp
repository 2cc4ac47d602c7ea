#include "runtime/window/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <optional>
#include <unordered_map>
#include <utility>

#include "runtime/drawing/compose.h"
#include "runtime/drawing/notice.h"
#include "runtime/forms/form.h"
#include "runtime/window/keymap.h"

namespace rt {
namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr std::int64_t kFramePeriodNs = 1'000'000'000 / 60;  // at most 60 frames a second
// Longest sleep with nothing due: bounds how long a close request from a
// signal could sit unnoticed should it not wake the wait itself.
constexpr std::int64_t kMaxSleepMs = 100;
// While a recording is shown: how long the note on how to stop it stays.
constexpr std::int64_t kNoticeNs = 5'000'000'000;
constexpr const char* kShowingNotice = "A recorded game. Press Escape twice, or close the window, to stop.";

// The monotonic reading at which an event with SDL's millisecond timestamp arrived.
std::int64_t readingOf(Uint32 timestamp) {
  Uint32 ticks = SDL_GetTicks();
  std::int64_t now = SdlBackend::monotonicNs();
  auto ago = static_cast<Sint32>(ticks - timestamp);  // wraps correctly after 49 days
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
struct SdlBackend::Pads {
  std::unordered_map<SDL_JoystickID, SDL_GameController*> open;
  ~Pads() {
    for (auto& [id, pad] : open) SDL_GameControllerClose(pad);
  }
};

std::int64_t SdlBackend::monotonicNs() {
  static const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 count = SDL_GetPerformanceCounter();
  // Split so that count * 1e9 cannot overflow.
  return static_cast<std::int64_t>(count / frequency * 1'000'000'000ULL +
                                   count % frequency * 1'000'000'000ULL / frequency);
}

SdlBackend::SdlBackend(const char* title, const WindowOptions& options)
    : options_(options),
      input_(clock_, {options.recorder, options.feed, options.backButtonClicks}),
      pads_(std::make_unique<Pads>()) {
  platform::prepare();
  std::string error;
  screen_ = platform::open(title, {options.designWidth, options.designHeight}, error);
  if (!screen_.window) throw DisplayUnavailable(error);

  if (options_.displayWidth > 0 && options_.displayHeight > 0 &&
      !platform::resize(screen_, options_.displayWidth, options_.displayHeight, error)) {
    platform::close(screen_);
    throw DisplayUnavailable(error);
  }
  const int w = screen_.layout.width, h = screen_.layout.height;
  SDL_StopTextInput();                          // keys only, no text entry or input method
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);  // only clicks matter: moving the mouse wakes nothing
  // Gamepads, plugged in now (SDL announces them as added) or later. A game
  // without them still runs.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  frame_.resize(w, h);
  // Show a black frame now: the renderer's first upload and present are by
  // far its slowest (shaders are built), and the ticks of the first moments
  // of the game should not wait for that.
  platform::present(screen_, frame_, 0);
  clock_ = RealClock(monotonicNs());
  if (options_.feed) noticeUntilNs_ = monotonicNs() + kNoticeNs;
}

SdlBackend::~SdlBackend() {
  pads_.reset();
  platform::close(screen_);
}

void SdlBackend::runUntil(App& app, const std::function<bool()>& done) {
  while (!done()) {
    clock_.frame(monotonicNs());
    SDL_PumpEvents();
    if (platform::closeRequested()) input_.closeRequest(monotonicNs());
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) translate(e);
    // Input in arrival order, each after the ticks due before it arrived,
    // then the ticks due by this frame.
    if (!input_.run(app, monotonicNs(), done)) return;
    if (input_.takeChanged()) dirty_ = true;
    if (done()) return;
    tellShown(app);
    showFrame(app);
    applyFullScreenRequest();
    waitForWork(app);
  }
}

void SdlBackend::translate(const SDL_Event& e) {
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
          dirty_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      platform::renderDeviceReset(screen_);
      dirty_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      dirty_ = true;
      break;
    default:
      break;
  }
}

void SdlBackend::translateKey(const SDL_KeyboardEvent& key) {
  const SDL_Keysym& k = key.keysym;
  const bool alt = (k.mod & KMOD_ALT) != 0;
  const bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
  // The run time's own keys; the form never sees them.
  if ((alt && enter) || k.sym == SDLK_F11) {
    if (!key.repeat) toggleFullScreen();
    return;
  }
  const std::int64_t ns = readingOf(key.timestamp);
  if (alt && k.sym == SDLK_F4) {  // where no window manager takes it first
    input_.closeRequest(ns);
    return;
  }
  input_.keyDown(ns, k.scancode, virtualKeyFor(k), shiftStateFor(k.mod), key.repeat != 0);
}

void SdlBackend::translateController(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        pads_->open[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_->open.find(e.cdevice.which); it != pads_->open.end()) {
        SDL_GameControllerClose(it->second);
        pads_->open.erase(it);
      }
      input_.padRemoved(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const std::int64_t ns = readingOf(e.cbutton.timestamp);
      PadControl control;
      if (padControlFor(e.cbutton.button, control))
        input_.padButton(ns, e.cbutton.which, control, down);
      else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK && down)
        input_.padBack(ns);
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        input_.padStick(readingOf(e.caxis.timestamp), e.caxis.which, e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY,
                        e.caxis.value);
      break;
    default:
      break;
  }
}

std::optional<std::pair<Single, Single>> SdlBackend::logicalPoint(int windowX, int windowY) const {
  // Window points to output pixels (more of them on a high-DPI screen), then
  // to the logical pixel under the pointer.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(screen_.window, &ww, &wh);
  platform::outputSize(screen_, ow, oh);
  const std::optional<std::pair<int, int>> p =
      logicalPixelAt(screen_.layout, ww, wh, ow, oh, windowX, windowY);
  if (!p) return std::nullopt;
  return std::pair{static_cast<Single>(p->first * kTwipsPerPixel), static_cast<Single>(p->second * kTwipsPerPixel)};
}

void SdlBackend::showFrame(App& app) {
  std::int64_t now = monotonicNs();
  if (noticeShown() && now >= noticeUntilNs_) {
    noticeUntilNs_ = 0;
    dirty_ = true;  // once more, without the notice
  }
  if (!dirty_) return;
  if (!platform::pacesFrames()) {
    if (now < nextFrameNs_) return;
    // Frames keep to a 60 Hz grid, so a slightly late one does not push the
    // next ones back; after a pause the grid starts again from now.
    nextFrameNs_ += kFramePeriodNs;
    if (nextFrameNs_ <= now) nextFrameNs_ = now + kFramePeriodNs;
  }
  // Nothing to see while minimised, or while another program has made the
  // window larger than the renderer can take: the game runs on, and the
  // window is drawn again when it can be.
  if (SDL_GetWindowFlags(screen_.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
  if (!platform::drawableFits(screen_)) return;
  dirty_ = false;

  const int w = screen_.layout.width, h = screen_.layout.height;
  const FrameBuffer* shown = &frame_;
  if (Form* form = app.activeForm()) {
    composeForm(*form, frame_);
  } else {
    frame_.resize(w, h);  // nothing shown: black
  }
  if (frame_.width != w || frame_.height != h) {
    // A form not the display's size: its top left part on black.
    staging_.resize(w, h);
    int cw = std::min(w, frame_.width), ch = std::min(h, frame_.height);
    for (int y = 0; y < ch; ++y)
      std::copy_n(frame_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame_.width, cw,
                  staging_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * w);
    shown = &staging_;
  }
  if (noticeShown()) {
    if (shown != &staging_) staging_ = frame_;
    drawNotice(staging_, kShowingNotice);
    shown = &staging_;
  }
  if (afterCompose) afterCompose(app.now());

  platform::present(screen_, *shown, app.now());
  ++framesShown_;
}

void SdlBackend::tellShown(App& app) {
  const Form* form = app.activeForm();
  const std::string& name = form ? form->name() : std::string();
  const bool back = form && !options_.backButtonClicks.empty() && form->reaches(options_.backButtonClicks);
  if (name == shownForm_ && back == backReachable_) return;
  shownForm_ = name;
  backReachable_ = back;
  platform::formShown(name, back);
}

void SdlBackend::applyFullScreenRequest() {
  if (!toggleWanted_) return;
  toggleWanted_ = false;
  if (platform::setFullScreen(screen_, !fullScreen_)) fullScreen_ = !fullScreen_;
  dirty_ = true;
}

void SdlBackend::waitForWork(App& app) {
  if (input_.waiting() || toggleWanted_) return;
  std::int64_t now = monotonicNs();
  // Wake for the next due tick (at its exact time on the clock, so ticks
  // never drift), for the next frame when one is wanted, for a held pad
  // button's next repeat or the recording's next input, or for input.
  std::int64_t wake = now + kMaxSleepMs * kNsPerMs;
  std::int64_t due = app.scheduler().nextDue();
  if (due >= 0) wake = std::min(wake, clock_.readingFor(due));
  if (dirty_) wake = std::min(wake, nextFrameNs_);
  if (input_.nextInputNs() >= 0) wake = std::min(wake, input_.nextInputNs());
  if (noticeShown()) wake = std::min(wake, noticeUntilNs_);
  // In a page everything waits for the next animation frame: ticks due by
  // then run at it, in order, and the frame shows them all at once.
  if (wake <= now && !platform::pacesFrames()) return;
  if (platform::wait(static_cast<int>(std::max<std::int64_t>(0, wake - now + kNsPerMs - 1) / kNsPerMs)))
    clock_.standStill(monotonicNs());
}

void holdCloseSignals() { platform::holdCloseSignals(); }

int runInWindow(const char* title, const std::function<void(App&)>& program, const WindowOptions& options) {
  // Messages start with the program's name: its title, as a command is spelt.
  std::string name = title;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  std::unique_ptr<SdlBackend> backend;
  try {
    backend = std::make_unique<SdlBackend>(title, options);
  } catch (const DisplayUnavailable& e) {
    std::fprintf(stderr, "%s: no display available (%s)\n", name.c_str(), e.what());
    return 1;
  }
  App app(backend->layout().width, backend->layout().height);
  app.setBackend(backend.get());
  if (options.recorder) options.recorder->start(app.widthPixels(), app.heightPixels());
  int status = 0;
  try {
    program(app);
  } catch (const ProgramEnd&) {
    // End, or a close request: a normal way out.
    if (options.recorder && !backend->closedFromOutside()) options.recorder->ended(app.now());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
    status = 1;
  }
  platform::ended(status);
  return status;
}

}  // namespace rt
