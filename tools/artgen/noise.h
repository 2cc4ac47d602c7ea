#pragma once
// Fixed-seed integer hashing and smooth value noise, so every run draws the
// same pixels.
#include <cmath>
#include <cstdint>

namespace artgen {

inline std::uint32_t hash32(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// A number in [0, 1) fixed by its arguments.
inline double hash01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0) {
  return (hash32(a, b, c) >> 8) * (1.0 / 16777216.0);
}

// Smooth noise in [0, 1) over the plane, one lattice cell per unit.
inline double valueNoise(double x, double y, std::uint32_t seed) {
  double fx = std::floor(x), fy = std::floor(y);
  auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
  double tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto v = [seed](std::int32_t i, std::int32_t j) {
    return hash01(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), seed);
  };
  double a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
  double b = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
  return a + (b - a) * ty;
}

// Two octaves of value noise, in [0, 1).
inline double softNoise(double x, double y, std::uint32_t seed) {
  return (valueNoise(x, y, seed) * 2 + valueNoise(x * 2.1 + 17.3, y * 2.1 - 5.1, seed + 1)) / 3;
}

}  // namespace artgen
