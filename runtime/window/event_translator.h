#pragma once
// SDL's events as the window's input rules take them (window_input.h): keys,
// clicks on the logical display, gamepads and close requests, in arrival
// order, each with the monotonic reading at which it arrived. The window's
// own events ask for a redraw (shown again, resized, the renderer reset),
// and the run time's own keys for the other mode (Alt+Enter, F11).
#include <memory>
#include <optional>
#include <utility>

#include "runtime/input/window_input.h"
#include "runtime/window/full_screen.h"
#include "runtime/window/platform.h"

union SDL_Event;
struct SDL_KeyboardEvent;

namespace rt {

class EventTranslator {
 public:
  EventTranslator(WindowInput& input, platform::Screen& screen, FullScreen& fullScreen);
  ~EventTranslator();
  EventTranslator(const EventTranslator&) = delete;
  EventTranslator& operator=(const EventTranslator&) = delete;

  // Takes every event SDL has, and a close request from outside SDL's
  // events; true when the window must be drawn anew.
  bool take();
  // Closes the gamepads plugged in (before SDL quits).
  void closePads();

 private:
  void translate(const SDL_Event& e);
  void translateKey(const SDL_KeyboardEvent& key);
  void translateController(const SDL_Event& e);
  // The logical display's point (twips) under a point of the window, or
  // nothing on the black border.
  std::optional<std::pair<Single, Single>> logicalPoint(int windowX, int windowY) const;

  struct Pads;  // the game controllers plugged in

  WindowInput& input_;
  platform::Screen& screen_;
  FullScreen& fullScreen_;
  std::unique_ptr<Pads> pads_;
  bool redraw_ = false;
};

}  // namespace rt
