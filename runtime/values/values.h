#pragma once
// The run time's value types: 16-bit counters and flags, single-precision
// positions, colours stored as red + 256 green + 65536 blue.
#include <cstdint>
#include <cstring>

namespace rt {

using Integer = std::int16_t;  // every counter and flag of the game
using Single = float;          // positions and sizes of controls, in twips
using Colour = std::int32_t;   // &H00BBGGRR&

constexpr Integer True = -1;   // truth values read as -1 and 0
constexpr Integer False = 0;

// nearest() past 2^51, and for infinities and NaN (0).
Integer nearestFar(double v);

// Adding and taking away 1.5 * 2^52 leaves the whole number nearest to v,
// ties to even, for |v| < 2^51: the sum has no bits below the units.
// (Exact IEEE arithmetic: no fast-math, which would fold this away.)
constexpr double kNearestShift = 6755399441055744.0;

// The whole number nearest to v as nearest() finds it, for a v strictly
// between -2^31 and 2^31 - 1, as a plain int, with no range checks (for
// loops that check their range once, before they start). The sum lies in
// [2^52, 2^53), where a double's low mantissa bits hold 2^51 + the whole
// number: its low 32 bits are the answer, read with no conversion (which
// WebAssembly engines guard with a check of their own).
inline std::int32_t nearestWithin32(double v) {
  const double sum = v + kNearestShift;
  std::uint64_t bits;
  std::memcpy(&bits, &sum, sizeof bits);  // (this C++ library has no std::bit_cast)
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

// The whole number nearest to v, a half going to the even neighbour, stored
// as a 16-bit value (wrapping, as a 16-bit store does).
inline Integer nearest(double v) {
  constexpr double kLimit = 2251799813685248.0;
  // Within 32 bits, the case of every value the game rounds.
  if (v > -2147483648.0 && v < 2147483647.0)
    return static_cast<Integer>(static_cast<std::uint16_t>(nearestWithin32(v) & 0xFFFF));
  if (v > -kLimit && v < kLimit) {
    auto whole = static_cast<std::int64_t>((v + kNearestShift) - kNearestShift);
    return static_cast<Integer>(static_cast<std::uint16_t>(whole & 0xFFFF));
  }
  return nearestFar(v);
}

// The colour function: each component clamped to 0..255, so 256 shows as 255.
inline Colour RGB(int red, int green, int blue) {
  auto clamp = [](int c) { return c < 0 ? 0 : c > 255 ? 255 : c; };
  return clamp(red) + 256 * clamp(green) + 65536 * clamp(blue);
}

constexpr int redOf(Colour c) { return c & 0xFF; }
constexpr int greenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr int blueOf(Colour c) { return (c >> 16) & 0xFF; }

// The layouts are made at 15 twips per pixel; the logical display keeps that.
constexpr int kTwipsPerPixel = 15;

}  // namespace rt
