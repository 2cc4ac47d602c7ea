#pragma once
// A short line of the run time's own, shown over the game's frame (not part
// of any form): white text on a dark band along the top edge.
#include <string_view>

#include "runtime/drawing/frame_buffer.h"

namespace rt {

void drawNotice(FrameBuffer& frame, std::string_view text);

}  // namespace rt
