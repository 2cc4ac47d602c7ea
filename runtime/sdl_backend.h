#pragma once
// The window backend: one full-screen window on the desktop that shows
// whichever form is shown, SDL2 underneath. It runs ticks on the real clock
// (see real_clock.h), hands keys and clicks to the shown form after every
// tick due before they arrived, and presents the composed frame enlarged by a
// whole number, centred on black. Only this file and its .cpp (and keymap)
// touch SDL; the game sees the run time alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_set>

#include "runtime/app.h"
#include "runtime/compose.h"
#include "runtime/display.h"
#include "runtime/real_clock.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_KeyboardEvent;

namespace rt {

// Opens the window, runs `program` on an App of the logical display's size
// and returns the exit status: 0 when the program returns, calls End or is
// closed (window close, Alt+F4, SIGINT, SIGTERM); 1 with one line on stderr
// when there is no display or the program fails.
int runInWindow(const char* title, const std::function<void(App&)>& program);

// No display to open a window on, or the window could not be made.
struct DisplayUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SdlBackend : public Backend {
 public:
  // Starts SDL's video and opens the window full screen; the real clock
  // starts when it returns. Throws DisplayUnavailable.
  explicit SdlBackend(const char* title);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // The logical display chosen for the screen at start; it stays for the
  // whole run, in full screen and in a window.
  const DisplayLayout& layout() const { return layout_; }

  void runUntil(App& app, const std::function<bool()>& done) override;

  bool fullScreen() const { return fullScreen_; }
  void toggleFullScreen();

  // Monotonic nanoseconds, the readings the real clock is fed with.
  static std::int64_t monotonicNs();
  const RealClock& clock() const { return clock_; }

  // For benchmarks: called after each frame is composed and before it is
  // shown, with the frame's time on the game's clock.
  std::function<void(std::int64_t frameMs)> afterCompose;
  std::uint64_t framesShown() const { return framesShown_; }
  // The monotonic reading at which the key being handled (or the last one) arrived.
  std::int64_t lastKeyArrivalNs() const { return lastKeyArrivalNs_; }
  bool vsync() const { return vsync_; }

 private:
  struct Pending;  // events polled from SDL and not yet handled

  // Handles the first pending event. False when `done` held once the ticks
  // due before it had run; the event then stays pending for an outer loop.
  bool handleNextEvent(App& app, const std::function<bool()>& done);
  void deliverKey(App& app, const SDL_KeyboardEvent& key);
  void deliverClick(App& app, int windowX, int windowY);
  void runTicksTo(App& app, std::int64_t time);
  void showFrame(App& app);
  void waitForWork(App& app);
  [[noreturn]] void closeRequested(App& app);  // ends the program as End does

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  DisplayLayout layout_;
  bool fullScreen_ = true;
  bool vsync_ = false;

  RealClock clock_{0};
  std::unique_ptr<Pending> pending_;
  std::unordered_set<int> heldKeys_;  // scancodes held down while we had the focus
  bool mousePressed_ = false;         // the left button went down in our window

  FrameBuffer frame_;
  FrameBuffer staging_;        // used only when a form is not display-sized
  bool dirty_ = true;          // something may have changed since the last frame
  std::int64_t nextFrameNs_ = 0;
  std::uint64_t framesShown_ = 0;
  std::int64_t lastKeyArrivalNs_ = 0;
};

}  // namespace rt
