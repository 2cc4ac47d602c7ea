#include "runtime/window/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>

#include "runtime/forms/form.h"

namespace rt {
namespace {

// While a recording is shown: how long the note on how to stop it stays.
constexpr std::int64_t kNoticeNs = 5'000'000'000;

}  // namespace

WindowBackend::WindowBackend(const char* title, const WindowOptions& options,
                             platform::DisplayLost whenDisplayLost)
    : options_(options), input_(clock_, options.input, monotonicNs) {
  platform::prepare(std::move(whenDisplayLost));
  std::string error;
  platform::keepClear(options.keepClear);
  screen_ = platform::open(title, {options.designWidth, options.designHeight}, error);
  if (!screen_.window) throw DisplayUnavailable(error);

  if (options_.displayWidth > 0 && options_.displayHeight > 0 &&
      !platform::resize(screen_, options_.displayWidth, options_.displayHeight, error)) {
    platform::close(screen_);
    throw DisplayUnavailable(error);
  }
  SDL_StopTextInput();                          // keys only, no text entry or input method
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);  // only clicks matter: moving the mouse wakes nothing
  // Gamepads, plugged in now (SDL announces them as added) or later. A game
  // without them still runs.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  presenter_.showBlack();
  clock_ = RealClock(monotonicNs());
  if (options_.input.feed) presenter_.showNotice(monotonicNs() + kNoticeNs);
}

WindowBackend::~WindowBackend() {
  events_.closePads();
  platform::close(screen_);
}

void WindowBackend::runUntil(App& app, const std::function<bool()>& done) {
  while (!done() && step(app, done)) waitForWork(app);
}

bool WindowBackend::step(App& app, const std::function<bool()>& done) {
  const std::int64_t reading = monotonicNs();
  if (input_.feedBehind()) clock_.standStill(reading);  // the game waits for the recording's burst
  clock_.frame(reading);
  if (events_.take()) presenter_.redraw();
  // Input in arrival order, each after the ticks due before it arrived,
  // then the ticks due by this frame.
  if (!input_.run(app, monotonicNs(), done)) return false;
  if (input_.takeChanged()) presenter_.redraw();
  if (done()) return false;
  tellShown(app);
  presenter_.present(app, pacing_, monotonicNs(), afterCompose);
  if (fullScreen_.apply(screen_)) presenter_.redraw();
  return true;
}

void WindowBackend::tellShown(App& app) {
  const Form* form = app.activeForm();
  const std::string& name = form ? form->name() : std::string();
  const std::string& backControl = options_.input.backButtonClicks;
  const bool back = form && !backControl.empty() && form->reaches(backControl);
  if (name == shownForm_ && back == backReachable_) return;
  shownForm_ = name;
  backReachable_ = back;
  platform::formShown(name, back);
}

void WindowBackend::waitForWork(App& app) {
  if (input_.waiting() || fullScreen_.wanted()) return;
  // Wake for the next due tick (at its exact time on the clock, so ticks
  // never drift), for the next frame when one is wanted, for a held pad
  // button's next repeat or the recording's next input, for the note to go,
  // or for input.
  const std::int64_t now = monotonicNs();
  const std::int64_t due = app.scheduler().nextDue();
  std::int64_t tick = due >= 0 ? clock_.readingFor(due) : -1;
  // Nothing of a tick is seen before the frame after it: while frames are
  // shown, ticks due before the next frame's time run with it (in order, each
  // at its own time on the game's clock, input between them in its place)
  // rather than waking the loop once each.
  if (tick >= 0 && presenter_.showing()) tick = std::max(tick, pacing_.nextFrameNs());
  const std::int64_t frame = presenter_.redrawWanted() ? pacing_.nextFrameNs() : -1;
  if (pacing_.sleep(now, {tick, frame, input_.nextInputNs(), presenter_.noticeEndsNs()}))
    clock_.standStill(monotonicNs());
}

}  // namespace rt
