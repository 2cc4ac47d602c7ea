#include "runtime/values.h"

#include <algorithm>
#include <cmath>

namespace rt {

Integer nearest(double v) {
  // nearbyint rounds half to even in the default rounding mode.
  double r = std::nearbyint(v);
  if (!std::isfinite(r)) return 0;
  // Only the low 16 bits are kept; taking them with fmod (exact) first keeps
  // the cast defined for a whole number past the 64-bit range too.
  auto whole = static_cast<std::int64_t>(std::fmod(r, 65536.0));
  return static_cast<Integer>(static_cast<std::uint16_t>(whole & 0xFFFF));
}

Colour RGB(int red, int green, int blue) {
  red = std::clamp(red, 0, 255);
  green = std::clamp(green, 0, 255);
  blue = std::clamp(blue, 0, 255);
  return red + 256 * green + 65536 * blue;
}

}  // namespace rt
