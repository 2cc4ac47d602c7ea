#pragma once
// The two colour tables every picture uses: one for the craft (ships, enemies,
// allies) and one for the effects (impacts, explosions). Each table is built
// from a few colour ramps; a picture stores ramp positions, never raw colours.
#include <array>
#include <cstdint>

namespace artgen {

struct Rgb {
  std::uint8_t r, g, b;
};

using Palette = std::array<Rgb, 256>;

// A run of palette entries going from dark to light.
struct Ramp {
  int first;  // palette index of the darkest entry
  int count;  // number of entries
  // The entry at brightness t (0 = darkest, 1 = lightest), clamped.
  std::uint8_t at(double t) const;
  std::uint8_t level(int i) const;  // entry i, clamped to the ramp
};

// --- the craft table ---
namespace craft {
constexpr std::uint8_t kTransparent = 0;  // magenta
extern const Ramp kGrey;      // cool light greys: the player's hull
extern const Ramp kGunmetal;  // dark violet-greys: enemy hulls
extern const Ramp kBlue;
extern const Ramp kGreen;
extern const Ramp kRed;
extern const Ramp kGlass;     // cockpit canopies
extern const Ramp kGlowBlue;  // the player's exhaust
extern const Ramp kGlowHot;   // enemy exhaust
const Palette& palette();
}  // namespace craft

// --- the effects table ---
namespace fx {
constexpr std::uint8_t kBlack = 0;      // transparent in explosion frames
constexpr std::uint8_t kDarkGreen = 1;  // transparent in impact frames
extern const Ramp kFire;   // dark red-brown .. orange .. yellow .. white
extern const Ramp kEmber;  // dark oranges for debris and flecks
const Palette& palette();
}  // namespace fx

}  // namespace artgen
