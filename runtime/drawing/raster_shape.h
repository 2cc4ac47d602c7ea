#pragma once
// Shape controls drawn into a frame: rectangles, squares, ovals and circles,
// a solid, empty or hatched fill, and a border laid inside the box over it.
#include "runtime/forms/controls.h"
#include "runtime/drawing/raster_canvas.h"

namespace rt {

// Draws `shape` filling `box` (the control's box in frame pixels).
void drawShape(Canvas& canvas, const Shape& shape, const ClipBox& box);

// Whether a hatch fill style (2..7) paints frame pixel (x, y). Lines are 8
// pixels apart and aligned to the frame's corner, so neighbouring shapes with
// the same hatch line up.
bool hatchPaints(int fillStyle, int x, int y);

}  // namespace rt
