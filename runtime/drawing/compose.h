#pragma once
// The software compositor: draws a form into a frame of 32-bit pixels at the
// logical display size, used by the window, the tests and the benchmarks.
// Order: the back colour, the drawing surface's dots, then the form's
// controls back to front; a frame's controls inside it, clipped to it.
#include "runtime/forms/form.h"
#include "runtime/drawing/frame_buffer.h"

namespace rt {

// Draws `form` into `out` (resized to the form's size in pixels if needed).
void composeForm(const Form& form, FrameBuffer& out);

}  // namespace rt
