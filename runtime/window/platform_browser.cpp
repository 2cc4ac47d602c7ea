// The window in a web page: the page's canvas holds the logical display
// (or, at a scale that is not whole, the display enlarged by a whole number)
// and the browser brings it to the shown size, following the browser
// window's size and zoom; which display and where it stands on a desktop, on
// a small page and on a touch screen is runtime/forms/page_display.h. Waiting gives control
// back to the browser until its next animation frame (the functions on a
// wait's path are built with ASYNCIFY, so a wait is a plain call that
// returns when the frame comes). The page's touch controls come in as a
// gamepad of their own. All the JavaScript is the page's bridge
// (page_bridge.js, called through page_bridge.h).
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "runtime/forms/page_display.h"
#include "runtime/window/host_recording.h"
#include "runtime/window/keymap.h"
#include "runtime/window/page_bridge.h"
#include "runtime/window/platform.h"

namespace rt::platform {
namespace {

DisplayLayout shown;  // the logical display and where the canvas stands now
bool placeWanted = true;  // placed again at the next frame whatever changed

bool touchPage = false;  // laid out for a touch screen, for the whole run

PageView pageView() {
  double v[10] = {};
  korvanthPageView(v);
  return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9] != 0};
}

// Follows the viewport: the same logical display, placed anew by the same
// rule when the browser window (or its full screen) changes size, the
// device turns or the browser's zoom changes (the device pixels may stay
// while the CSS pixels do not).
void followViewport() {
  if (!korvanthPageTakeViewChange() && !placeWanted) return;
  placeWanted = false;
  PageView view = pageView();
  view.touch = touchPage;
  shown.placement = placeOnPage(view, shown.width, shown.height).at;
  const Rect& d = shown.placement.dest;
  korvanthPagePlaceCanvas(d.x, d.y, d.w, d.h, shown.width, shown.height, shown.placement.enlarge,
                          shown.placement.whole() ? 1 : 0);
}

// The page's touch controls, as they reach the game: the buttons of a
// gamepad, so that a held control repeats as a held gamepad button does
// ("back" is the gamepad's Back button, which clicks the control
// WindowOptions names), and "click", a click in the middle of the display
// (a tap anywhere where a click anywhere counts). The page presses them by
// these names; their ids are their places here.
struct TouchControl {
  const char* name;
  SDL_GameControllerButton button;  // SDL_CONTROLLER_BUTTON_INVALID: the click
};
constexpr TouchControl kTouchControls[] = {
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},       {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},   {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {"south", SDL_CONTROLLER_BUTTON_A},          {"west", SDL_CONTROLLER_BUTTON_X},
    {"north", SDL_CONTROLLER_BUTTON_Y},          {"start", SDL_CONTROLLER_BUTTON_START},
    {"back", SDL_CONTROLLER_BUTTON_BACK},        {"click", SDL_CONTROLLER_BUTTON_INVALID}};

// A left click in the middle of the display (the window's points are the
// display's pixels).
void clickMiddle() {
  SDL_Event e{};
  e.button.timestamp = SDL_GetTicks();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.clicks = 1;
  e.button.x = shown.width / 2;
  e.button.y = shown.height / 2;
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}
// Their pad's id, which no gamepad SDL opens ever has.
constexpr SDL_JoystickID kTouchPad = -2;

}  // namespace

void prepare(DisplayLost) {  // a display that is there for as long as the program
  // Our waits give control back to the browser; SDL need not do it again
  // after every frame.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
  // (SDL hears keys on the window, as it does unless told otherwise: past
  // the page's own listener on the document, which keeps the keys the game
  // does not use from it.)
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
}

void holdCloseSignals() {}  // a page gets no signals

void close(Screen& s) {
  korvanthPageWatchVisibility(0);
  korvanthPageWatchView(0);
  if (s.window) SDL_DestroyWindow(s.window);
  SDL_Quit();
  s = {};
}

