#include "runtime/values/values.h"

#include <algorithm>
#include <cmath>

namespace rt {

Integer nearestFar(double v) {
  // nearbyint rounds half to even in the default rounding mode.
  double r = std::nearbyint(v);
  if (!std::isfinite(r)) return 0;
  // Only the low 16 bits are kept; taking them with fmod (exact) first keeps
  // the cast defined for a whole number past the 64-bit range too.
  auto whole = static_cast<std::int64_t>(std::fmod(r, 65536.0));
  return static_cast<Integer>(static_cast<std::uint16_t>(whole & 0xFFFF));
}

}  // namespace rt
