#include "runtime/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "runtime/form.h"
#include "runtime/keymap.h"
#include "runtime/notice.h"

namespace rt {
namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr std::int64_t kFramePeriodNs = 1'000'000'000 / 60;  // at most 60 frames a second
// Longest sleep with nothing due: bounds how long a close request from a
// signal could sit unnoticed should it not wake the wait itself.
constexpr std::int64_t kMaxSleepMs = 100;
// While a recording is shown: how long the note on how to stop it stays,
// and how close together two presses of Escape must come to stop it.
constexpr std::int64_t kNoticeNs = 5'000'000'000;
constexpr std::int64_t kEscapeTwiceNs = 1'000'000'000;
constexpr const char* kShowingNotice = "A recorded game. Press Escape twice, or close the window, to stop.";

bool isInput(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_QUIT:
      return true;
    case SDL_WINDOWEVENT:
      return e.window.event == SDL_WINDOWEVENT_CLOSE;
    default:
      return false;
  }
}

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

struct SdlBackend::Pending {
  std::deque<SDL_Event> events;
};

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
    : options_(options), pending_(std::make_unique<Pending>()), pads_(std::make_unique<Pads>()) {
  platform::prepare();
  std::string error;
  screen_ = platform::open(title, error);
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
  platform::present(screen_, frame_);
  clock_ = RealClock(monotonicNs());
  if (options_.feed) noticeUntilNs_ = monotonicNs() + kNoticeNs;
}

SdlBackend::~SdlBackend() {
  pads_.reset();
  platform::close(screen_);
}

void SdlBackend::runUntil(App& app, const std::function<bool()>& done) {
  while (!done()) {
    const std::int64_t frameMs = clock_.frame(monotonicNs());
    // Input in arrival order, each after the ticks due before it arrived.
    SDL_PumpEvents();
    if (platform::closeRequested()) closeRequested(app);
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) pending_->events.push_back(e);
    while (!pending_->events.empty()) {
      if (!handleNextEvent(app, done)) return;
      if (done()) return;
    }
    if (!deliverPadKeys(app, done) || !deliverFed(app, done)) return;
    runTicksTo(app, frameMs);
    if (done()) return;
    FedInput next;
    if (options_.feed && !options_.feed->peek(next) && frameMs >= options_.feed->endsAt()) {
      runTicksTo(app, options_.feed->endsAt());
      closeRequested(app);  // the recording is over
    }
    showFrame(app);
    applyFullScreenRequest();
    waitForWork(app);
  }
}

