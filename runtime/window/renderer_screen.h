// A screen drawn through an SDL renderer, as in a window on a desktop and on
// Windows: the frame is uploaded into a streaming texture at the logical
// size and enlarged into the renderer's output: the platform's resize,
// present and outputSize for such a screen, and helpers for the platforms
// that open one. (A page puts its frames into the canvas itself.)
#pragma once

#include <SDL.h>

#include <string>

#include "runtime/window/platform.h"

namespace rt::platform {

// A hidden window the size of the first display, resizable and in the
// display's own pixels, with a renderer: an accelerated one with vsync where
// there is one, else any. False when SDL refuses either (sdlError says why).
bool openHiddenWindow(Screen& s, const char* title);

// Once the window is shown at its size: the logical display (at least
// `least` where the caps allow) for the renderer's output (the screen's physical pixels, not the window's points),
// its texture, and whether presents wait for the refresh. False when SDL
// refuses (sdlError says why).
bool layOutShownWindow(Screen& s, Size least);

// SDL's last error, or words saying it gave none.
std::string sdlError();

// The largest drawable side the renderer takes (never above 16384).
int maxDrawableSide(SDL_Renderer* renderer);

// The streaming texture the frame is uploaded into, at the logical size;
// null when SDL refuses it.
SDL_Texture* makeTexture(SDL_Renderer* renderer, int w, int h);

}  // namespace rt::platform