Screen open(const char* title, Size least, std::string& error) {
  Screen s;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return s;
  }
  // The logical display for the page at start; later sizes only move and
  // enlarge the canvas.
  const PageView view = pageView();
  touchPage = view.touch;
  s.layout = layoutForPage(view, least);
  // No renderer: frames go straight into the canvas's own pixels.
  s.window = SDL_CreateWindow(title, 0, 0, s.layout.width, s.layout.height, 0);
  if (!s.window) {
    error = SDL_GetError();
    close(s);
    return s;
  }
  if (!korvanthPageCanvasTakesFrames()) {
    error = "the canvas has no 2D context";
    close(s);
    return s;
  }
  shown = s.layout;
  placeWanted = true;
  korvanthPageWatchView(1);
  followViewport();
  korvanthPageWatchVisibility(1);
  for (int id = 0; id < static_cast<int>(std::size(kTouchControls)); ++id)
    korvanthPageTouchControl(kTouchControls[id].name, id);
  korvanthPageGameKeys(pageKeyNames().c_str());
  return s;
}

bool resize(Screen& s, int widthPixels, int heightPixels, std::string& error) {
  SDL_SetWindowSize(s.window, widthPixels, heightPixels);
  if (!korvanthPageCanvasTakesFrames()) {
    error = "the canvas has no 2D context";
    return false;
  }
  s.layout.width = shown.width = widthPixels;
  s.layout.height = shown.height = heightPixels;
  placeWanted = true;
  followViewport();
  return true;
}

void present(Screen&, const FrameBuffer& frame, std::int64_t frameMs) {
  // The frame's pixels are the canvas's own bytes (frame_buffer.h).
  korvanthPagePutFrame(frame.pixels.data(), frame.width, frame.height, static_cast<double>(frameMs));
}

void outputSize(const Screen& s, int& width, int& height) { SDL_GetWindowSize(s.window, &width, &height); }

void renderDeviceReset(Screen&) {}

bool pacesFrames() { return true; }

bool wait(int) {
  const bool stoodStill = korvanthPageNextAnimationFrame() != 0;
  followViewport();
  return stoodStill;
}

bool closeRequested() { return false; }

bool drawableFits(const Screen&) { return true; }

bool setFullScreen(const Screen&, bool) { return korvanthPageToggleFullScreen() != 0; }

void keepClear(const std::vector<NamedRect>& rects) {
  // As the page's scripts read it: {"name": {"x":..,"y":..,"w":..,"h":..}, ...}.
  std::string json = "{";
  for (const NamedRect& r : rects) {
    if (json.size() > 1) json += ",";
    json += "\"" + r.name + "\":{\"x\":" + std::to_string(r.rect.x) + ",\"y\":" + std::to_string(r.rect.y) +
            ",\"w\":" + std::to_string(r.rect.w) + ",\"h\":" + std::to_string(r.rect.h) + "}";
  }
  json += "}";
  korvanthPageKeepClear(json.c_str());
}

void formShown(const std::string& form, bool backReachable) { korvanthPageShown(form.c_str(), backReachable ? 1 : 0); }

void ended(int status) { korvanthPageEnded(status); }

}  // namespace rt::platform

namespace rt {

// The page keeps every game's recording, in memory, for its player.
bool hostKeepsRecordings() { return true; }
void hostRecordingLine(const std::string& text) { korvanthPageRecording(0, text.c_str()); }
void hostRecordingFinished(const std::string& finalLine) { korvanthPageRecording(1, finalLine.c_str()); }
void hostRecordingStopped(const std::string& why) { korvanthPageRecording(2, why.c_str()); }

}  // namespace rt

// Called by the page's bridge: a touch control pressed (down 1) or let go (0).
extern "C" EMSCRIPTEN_KEEPALIVE void korvanthTouchControl(int control, int down) {
  using namespace rt::platform;
  if (control < 0 || control >= static_cast<int>(std::size(kTouchControls))) return;
  if (kTouchControls[control].button == SDL_CONTROLLER_BUTTON_INVALID) {
    if (down) clickMiddle();
    return;
  }
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = kTouchPad;
  e.cbutton.button = static_cast<Uint8>(kTouchControls[control].button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}
