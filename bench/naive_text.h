#pragma once
// The plain way to draw a label, for comparison in the benchmarks: every
// glyph rendered whole into one bitmap the size of the whole text (as a
// general text library does), then the part on screen laid over the frame.
#include <cstdint>
#include <vector>

#include "runtime/drawing/compose.h"
#include "runtime/forms/label.h"

void drawLabelWhole(const rt::Label& label, rt::FrameBuffer& out, std::vector<std::uint8_t>& bitmap);
