#pragma once
// What a window shows of a frame on a screen of a given size, as the window
// draws it (runtime/window/sharp_scaler.h): placed by the display rule,
// enlarged by the whole number k with nearest-neighbour sampling, brought to
// the shown size with linear filtering, black around it.
#include "runtime/drawing/frame_buffer.h"

namespace screenshot {

rt::FrameBuffer showOnScreen(const rt::FrameBuffer& frame, int screenWidth, int screenHeight);

}  // namespace screenshot
