#include "backdrop/starfield.h"

#include <cmath>

#include "runtime/forms/app.h"

namespace korvanth {
namespace {

// The three layers by star index: stars 1-700 fine and slow, 701-950 larger,
// 951-1000 the largest and fastest.
struct Layer {
  int first, last;  // star numbers, 1-based
  rt::Integer dotWidth;
  rt::Integer fall;  // twips per tick
};
constexpr Layer kLayers[] = {
    {1, 700, 1, 30},
    {701, 950, 2, 60},
    {951, 1000, 3, 120},
};

const rt::Colour kWhite = rt::RGB(255, 255, 255);

}  // namespace

PlaceRange placeRange(const rt::Form& form) {
  PlaceRange r{};
  r.width = std::floor(static_cast<double>(form.ScaleWidth()) + 1.0);
  r.height = std::floor(static_cast<double>(form.ScaleHeight()) + 1.0);
  // (Exact: a power of two's scaling of a whole number.)
  r.widthStep = r.width / 16777216.0;
  r.heightStep = r.height / 16777216.0;
  // (False for infinities and NaN too.)
  r.within32 = std::fabs(r.width) < 2147483647.0 && std::fabs(r.height) < 2147483647.0;
  return r;
}

void seedStarField(rt::Form& form, StarArray& starX, StarArray& starY) {
  form.DrawWidth = 1;
  form.Cls();
  const PlaceRange range = placeRange(form);
  for (int i = 0; i < kStarCount; ++i) {
    Place p = randomPlace(form.app(), range);
    starX[i] = p.x;
    starY[i] = p.y;
  }
  // The first drawing neither moves nor wraps a star, and is white.
  for (const Layer& layer : kLayers) {
    form.DrawWidth = layer.dotWidth;
    for (int n = layer.first; n <= layer.last; ++n) form.PSet(starX[n - 1], starY[n - 1], kWhite);
  }
}

void starTick(rt::Form& form, StarArray& starX, StarArray& starY, StarColours colours) {
  form.DrawWidth = 1;
  form.Cls();
  const rt::Single screenHeight = form.app().ScreenHeight();
  for (const Layer& layer : kLayers) {
    form.DrawWidth = layer.dotWidth;
    for (int n = layer.first; n <= layer.last; ++n) {
      rt::Integer& y = starY[n - 1];
      y = static_cast<rt::Integer>(y + layer.fall);  // a 16-bit addition
      rt::Colour colour = colours == StarColours::White ? kWhite : randomColour(form.app());
      form.PSet(starX[n - 1], y, colour);
      // Past the bottom edge (strictly): back to the top by the screen's height.
      if (static_cast<rt::Single>(y) > screenHeight) y = rt::nearest(static_cast<double>(y) - screenHeight);
    }
  }
}

}  // namespace korvanth
