#pragma once
// Rnd: one sequence of random numbers for the whole program, a PCG32
// generator (XSH RR) seeded once with state 42 and stream 54.
#include <cstdint>

namespace rt {

class Random {
 public:
  explicit Random(std::uint64_t seed = 42, std::uint64_t stream = 54);

  // The next 32-bit output.
  std::uint32_t next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    auto rot = static_cast<std::uint32_t>(old >> 59);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
  }
  // The next 24-bit whole number n, 0 to 2^24 - 1, of which Rnd() is n / 2^24.
  // (Signed, which it fits: the cheaper conversion to floating point in
  // WebAssembly.)
  std::int32_t next24() { return static_cast<std::int32_t>(next() >> 8); }
  // next24() / 2^24, in [0, 1): exact in a float, and so in a double.
  float Rnd() { return static_cast<float>(next24()) / 16777216.0f; }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

}  // namespace rt
