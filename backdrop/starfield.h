#pragma once
// The star field: 1000 stars falling down a form in three layers, cleared and
// drawn again on every tick. One mechanism for both screens; each screen owns
// its own star positions and its own timer.
#include <algorithm>
#include <array>

#include "runtime/forms/app.h"
#include "runtime/forms/form.h"

namespace korvanth {

constexpr int kStarCount = 1000;
// StarX(1) .. StarX(1000) are elements 0 .. 999.
using StarArray = std::array<rt::Integer, kStarCount>;

// White on the battle screen; a fresh random colour per star per tick on the intro.
enum class StarColours { White, Random };

// Seeds every star at a random place and draws the field once, white.
// Leaves DrawWidth at 3.
void seedStarField(rt::Form& form, StarArray& starX, StarArray& starY);

// One tick: clears the surface, moves each star down by its layer's fall,
// plots it and wraps it once past the bottom edge. Leaves DrawWidth at 3.
void starTick(rt::Form& form, StarArray& starX, StarArray& starY, StarColours colours);

// A random place on the form (x first, then y): the seeding's formula, shared
// with the hyperspace dots. The ranges, floor(ScaleWidth + 1) and
// floor(ScaleHeight + 1), are worked out once for a run of places, with what
// makes each place cheap: Rnd() is a 24-bit n over 2^24, exactly, so
// range * Rnd() is (range / 2^24) * n, the same product rounded once; and
// while both ranges are under 2^31 - 1 across, so is every place, which then
// rounds with no range check.
struct Place {
  rt::Integer x, y;
};
struct PlaceRange {
  double width, height;
  double widthStep, heightStep;  // width / 2^24, height / 2^24
  bool within32;
};
PlaceRange placeRange(const rt::Form& form);
// (A loop of many may draw from its own copy of the program's generator, held
// in registers, and put it back after.)
[[gnu::always_inline]] inline Place randomPlace(rt::Random& random, const PlaceRange& range) {
  Place p{};
  if (range.within32) {
    // (A 32-bit whole number stored in 16 bits wraps, as nearest() does.)
    p.x = static_cast<rt::Integer>(rt::nearestWithin32(range.widthStep * random.next24()));
    p.y = static_cast<rt::Integer>(rt::nearestWithin32(range.heightStep * random.next24()));
    return p;
  }
  p.x = rt::nearest(range.width * random.Rnd());
  p.y = rt::nearest(range.height * random.Rnd());
  return p;
}
[[gnu::always_inline]] inline Place randomPlace(rt::App& app, const PlaceRange& range) {
  return randomPlace(app.random(), range);
}

// nearest(255 * r + 1) for red, green and blue in turn: components 1 to 256,
// of which RGB() shows 256 as 255. 255 * Rnd() + 1 is (255 / 2^24) * n + 1,
// exactly, under 256: it rounds with no range check.
[[gnu::always_inline]] inline rt::Colour randomColour(rt::Random& random) {
  constexpr double kStep = 255.0 / 16777216.0;
  const auto component = [&random] {
    return std::min(rt::nearestWithin32(kStep * random.next24() + 1.0), 255);
  };
  const int red = component();
  const int green = component();
  const int blue = component();
  return red + 256 * green + 65536 * blue;
}
[[gnu::always_inline]] inline rt::Colour randomColour(rt::App& app) { return randomColour(app.random()); }

}  // namespace korvanth
