#pragma once
// The software compositor: draws a form into a frame of 32-bit pixels at the
// logical display size, used by the window, the tests and the benchmarks.
// Order: the back colour, the drawing surface's dots, then the form's
// controls back to front; a frame's controls inside it, clipped to it.
#include <cstdint>
#include <vector>

#include "runtime/form.h"

namespace rt {

struct FrameBuffer {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB (ARGB8888 with alpha ignored), row by row
  void resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  }
};

// Draws `form` into `out` (resized to the form's size in pixels if needed).
void composeForm(const Form& form, FrameBuffer& out);

}  // namespace rt
