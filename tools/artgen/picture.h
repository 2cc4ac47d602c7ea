#pragma once
// One finished picture: its file name, pixels and colour table.
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "palette.h"

namespace artgen {

struct Picture {
  std::string name;  // file name, e.g. "enemy_03.gif"
  Canvas pixels;
  const Palette* palette;
  std::uint8_t transparent;
};

// A row of the contact sheet: pictures shown side by side.
using SheetRow = std::vector<const Picture*>;

}  // namespace artgen
