#include "backdrop/hyperspace.h"

#include "backdrop/starfield.h"
#include "runtime/app.h"

namespace korvanth {

void hyperspaceTick(FrmBattle& f) {
  constexpr int kDots = 1000;
  const PlaceRange range = placeRange(f);
  rt::App& app = f.app();
  if (f.HyperOn == 1) {
    f.DrawWidth = 1;
    f.Cls();
    for (int i = 0; i < kDots; ++i) {
      Place p = randomPlace(app, range);  // x, y, then red, green, blue
      f.PSet(p.x, p.y, randomColour(app));
    }
  } else if (f.HyperOn == 0) {
    f.DrawWidth = 1;
    f.Cls();
    for (int i = 0; i < kDots; ++i) {
      Place p = randomPlace(app, range);
      f.PSet(p.x, p.y, rt::RGB(255, 255, 255));
    }
    f.tmrStars.setInterval(0);
  }
}

}  // namespace korvanth
