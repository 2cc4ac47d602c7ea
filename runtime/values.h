#pragma once
// The run time's value types: 16-bit counters and flags, single-precision
// positions, colours stored as red + 256 green + 65536 blue.
#include <cstdint>

namespace rt {

using Integer = std::int16_t;  // every counter and flag of the game
using Single = float;          // positions and sizes of controls, in twips
using Colour = std::int32_t;   // &H00BBGGRR&

constexpr Integer True = -1;   // truth values read as -1 and 0
constexpr Integer False = 0;

// The whole number nearest to v, a half going to the even neighbour, stored
// as a 16-bit value (wrapping, as a 16-bit store does).
Integer nearest(double v);

// The colour function: each component clamped to 0..255, so 256 shows as 255.
Colour RGB(int red, int green, int blue);

constexpr int redOf(Colour c) { return c & 0xFF; }
constexpr int greenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr int blueOf(Colour c) { return (c >> 16) & 0xFF; }

// The layouts are made at 15 twips per pixel; the logical display keeps that.
constexpr int kTwipsPerPixel = 15;

}  // namespace rt
