// The window on Windows: full screen on the desktop's own mode, aware of
// each monitor's DPI, so that Windows never blurs the enlarged pixels by
// stretching the window itself. The game is a Windows program with no
// console: its close requests are the window's own (the close button,
// Alt+F4, Task Manager's "End task"), which SDL reports as on any desktop.
#include <SDL.h>

#include <algorithm>
#include <utility>

#include "runtime/window/sdl_platform.h"
#include "runtime/window/sdl_renderer_screen.h"

namespace rt::platform {
namespace {

// Room left around a window for the title bar and the taskbar.
constexpr int kWindowMargin = 64;
}  // namespace

void prepare() {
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
  if (s.texture) SDL_DestroyTexture(s.texture);
  s.enlarged = nullptr;  // gone with the device too
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  SDL_Quit();
  s = {};
}

Screen open(const char* title, Size least, std::string& error) {
  Screen s;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = sdlError();
    return s;
  }
  auto fail = [&](std::string why) {
    close(s);
    error = std::move(why);
    return Screen{};
  };

  // Made hidden and shown once it covers the screen.
  if (!openHiddenWindow(s, title)) return fail(sdlError());
  // A borderless window over the whole monitor: no mode change, and other
  // windows come and go in front of it as they do on the desktop.
  SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowWindow(s.window);
  if (!layOutShownWindow(s, least)) return fail(sdlError());
  return s;
}

void renderDeviceReset(Screen& s) {
  // Direct3D lost its device (the screen locked, a driver update): the old
  // texture is gone with it.
  if (s.texture) SDL_DestroyTexture(s.texture);
  s.texture = makeTexture(s.renderer, s.layout.width, s.layout.height);
}

bool pacesFrames() { return false; }

bool wait(int timeoutMs) {
  SDL_WaitEventTimeout(nullptr, timeoutMs);
  return false;  // a minimised window's game runs on
}

bool closeRequested() { return false; }

bool drawableFits(const Screen& s) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(s.renderer, &w, &h) != 0) return false;
  const int side = maxDrawableSide(s.renderer);
  if (w <= side && h <= side) return true;
  // Set it back to the monitor's size, within bounds, and wait for that.
  SDL_Rect bounds{0, 0, side, side};
  SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(s.window)), &bounds);
  SDL_SetWindowSize(s.window, std::clamp(bounds.w, 1, side), std::clamp(bounds.h, 1, side));
  return false;
}

bool setFullScreen(const Screen& s, bool fullScreen) {
  SDL_Window* window = s.window;
  if (fullScreen) return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  if (SDL_SetWindowFullscreen(window, 0) != 0) return false;
  // The same logical display in a window: the largest whole-number
  // enlargement that leaves room for the title bar and the taskbar. (Sizes
  // are in the monitor's pixels: the program is DPI aware.)
  SDL_Rect usable{0, 0, s.layout.width, s.layout.height};
  SDL_GetDisplayUsableBounds(display, &usable);
  int k = 1;
  while (s.layout.width * (k + 1) <= usable.w - kWindowMargin && s.layout.height * (k + 1) <= usable.h - kWindowMargin)
    ++k;
  SDL_SetWindowSize(window, s.layout.width * k, s.layout.height * k);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  return true;
}

void formShown(const std::string&, bool) {}

void ended(int) {}

}  // namespace rt::platform
