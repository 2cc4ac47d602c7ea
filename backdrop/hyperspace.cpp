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
    for (int i = 0; i < kDots; ++i) {
      Place p = randomPlace(app, range);  // x, y, then red, green, blue
      form.PSet(p.x, p.y, randomColour(app));
    }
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
