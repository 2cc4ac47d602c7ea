// The window on Windows: full screen on the desktop's own mode, aware of
// each monitor's DPI, so that Windows never blurs the enlarged pixels by
// stretching the window itself. The game is a Windows program with no
// console: its close requests are the window's own (the close button,
// Alt+F4, Task Manager's "End task"), which SDL reports as on any desktop.
// What it does as the window on a Linux desktop does is in
// desktop_window.cpp.
#include <SDL.h>

#include <algorithm>
#include <utility>

#include "runtime/window/desktop_window.h"
#include "runtime/window/platform.h"
#include "runtime/window/renderer_screen.h"

namespace rt::platform {

void prepare(DisplayLost) {  // a display that is there for as long as the program
  // The program's own main is called as it is (see main_windows.cpp), not
  // through SDL's.
  SDL_SetMainReady();
  // Window sizes and the drawable in the monitor's pixels; the manifest
  // built into the game says the same to Windows before SDL starts.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");          // nearest neighbour
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");  // the game runs on behind other windows
}

// Nothing to hold: a Windows program with a window gets no signals (and,
// having no console, no Ctrl+C). Its close requests (the close button,
// Alt+F4, "End task") are messages to its window, read only once the window
// is open, so none can end it halfway while it sets up; what ends a process
// without asking (TerminateProcess) cannot be held back, as SIGKILL cannot.
void holdCloseSignals() {}

void close(Screen& s) {
  destroyWindow(s);
  SDL_Quit();
  s = {};
}

Screen open(const char* title, Size least, std::string& error) {
  Screen s;
  auto fail = [&](std::string why) {
    close(s);  // (SDL_Quit after a failed SDL_Init does no harm)
    error = std::move(why);
    return Screen{};
  };
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(sdlError());

  // Made hidden and shown once it covers the screen.
  if (!openHiddenWindow(s, title)) return fail(sdlError());
  // A borderless window over the whole monitor: no mode change, and other
  // windows come and go in front of it as they do on the desktop.
  SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowWindow(s.window);
  if (!layOutShownWindow(s, least)) return fail(sdlError());
  return s;
}

bool closeRequested() { return false; }

bool drawableFits(const Screen& s) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(s.renderer, &w, &h) != 0) return false;
  const int side = maxDrawableSide(s.renderer);
  if (w <= side && h <= side) return true;
  // Set it back to the monitor's size, within bounds, and wait for that.
  const SDL_Rect bounds = windowDisplayBounds(s.window, side);
  SDL_SetWindowSize(s.window, std::clamp(bounds.w, 1, side), std::clamp(bounds.h, 1, side));
  return false;
}

bool setFullScreen(const Screen& s, bool fullScreen) {
  if (fullScreen) return SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  if (SDL_SetWindowFullscreen(s.window, 0) != 0) return false;
  showInWindow(s, 1.0);  // sizes are in the monitor's pixels: the program is DPI aware
  return true;
}

}  // namespace rt::platform
