#pragma once
// The window backend: one window that shows whichever form is shown, SDL2
// underneath, on a desktop (full screen) and in a web page (a canvas); what
// differs between the two is in sdl_platform.h. It runs ticks on the real
// clock (see real_clock.h), turns SDL's events into what the window's input
// rules take (runtime/input/window_input.h: what the program gets, and
// when), and presents the composed frame at the largest scale that fits,
// sharply (sharp_scaler.h), centred on black. Only this folder touches SDL; the game sees the run time alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "runtime/drawing/frame_buffer.h"
#include "runtime/forms/app.h"
#include "runtime/forms/display.h"
#include "runtime/input/real_clock.h"
#include "runtime/input/window_input.h"
#include "runtime/window/run_in_window.h"
#include "runtime/window/sdl_platform.h"

union SDL_Event;
struct SDL_KeyboardEvent;

namespace rt {

// No display to open a window on, or the window could not be made.
struct DisplayUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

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
  std::int64_t lastKeyArrivalNs() const { return input_.lastKeyArrivalNs(); }
  bool vsync() const { return screen_.vsync; }
  // True once the program was closed from outside (not by its own End).
  bool closedFromOutside() const { return input_.closedFromOutside(); }

 private:
  // SDL's events as the input rules take them; the window's own events.
  void translate(const SDL_Event& e);
  void translateKey(const SDL_KeyboardEvent& key);
  void translateController(const SDL_Event& e);
  // The logical display's point (twips) under a point of the window, or
  // nothing on the black border.
  std::optional<std::pair<Single, Single>> logicalPoint(int windowX, int windowY) const;
  void showFrame(App& app);
  void waitForWork(App& app);
  void applyFullScreenRequest();
  bool noticeShown() const { return noticeUntilNs_ > 0; }
  // Tells the platform when the shown form, or whether the Back button's
  // control can be clicked, has changed.
  void tellShown(App& app);

  struct Pads;  // the game controllers plugged in

  WindowOptions options_;
  platform::Screen screen_;
  bool fullScreen_ = true;
  bool toggleWanted_ = false;

  RealClock clock_{0};
  WindowInput input_;
  std::unique_ptr<Pads> pads_;
  std::int64_t noticeUntilNs_ = 0;

  FrameBuffer frame_;
  FrameBuffer staging_;  // used only when a form is not display-sized
  bool dirty_ = true;    // something may have changed since the last frame
  std::int64_t nextFrameNs_ = 0;
  std::uint64_t framesShown_ = 0;
  std::string shownForm_;  // as last told
  bool backReachable_ = false;
};

}  // namespace rt
