// What a window on a desktop does alike under X11 and on Windows: the
// platform's waits, device resets, form shown and end, written once, and
// helpers for the two platforms' open, close, drawableFits and setFullScreen.
#pragma once

#include <SDL.h>

#include <string>

#include "runtime/window/platform.h"

namespace rt::platform {

// Destroys the screen's texture, renderer and window (SDL itself stays).
void destroyWindow(Screen& s);

// Where the window stands: its display's bounds, or a square of `side`
// pixels when SDL does not say.
SDL_Rect windowDisplayBounds(SDL_Window* window, int side);

// Out of full screen: the same logical display in a window, enlarged by the
// largest whole number that leaves room around it for the desktop's title
// bar and panels, centred on its display. `pixelsPerPoint`: how many of the
// renderer's pixels make one of the window's points (1 where the program is
// DPI aware).
void showInWindow(const Screen& s, double pixelsPerPoint);

}  // namespace rt::platform
