#pragma once
// The window backend: one window that shows whichever form is shown, SDL2
// underneath, on a desktop and on Windows (full screen) and in a web page (a
// canvas). Each turn of its loop (step) takes SDL's events into the window's
// input rules (what the program gets, and when), runs the ticks and inputs
// due on the real clock, presents a frame if one is due and carries out a
// full-screen request; between turns it sleeps until the next thing due.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "runtime/forms/app.h"
#include "runtime/forms/display.h"
#include "runtime/input/real_clock.h"
#include "runtime/input/window_input.h"
#include "runtime/window/event_translator.h"
#include "runtime/window/full_screen.h"
#include "runtime/window/pacing.h"
#include "runtime/window/presenter.h"
#include "runtime/window/platform.h"
#include "runtime/window/window_options.h"

namespace rt {

// No display to open a window on, or the window could not be made.
struct DisplayUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class WindowBackend : public Backend {
 public:
  // Opens the window; the real clock starts when it returns. Throws
  // DisplayUnavailable. `whenDisplayLost`: see platform::prepare.
  WindowBackend(const char* title, const WindowOptions& options = {},
                platform::DisplayLost whenDisplayLost = nullptr);
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // The logical display chosen for the screen at start; it stays for the
  // whole run, in full screen and in a window.
  const DisplayLayout& layout() const { return screen_.layout; }

  // Turns of the loop, each followed by a sleep until the next is due, until
  // `done` (in a page the sleep gives control back to the browser until its
  // next animation frame).
  void runUntil(App& app, const std::function<bool()>& done) override;
  // One turn: SDL's events taken, the inputs and ticks due run in order, a
  // frame presented if one is due, a full-screen request carried out. False
  // when `done` became true on the way (or the program ended).
  bool step(App& app, const std::function<bool()>& done);

  // Asks for the other mode; requests coalesce until the turn ends.
  void toggleFullScreen() { fullScreen_.toggle(); }

  // Monotonic nanoseconds, the readings the real clock is fed with.
  static std::int64_t monotonicNs() { return rt::monotonicNs(); }
  const RealClock& clock() const { return clock_; }

  // For benchmarks and tests: called after each frame is composed and before
  // it is shown, with the frame's time on the game's clock.
  std::function<void(std::int64_t frameMs)> afterCompose;
  std::uint64_t framesShown() const { return presenter_.framesShown(); }
  // The monotonic reading at which the key being handled (or the last one) arrived.
  std::int64_t lastKeyArrivalNs() const { return input_.lastKeyArrivalNs(); }
  bool vsync() const { return screen_.vsync; }
  // True once the program was closed from outside (not by its own End).
  bool closedFromOutside() const { return input_.closedFromOutside(); }

 private:
  // Sleeps until the next tick, input or frame is due, or an event comes.
  void waitForWork(App& app);
  // Tells the platform when the shown form, or whether the Back button's
  // control can be clicked, has changed.
  void tellShown(App& app);

  WindowOptions options_;
  platform::Screen screen_;
  FullScreen fullScreen_;
  RealClock clock_{0};
  WindowInput input_;
  EventTranslator events_{input_, screen_, fullScreen_};
  Pacing pacing_;
  Presenter presenter_{screen_};
  std::string shownForm_;  // as last told
  bool backReachable_ = false;
};

}  // namespace rt
