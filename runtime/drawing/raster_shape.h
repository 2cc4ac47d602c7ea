#pragma once
// Shape controls drawn into a frame: rectangles, squares, ovals and circles,
// a solid, empty or hatched fill, and a border laid inside the box over it.
#include "runtime/forms/shape.h"
#include "runtime/drawing/raster_canvas.h"

namespace rt {

// Draws `shape` filling `box` (the control's box in frame pixels).
void drawShape(Canvas& canvas, const Shape& shape, const ClipBox& box);

}  // namespace rt
