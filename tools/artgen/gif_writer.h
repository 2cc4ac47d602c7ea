#pragma once
// Writes one picture as a single-image GIF89a with a global colour table and
// a graphic control block naming its transparent colour.
#include <cstdint>
#include <string>

#include "canvas.h"
#include "palette.h"

namespace artgen {

// Returns false (with a message on stderr) if the file cannot be written.
bool writeGif(const std::string& path, const Canvas& picture, const Palette& palette, std::uint8_t transparent);

}  // namespace artgen
