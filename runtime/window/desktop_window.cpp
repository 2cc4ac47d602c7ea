// A window on a desktop, under X11 and on Windows alike: the platform calls
// that are the same for both, and what their own files share.
#include "runtime/window/desktop_window.h"

#include <algorithm>
#include <cmath>

#include "runtime/window/host_recording.h"
#include "runtime/window/renderer_screen.h"

namespace rt::platform {
namespace {

// Room left around a window for the desktop's title bar and panels.
constexpr int kWindowMargin = 64;

}  // namespace

void destroyWindow(Screen& s) {
  if (s.enlarged) SDL_DestroyTexture(s.enlarged);
  if (s.texture) SDL_DestroyTexture(s.texture);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
}

SDL_Rect windowDisplayBounds(SDL_Window* window, int side) {
  SDL_Rect bounds{0, 0, side, side};
  SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds);
  return bounds;
}

void showInWindow(const Screen& s, double pixelsPerPoint) {
  SDL_Window* window = s.window;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_Rect usable{0, 0, ww, wh};
  SDL_GetDisplayUsableBounds(display, &usable);
  auto points = [&](int pixels) { return static_cast<int>(std::ceil(pixels / pixelsPerPoint)); };
  int k = 1;
  while (points(s.layout.width * (k + 1)) <= usable.w - kWindowMargin &&
         points(s.layout.height * (k + 1)) <= usable.h - kWindowMargin)
    ++k;
  SDL_SetWindowSize(window, points(s.layout.width * k), points(s.layout.height * k));
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

void renderDeviceReset(Screen& s) {
  // The renderer lost its device (on Windows: the screen locked, a driver
  // update): the old textures are gone with it; the enlarged frame's is made
  // again at the next present.
  if (s.enlarged) SDL_DestroyTexture(s.enlarged);
  s.enlarged = nullptr;
  if (s.texture) SDL_DestroyTexture(s.texture);
  s.texture = makeTexture(s.renderer, s.layout.width, s.layout.height);
}

bool pacesFrames() { return false; }

bool wait(int timeoutMs) {
  SDL_WaitEventTimeout(nullptr, timeoutMs);
  return false;  // a minimised window's game runs on
}

void keepClear(const std::vector<NamedRect>&) {}  // no controls of its own over the frame

void formShown(const std::string&, bool) {}  // no touch controls to follow it

void ended(int) {}

}  // namespace rt::platform

namespace rt {

// A desktop keeps no recording the player did not ask for.
bool hostKeepsRecordings() { return false; }
void hostRecordingLine(const std::string&) {}
void hostRecordingFinished(const std::string&) {}
void hostRecordingStopped(const std::string&) {}

}  // namespace rt
