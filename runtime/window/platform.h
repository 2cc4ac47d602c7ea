#pragma once
// What differs between a window on a Linux desktop, the canvas of a web page
// and a window on Windows: the backend is the same on all, and each platform
// implements these functions once (the folder's CMakeLists.txt names the
// files).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/forms/display.h"
#include "runtime/drawing/frame_buffer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace rt::platform {

// What the program does when its display is gone for good (an X server that
// ended), called from inside the call that found out: it finishes what it
// leaves behind (a recording), and the platform then ends the process, for
// that call cannot return. `display` names it for the message.
using DisplayLost = std::function<void(const std::string& display)>;

// Before SDL starts: hints, the signals that end the program, and what to do
// should the display be lost (nothing but the end of the process: none).
void prepare(DisplayLost whenDisplayLost);

// Called by a program before it makes files that are finished when its
// window closes (a recording): SIGINT, SIGTERM and SIGHUP are held back
// until the window is open (and again once it is closed), so that one that
// comes while the program sets up is a close request as soon as there is a
// window, and never ends the process halfway with its files half made.
void holdCloseSignals();

struct Screen {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // a desktop's (none in a page)
  SDL_Texture* texture = nullptr;    // the frame on the renderer, at the logical size
  SDL_Texture* enlarged = nullptr;   // the frame enlarged by a whole number (sharp_scaler.h)
  DisplayLayout layout;  // the logical display chosen for it, for the whole run
  bool vsync = false;    // presents wait for the screen's refresh
};
// Starts SDL's video and opens the window: full screen on a desktop, the
// page's canvas in a browser, its logical display at least `least` (the
// program's design size) where the caps allow. Empty, with `error` set, when
// there is no display to show it on.
Screen open(const char* title, Size least, std::string& error);

// Closes the window and SDL.
void close(Screen& screen);

// The logical display may be set to another size after `open` (a recording
// shown again on the display it was made on): makes what shows it anew.
bool resize(Screen& screen, int widthPixels, int heightPixels, std::string& error);

// Shows a frame of the logical display's size: enlarged sharply to the
// largest scale that fits and centred on black in a window, put into the canvas in a page (which is
// told the frame's time on the game's clock, `frameMs`).
void present(Screen& screen, const FrameBuffer& frame, std::int64_t frameMs);

// The pixels the window shows the frame on (more than its points on a
// high-DPI screen), for placing a click.
void outputSize(const Screen& screen, int& width, int& height);

// The renderer lost its textures: makes ours again.
void renderDeviceReset(Screen& screen);

// Whether the backend keeps its frames on its own 60 Hz grid (a desktop),
// or the platform paces them (a page's animation frames).
bool pacesFrames();

// Waits for an event, at most `timeoutMs`; in a page, until the next
// animation frame, and while the page is hidden until it shows again. Events
// stay in SDL's queue. True when the program stood still meanwhile (a page
// hidden): that time is not the game's.
bool wait(int timeoutMs);

// A close request that comes from outside SDL's events: the window
// destroyed by another program.
bool closeRequested();

// Whether a frame may be presented now: false while another program has
// made the drawable larger than the renderer can take (it is then set back).
bool drawableFits(const Screen& screen);

// Full screen (the desktop's own mode, or the page in the browser's full
// screen) or a window showing the same logical display. False when the
// platform refused.
bool setFullScreen(const Screen& screen, bool fullScreen);

// The rectangles of the logical display a page's own controls keep clear
// of (see WindowOptions); called before open.
void keepClear(const std::vector<NamedRect>& rects);

// The form shown now, and whether the control a gamepad's Back button
// clicks can be clicked (a page's touch controls follow them).
void formShown(const std::string& form, bool backReachable);

// The program has ended with `status` (a page shows that it has).
void ended(int status);

}  // namespace rt::platform
