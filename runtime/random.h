#pragma once
// Rnd: one sequence of random numbers for the whole program, a PCG32
// generator (XSH RR) seeded once with state 42 and stream 54.
#include <cstdint>

namespace rt {

class Random {
 public:
  explicit Random(std::uint64_t seed = 42, std::uint64_t stream = 54);

  std::uint32_t next();  // the next 32-bit output
  float Rnd();           // (next >> 8) / 2^24, in [0, 1)

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

}  // namespace rt
