#pragma once
// The star field: 1000 stars falling down a form in three layers, cleared and
// drawn again on every tick. One mechanism for both screens; each screen owns
// its own star positions and its own timer.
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
// floor(ScaleHeight + 1), are worked out once for a run of places.
struct Place {
  rt::Integer x, y;
};
struct PlaceRange {
  double width, height;
};
PlaceRange placeRange(const rt::Form& form);
[[gnu::always_inline]] inline Place randomPlace(rt::App& app, const PlaceRange& range) {
  Place p{};
  p.x = rt::nearest(range.width * app.Rnd());
  p.y = rt::nearest(range.height * app.Rnd());
  return p;
}

// nearest(255 * r + 1) for red, green and blue in turn: components 1 to 256.
[[gnu::always_inline]] inline rt::Colour randomColour(rt::App& app) {
  rt::Integer red = rt::nearest(255.0 * app.Rnd() + 1.0);
  rt::Integer green = rt::nearest(255.0 * app.Rnd() + 1.0);
  rt::Integer blue = rt::nearest(255.0 * app.Rnd() + 1.0);
  return rt::RGB(red, green, blue);
}

}  // namespace korvanth
