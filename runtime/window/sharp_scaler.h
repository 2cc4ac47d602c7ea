// Sharp scaling through an SDL renderer: a frame shown at a scale that is
// not a whole number without uneven columns or blur. The frame is first
// enlarged by the whole number k = ceil(scale) with nearest-neighbour
// sampling into a texture of the renderer's own, which is then drawn to the
// shown size with linear filtering: every logical pixel becomes a block of
// even size whose edges alone blend, over one output pixel at most. At a
// whole scale the frame is drawn in one step with nearest-neighbour sampling;
// shrunk (a scale under 1), in one step with linear filtering.
#pragma once

#include <SDL.h>

#include "runtime/forms/display.h"

namespace rt::platform {

// Draws `frame` (frameWidth x frameHeight logical pixels) onto the
// renderer's output where `at` says. `enlarged` holds the enlarged frame
// from one call to the next (made, or made again at another size, when
// needed; null to have it made). Where the renderer has no texture to draw
// into, one linear step instead.
void drawSharp(SDL_Renderer* renderer, SDL_Texture* frame, int frameWidth, int frameHeight, const Placement& at,
               SDL_Texture*& enlarged);

}  // namespace rt::platform
