#pragma once
// Frames to and from PNG files: 8-bit RGB written; any PNG read, a picture
// with alpha laid over black. Screenshots, golden images, the replay tool.
#include <string>

#include "runtime/drawing/frame_buffer.h"

namespace rt {

// Writes `frame` as an 8-bit RGB PNG. False when the file cannot be written.
bool writePng(const std::string& path, const FrameBuffer& frame);

// Reads a PNG into `frame` (any PNG libpng reads is converted to 8-bit RGB).
// False, and `frame` untouched, when the file is missing or damaged.
bool readPng(const std::string& path, FrameBuffer& frame);

}  // namespace rt
