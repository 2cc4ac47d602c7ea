#pragma once
// The window backend: one window that shows whichever form is shown, SDL2
// underneath, on a desktop (full screen) and in a web page (a canvas); what
// differs between the two is in sdl_platform.h. It runs ticks on the real
// clock (see real_clock.h), hands keys, clicks and a gamepad's buttons to the
// shown form after every tick due before they arrived, and presents the
// composed frame enlarged by a whole number, centred on black. Only these
// files (and keymap) touch SDL; the game sees the run time alone.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

#include "runtime/app.h"
#include "runtime/compose.h"
#include "runtime/display.h"
#include "runtime/gamepad_keys.h"
#include "runtime/input_feed.h"
#include "runtime/input_recorder.h"
#include "runtime/real_clock.h"
#include "runtime/sdl_platform.h"

union SDL_Event;
struct SDL_KeyboardEvent;

namespace rt {

// No display to open a window on, or the window could not be made.
struct DisplayUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  // Notes every key and click handed to the program (a recording).
  InputRecorder* recorder = nullptr;
  // Inputs in place of the player's (a recording shown again): the player's
  // keys and clicks are ignored, but for Escape twice within a second, which
  // ends the showing as closing the window does; the program ends when the
  // feed does.
  InputFeed* feed = nullptr;
  // A gamepad's Back button clicks the control of this name, where it can
  // be clicked (on screen, with a click handler).
  std::string backButtonClicks;
  // A logical display of this size instead of the screen's (a recording
  // shown again on the display it was made on); 0: the screen's.
  int displayWidth = 0, displayHeight = 0;
};

// Opens the window, runs `program` on an App of the logical display's size
// and returns the exit status: 0 when the program returns, calls End or is
// closed (window close, Alt+F4, SIGINT, SIGTERM, SIGHUP, the window
// destroyed), or its feed is over; 1 with one line on stderr, starting with
// the program's name (its title in lower case), when there is no display or
// the program fails.
int runInWindow(const char* title, const std::function<void(App&)>& program, const WindowOptions& options = {});

class SdlBackend : public Backend {
 public:
  // Opens the window; the real clock starts when it returns. Throws
  // DisplayUnavailable.
  SdlBackend(const char* title, const WindowOptions& options = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // The logical display chosen for the screen at start; it stays for the
  // whole run, in full screen and in a window.
  const DisplayLayout& layout() const { return screen_.layout; }

  void runUntil(App& app, const std::function<bool()>& done) override;

  bool fullScreen() const { return fullScreen_; }
  // Asks for the other mode; requests coalesce until the next frame.
  void toggleFullScreen() { toggleWanted_ = !toggleWanted_; }

  // Monotonic nanoseconds, the readings the real clock is fed with.
  static std::int64_t monotonicNs();
  const RealClock& clock() const { return clock_; }

  // For benchmarks and tests: called after each frame is composed and before
  // it is shown, with the frame's time on the game's clock.
  std::function<void(std::int64_t frameMs)> afterCompose;
  std::uint64_t framesShown() const { return framesShown_; }
  // The monotonic reading at which the key being handled (or the last one) arrived.
  std::int64_t lastKeyArrivalNs() const { return lastKeyArrivalNs_; }
  bool vsync() const { return screen_.vsync; }
  // True once the program was closed from outside (not by its own End).
  bool closedFromOutside() const { return closedFromOutside_; }

 private:
  struct Pending;  // events polled from SDL and not yet handled
  struct Pads;     // the game controllers plugged in

  // Handles the first pending event. False when `done` held once the ticks
  // due before it had run; the event then stays pending for an outer loop.
  bool handleNextEvent(App& app, const std::function<bool()>& done);
  void handleControllerEvent(App& app, const SDL_Event& e);
  // Each input after the ticks due by its time; false as above.
  bool deliverPadKeys(App& app, const std::function<bool()>& done);
  bool deliverFed(App& app, const std::function<bool()>& done);
  void escapeWhileShowing(App& app, std::int64_t arrivalNs);
  void deliverKey(App& app, const SDL_KeyboardEvent& key);
  void giveKey(App& app, Integer vk, Integer shift, std::int64_t arrivalNs);
  void deliverClick(App& app, int windowX, int windowY);
  void clickNamed(App& app, const std::string& name);
  void runTicksTo(App& app, std::int64_t time);
  void showFrame(App& app);
  void waitForWork(App& app);
  void applyFullScreenRequest();
  [[noreturn]] void closeRequested(App& app);  // ends the program as End does
  bool noticeShown() const;

  WindowOptions options_;
  platform::Screen screen_;
  bool fullScreen_ = true;
  bool toggleWanted_ = false;

  RealClock clock_{0};
  std::unique_ptr<Pending> pending_;
  std::unique_ptr<Pads> pads_;
  PadKeys padKeys_;
  std::deque<std::pair<std::int64_t, Integer>> padDue_;  // pad keys due, not yet handed over
  std::unordered_set<int> heldKeys_;  // scancodes held down while we had the focus
  bool mousePressed_ = false;         // the left button went down in our window
  std::int64_t lastEscapeNs_ = -1;    // with a feed: Escape twice within a second ends it
  std::int64_t noticeUntilNs_ = 0;
  bool closedFromOutside_ = false;

  FrameBuffer frame_;
  FrameBuffer staging_;  // used only when a form is not display-sized
  bool dirty_ = true;    // something may have changed since the last frame
  std::int64_t nextFrameNs_ = 0;
  std::uint64_t framesShown_ = 0;
  std::int64_t lastKeyArrivalNs_ = 0;
};

}  // namespace rt
