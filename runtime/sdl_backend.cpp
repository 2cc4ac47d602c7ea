#include "runtime/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>

#include "runtime/form.h"
#include "runtime/keymap.h"

namespace rt {
namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr std::int64_t kFramePeriodNs = 1'000'000'000 / 60;  // at most 60 frames a second
// Longest sleep with nothing due: bounds how long a close request from a
// signal could sit unnoticed should it not wake the wait itself.
constexpr std::int64_t kMaxSleepMs = 100;
// Room left around a window for the desktop's title bar and panels.
constexpr int kWindowMargin = 64;

std::string sdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown SDL error";
}

bool isInput(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_QUIT:
      return true;
    case SDL_WINDOWEVENT:
      return e.window.event == SDL_WINDOWEVENT_CLOSE;
    default:
      return false;
  }
}

// The video drivers that put a window on a screen, in SDL's own order of
// preference. Left to itself SDL falls back to its offscreen driver and would
// run the game with nothing on screen. Wayland is tried only where a Wayland
// display is announced: probing for one elsewhere prints its own complaints.
std::string realVideoDrivers() {
  std::string drivers = "x11";
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const char* runtimeDir = SDL_getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  if ((wayland && *wayland) ||
      (runtimeDir && *runtimeDir && std::filesystem::exists(std::filesystem::path(runtimeDir) / "wayland-0", ignored)))
    drivers += ",wayland";
  return drivers + ",KMSDRM";
}

// The monotonic reading at which an event with SDL's millisecond timestamp arrived.
std::int64_t readingOf(Uint32 timestamp) {
  Uint32 ticks = SDL_GetTicks();
  std::int64_t now = SdlBackend::monotonicNs();
  auto ago = static_cast<Sint32>(ticks - timestamp);  // wraps correctly after 49 days
  return now - std::max<Sint32>(ago, 0) * kNsPerMs;
}

}  // namespace

struct SdlBackend::Pending {
  std::deque<SDL_Event> events;
};

std::int64_t SdlBackend::monotonicNs() {
  static const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 count = SDL_GetPerformanceCounter();
  // Split so that count * 1e9 cannot overflow.
  return static_cast<std::int64_t>(count / frequency * 1'000'000'000ULL +
                                   count % frequency * 1'000'000'000ULL / frequency);
}

SdlBackend::SdlBackend(const char* title) : pending_(std::make_unique<Pending>()) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");  // SIGINT and SIGTERM arrive as SDL_QUIT
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");  // the game runs on behind other windows
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");  // the user's choice stands, whatever it is
  // An empty SDL_VIDEODRIVER would otherwise win over a plain hint and let
  // SDL fall back to drawing nowhere; it counts as unset.
  if (!chosen || !*chosen)
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, realVideoDrivers().c_str(), SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const char* display = SDL_getenv("DISPLAY");
    throw DisplayUnavailable(std::string(display && *display ? "" : "DISPLAY is not set; ") + sdlError());
  }

  auto fail = [this](const std::string& why) {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    throw DisplayUnavailable(why);
  };

  int w = 1280, h = 720;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    w = desktop.w;
    h = desktop.h;
  }
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (!window_) fail(sdlError());
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);  // any renderer, software included
  if (!renderer_) fail(sdlError());
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

  // The physical pixels of the screen: the drawable, not the window's points.
  int pw = 0, ph = 0;
  if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) fail(sdlError());
  layout_ = layoutForScreen(pw, ph);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, layout_.width,
                               layout_.height);
  if (!texture_) fail(sdlError());
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);  // the frame's alpha byte is ignored
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_StopTextInput();  // keys only, no text entry or input method
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);  // only clicks matter: moving the mouse wakes nothing
  frame_.resize(layout_.width, layout_.height);
  // Show a black frame now: the renderer's first upload and present are by
  // far its slowest (shaders are built), and the ticks of the first moments
  // of the game should not wait for that.
  SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(), layout_.width * static_cast<int>(sizeof(std::uint32_t)));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  clock_ = RealClock(monotonicNs());
}

