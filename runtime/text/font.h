#pragma once
// A control's font: its name as the layout gives it, size and weight.
#include <string>

#include "runtime/values/values.h"

namespace rt {

struct Font {
  std::string name = "Sans Serif";
  Single size = 8.25f;  // points (1 pt = 20 twips)
  bool bold = false;
};

}  // namespace rt
