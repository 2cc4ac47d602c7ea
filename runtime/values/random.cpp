/*
 * Seeds PCG32: increment forced odd, state stepped, seed added, stepped again.
 */
#include "runtime/values/random.h"

namespace rt {

Random::Random(std::uint64_t seed, std::uint64_t stream) : increment_(stream * 2 + 1) {
  next();
  state_ += seed;
  next();
}

}  // namespace rt