SdlBackend::~SdlBackend() {
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlBackend::runUntil(App& app, const std::function<bool()>& done) {
  while (!done()) {
    std::int64_t frameMs = clock_.frame(monotonicNs());
    // Input in arrival order, each after the ticks due before it arrived.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) pending_->events.push_back(e);
    while (!pending_->events.empty()) {
      if (!handleNextEvent(app, done)) return;
      if (done()) return;
    }
    runTicksTo(app, frameMs);
    if (done()) return;
    showFrame(app);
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
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested(app);
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Held keys are let go: no key repeats while we are in the background.
          heldKeys_.clear();
          mousePressed_ = false;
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
      // The renderer lost its textures; make ours again.
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   layout_.width, layout_.height);
      if (texture_) {
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
      }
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
  if (Form* form = app.activeForm()) {
    dirty_ = true;
    lastKeyArrivalNs_ = readingOf(key.timestamp);
    form->deliverKey(vk, shiftStateFor(k.mod));
  }
}

void SdlBackend::deliverClick(App& app, int windowX, int windowY) {
  Form* form = app.activeForm();
  if (!form) return;
  // Window points to output pixels (more of them on a high-DPI screen), then
  // to the logical pixel under the pointer.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  if (ww <= 0 || wh <= 0) return;
  double px = (windowX + 0.5) * ow / ww;
  double py = (windowY + 0.5) * oh / wh;
  Placement p = placeFrame(ow, oh, layout_.width, layout_.height);
  if (p.dest.w <= 0 || p.dest.h <= 0) return;
  auto lx = static_cast<int>(std::floor((px - p.dest.x) * layout_.width / p.dest.w));
  auto ly = static_cast<int>(std::floor((py - p.dest.y) * layout_.height / p.dest.h));
  if (lx < 0 || ly < 0 || lx >= layout_.width || ly >= layout_.height) return;  // on the black border
  dirty_ = true;
  form->clickAt(static_cast<Single>(lx * kTwipsPerPixel), static_cast<Single>(ly * kTwipsPerPixel));
}

void SdlBackend::runTicksTo(App& app, std::int64_t time) {
  std::uint64_t before = app.scheduler().ticksRun();
  app.scheduler().advanceTo(time);
  if (app.scheduler().ticksRun() != before) dirty_ = true;
}

void SdlBackend::showFrame(App& app) {
  std::int64_t now = monotonicNs();
  if (!dirty_ || now < nextFrameNs_) return;
  dirty_ = false;
  // Nothing to see while minimised: the game runs on, and the window is
  // drawn again when it is shown (restored, exposed).
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
  // Frames keep to a 60 Hz grid, so a slightly late one does not push the
  // next ones back; after a pause the grid starts again from now.
  nextFrameNs_ += kFramePeriodNs;
  if (nextFrameNs_ <= now) nextFrameNs_ = now + kFramePeriodNs;

  const int w = layout_.width, h = layout_.height;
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
  if (afterCompose) afterCompose(app.now());

  SDL_UpdateTexture(texture_, nullptr, shown->pixels.data(), w * static_cast<int>(sizeof(std::uint32_t)));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  Placement p = placeFrame(ow, oh, w, h);
  SDL_Rect dest{p.dest.x, p.dest.y, p.dest.w, p.dest.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
  SDL_RenderPresent(renderer_);
  ++framesShown_;
}

void SdlBackend::waitForWork(App& app) {
  if (!pending_->events.empty()) return;
  std::int64_t now = monotonicNs();
  // Wake for the next due tick (at its exact time on the clock, so ticks
  // never drift), for the next frame when one is wanted, or for input.
  std::int64_t wake = now + kMaxSleepMs * kNsPerMs;
  std::int64_t due = app.scheduler().nextDue();
  if (due >= 0) wake = std::min(wake, clock_.readingFor(due));
  if (dirty_) wake = std::min(wake, nextFrameNs_);
  if (wake <= now) return;
  auto timeoutMs = static_cast<int>((wake - now + kNsPerMs - 1) / kNsPerMs);
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, timeoutMs)) pending_->events.push_back(e);
}

void SdlBackend::closeRequested(App& app) { app.End(); }

void SdlBackend::toggleFullScreen() {
  if (fullScreen_) {
    // Sizes in the full-screen window tell how many pixels make a point.
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    double pixelsPerPoint = ww > 0 && ow > 0 ? static_cast<double>(ow) / ww : 1.0;
    if (SDL_SetWindowFullscreen(window_, 0) != 0) return;
    fullScreen_ = false;
    // The same logical display in a window: the largest whole-number
    // enlargement that leaves room for the desktop around it.
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect usable{0, 0, ww, wh};
    SDL_GetDisplayUsableBounds(display, &usable);
    auto points = [&](int pixels) { return static_cast<int>(std::ceil(pixels / pixelsPerPoint)); };
    int k = 1;
    while (points(layout_.width * (k + 1)) <= usable.w - kWindowMargin &&
           points(layout_.height * (k + 1)) <= usable.h - kWindowMargin)
      ++k;
    SDL_SetWindowSize(window_, points(layout_.width * k), points(layout_.height * k));
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  } else {
    // Cover the display first: where no window manager carries out the
    // full-screen request (a bare X server) the window still fills it.
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0) {
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
    }
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    fullScreen_ = true;
  }
  dirty_ = true;
}

int runInWindow(const char* title, const std::function<void(App&)>& program) {
  // Messages start with the program's name: its title, as a command is spelt.
  std::string name = title;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  std::unique_ptr<SdlBackend> backend;
  try {
    backend = std::make_unique<SdlBackend>(title);
  } catch (const DisplayUnavailable& e) {
    std::fprintf(stderr, "%s: no display available (%s)\n", name.c_str(), e.what());
    return 1;
  }
  App app(backend->layout().width, backend->layout().height);
  app.setBackend(backend.get());
  try {
    program(app);
  } catch (const ProgramEnd&) {
    // End, or a close request: a normal way out.
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
    return 1;
  }
  return 0;
}

}  // namespace rt
