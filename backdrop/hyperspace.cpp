#include "backdrop/hyperspace.h"

#include "backdrop/starfield.h"
#include "runtime/forms/app.h"

namespace korvanth {

void hyperspaceTick(rt::Form& form, rt::Integer hyperOn, rt::Timer& stars) {
  constexpr int kDots = 1000;
  const PlaceRange range = placeRange(form);
  rt::App& app = form.app();
  if (hyperOn == 1) {
    form.DrawWidth = 1;
    form.Cls();
    // The hottest loop of a battle: the generator copied into registers, the
    // dots written in place.
    rt::Random random = app.random();
    rt::Dot* dots = form.appendDots(kDots);
    for (int i = 0; i < kDots; ++i) {
      Place p = randomPlace(random, range);  // x, y, then red, green, blue
      dots[i] = {p.x, p.y, randomColour(random), 1};
    }
    app.random() = random;
  } else if (hyperOn == 0) {
    form.DrawWidth = 1;
    form.Cls();
    for (int i = 0; i < kDots; ++i) {
      Place p = randomPlace(app, range);
      form.PSet(p.x, p.y, rt::RGB(255, 255, 255));
    }
    stars.setInterval(0);
  }
}

}  // namespace korvanth
