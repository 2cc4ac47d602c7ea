/*
 * Advances a 64-bit linear congruential state on each call and outputs a permuted 32-bit value;
 * Rnd keeps the top 24 bits, so each result is an exact float below 1.
 */
#include "runtime/random.h"

namespace rt {

Random::Random(std::uint64_t seed, std::uint64_t stream) : increment_(stream * 2 + 1) {
  next();
  state_ += seed;
  next();
}

std::uint32_t Random::next() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
  auto rot = static_cast<std::uint32_t>(old >> 59);
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

float Random::Rnd() { return static_cast<float>(next() >> 8) / 16777216.0f; }

}  // namespace rt