bool SdlBackend::handleNextEvent(App& app, const std::function<bool()>& done) {
  if (isInput(pending_->events.front())) {
    runTicksTo(app, clock_.at(readingOf(pending_->events.front().common.timestamp)));
    if (done()) return false;  // the input belongs to whoever waits outside
  }
  SDL_Event e = pending_->events.front();
  pending_->events.pop_front();
  switch (e.type) {
    case SDL_QUIT:
      closeRequested(app);
    case SDL_KEYDOWN:
      deliverKey(app, e.key);
      break;
    case SDL_KEYUP:
      heldKeys_.erase(e.key.keysym.scancode);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) mousePressed_ = true;
      break;
    case SDL_MOUSEBUTTONUP:
      // A click is a press and a release in the window; it lands where released.
      if (e.button.button == SDL_BUTTON_LEFT && mousePressed_) {
        mousePressed_ = false;
        deliverClick(app, e.button.x, e.button.y);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      handleControllerEvent(app, e);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested(app);
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Held keys are let go: no key repeats while we are in the background.
          heldKeys_.clear();
          mousePressed_ = false;
          padKeys_.releaseAll();
          padDue_.clear();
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
  return true;
}

void SdlBackend::handleControllerEvent(App& app, const SDL_Event& e) {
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
      padKeys_.releasePad(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN: {
      PadControl control;
      if (padControlFor(e.cbutton.button, control))
        padKeys_.press(e.cbutton.which, control, readingOf(e.cbutton.timestamp));
      else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK && !options_.feed)
        clickNamed(app, options_.backButtonClicks);
      break;
    }
    case SDL_CONTROLLERBUTTONUP: {
      PadControl control;
      if (padControlFor(e.cbutton.button, control)) padKeys_.release(e.cbutton.which, control);
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        padKeys_.stickAxis(e.caxis.which, e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY, e.caxis.value,
                           readingOf(e.caxis.timestamp));
      break;
    default:
      break;
  }
}

bool SdlBackend::deliverPadKeys(App& app, const std::function<bool()>& done) {
  for (const auto& due : padKeys_.takeDue(monotonicNs())) padDue_.push_back(due);
  while (!padDue_.empty()) {
    const auto [arrivalNs, vk] = padDue_.front();
    runTicksTo(app, clock_.at(arrivalNs));
    if (done()) return false;
    padDue_.pop_front();
    giveKey(app, vk, 0, arrivalNs);
    if (done()) return false;
  }
  return true;
}

bool SdlBackend::deliverFed(App& app, const std::function<bool()>& done) {
  if (!options_.feed) return true;
  FedInput in;
  while (options_.feed->peek(in) && in.at <= clock_.now()) {
    runTicksTo(app, in.at);
    if (done()) return false;
    options_.feed->pop();
    dirty_ = true;
    if (Form* form = app.activeForm()) {
      if (in.kind == FedInput::Key)
        form->deliverKey(in.keyCode, 0);
      else
        form->clickNamed(in.target);
    }
    if (done()) return false;
  }
  return true;
}

void SdlBackend::deliverKey(App& app, const SDL_KeyboardEvent& key) {
  const SDL_Keysym& k = key.keysym;
  bool alt = (k.mod & KMOD_ALT) != 0;
  bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
  // The run time's own keys; the form never sees them.
  if ((alt && enter) || k.sym == SDLK_F11) {
    if (!key.repeat) toggleFullScreen();
    return;
  }
  if (alt && k.sym == SDLK_F4) closeRequested(app);  // where no window manager takes it first

  Integer vk = virtualKeyFor(k);
  if (vk == 0) return;
  if (key.repeat) {
    if (!heldKeys_.contains(k.scancode)) return;  // let go when the focus left
  } else {
    heldKeys_.insert(k.scancode);
  }
  giveKey(app, vk, shiftStateFor(k.mod), readingOf(key.timestamp));
}

void SdlBackend::giveKey(App& app, Integer vk, Integer shift, std::int64_t arrivalNs) {
  if (options_.feed) {
    if (vk == 27) escapeWhileShowing(app, arrivalNs);
    return;  // the recording's keys, not the player's
  }
  Form* form = app.activeForm();
  if (!form) return;
  dirty_ = true;
  lastKeyArrivalNs_ = arrivalNs;
  if (options_.recorder) options_.recorder->key(app.now(), vk);
  form->deliverKey(vk, shift);
}

void SdlBackend::escapeWhileShowing(App& app, std::int64_t arrivalNs) {
  if (lastEscapeNs_ >= 0 && arrivalNs - lastEscapeNs_ <= kEscapeTwiceNs) closeRequested(app);
  lastEscapeNs_ = arrivalNs;
}

void SdlBackend::deliverClick(App& app, int windowX, int windowY) {
  Form* form = app.activeForm();
  if (!form || options_.feed) return;
  // Window points to output pixels (more of them on a high-DPI screen), then
  // to the logical pixel under the pointer.
  const int lw = screen_.layout.width, lh = screen_.layout.height;
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(screen_.window, &ww, &wh);
  platform::outputSize(screen_, ow, oh);
  if (ww <= 0 || wh <= 0) return;
  double px = (windowX + 0.5) * ow / ww;
  double py = (windowY + 0.5) * oh / wh;
  Placement p = placeFrame(ow, oh, lw, lh);
  if (p.dest.w <= 0 || p.dest.h <= 0) return;
  auto lx = static_cast<int>(std::floor((px - p.dest.x) * lw / p.dest.w));
  auto ly = static_cast<int>(std::floor((py - p.dest.y) * lh / p.dest.h));
  if (lx < 0 || ly < 0 || lx >= lw || ly >= lh) return;  // on the black border
  dirty_ = true;
  const auto x = static_cast<Single>(lx * kTwipsPerPixel), y = static_cast<Single>(ly * kTwipsPerPixel);
  if (options_.recorder) options_.recorder->click(app.now(), form->clickTargetAt(x, y));
  form->clickAt(x, y);
}

void SdlBackend::clickNamed(App& app, const std::string& name) {
  Form* form = app.activeForm();
  if (!form || name.empty() || !form->reaches(name)) return;
  dirty_ = true;
  if (options_.recorder) options_.recorder->click(app.now(), name);
  form->clickNamed(name);
}

void SdlBackend::runTicksTo(App& app, std::int64_t time) {
  std::uint64_t before = app.scheduler().ticksRun();
  app.scheduler().advanceTo(time);
  if (app.scheduler().ticksRun() != before) dirty_ = true;
}

bool SdlBackend::noticeShown() const { return noticeUntilNs_ > 0; }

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

  platform::present(screen_, *shown);
  ++framesShown_;
}

void SdlBackend::applyFullScreenRequest() {
  if (!toggleWanted_) return;
  toggleWanted_ = false;
  if (platform::setFullScreen(screen_, !fullScreen_)) fullScreen_ = !fullScreen_;
  dirty_ = true;
}

void SdlBackend::waitForWork(App& app) {
  if (!pending_->events.empty() || !padDue_.empty() || toggleWanted_) return;
  std::int64_t now = monotonicNs();
  // Wake for the next due tick (at its exact time on the clock, so ticks
  // never drift), for the next frame when one is wanted, for a held pad
  // button's next repeat, for the recording's next input, or for input.
  std::int64_t wake = now + kMaxSleepMs * kNsPerMs;
  std::int64_t due = app.scheduler().nextDue();
  if (due >= 0) wake = std::min(wake, clock_.readingFor(due));
  if (dirty_) wake = std::min(wake, nextFrameNs_);
  if (padKeys_.nextRepeatNs() >= 0) wake = std::min(wake, padKeys_.nextRepeatNs());
  if (noticeShown()) wake = std::min(wake, noticeUntilNs_);
  FedInput next;
  if (options_.feed)
    wake = std::min(wake, clock_.readingFor(options_.feed->peek(next) ? next.at : options_.feed->endsAt()));
  // In a page everything waits for the next animation frame: ticks due by
  // then run at it, in order, and the frame shows them all at once.
  if (wake <= now && !platform::pacesFrames()) return;
  platform::wait(static_cast<int>(std::max<std::int64_t>(0, wake - now + kNsPerMs - 1) / kNsPerMs));
}

void SdlBackend::closeRequested(App& app) {
  closedFromOutside_ = true;
  if (options_.recorder) options_.recorder->closing(app);
  app.End();
}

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
