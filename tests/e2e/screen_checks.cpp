#include "tests/e2e/screen_checks.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdlib>
#include <sstream>

namespace e2e {
namespace {

// Colours of the battle screen (the layout's own), as the screen shows them.
constexpr Rgb kShieldBlue{0, 0, 255}, kArmourYellow{255, 255, 0}, kStructureGreen{0, 255, 0},
    kEnergyPurple{128, 0, 128}, kCaptionYellow{255, 255, 0};
constexpr Rgb kShotRim{255, 128, 0}, kShotFill{255, 0, 0};
constexpr Rgb kRingCyan{0, 255, 255}, kRingPale{192, 255, 255};
constexpr Rgb kButtonRed{255, 0, 0};

// Nearly the colour: at a scale that is not whole, thin lines (a letter's
// stroke one logical pixel wide) show only their blended edges.
bool near(Rgb c, Rgb want) {
  return std::abs(c.r - want.r) <= 64 && std::abs(c.g - want.g) <= 64 && std::abs(c.b - want.b) <= 64;
}
// The flames of the impact and explosion pictures, in no other picture.
bool isFire(Rgb c) {
  static constexpr Rgb kFire[] = {{247, 141, 22}, {255, 190, 41}, {255, 226, 63}, {219, 96, 11}, {255, 247, 158}};
  for (Rgb f : kFire)
    if (c == f) return true;
  return false;
}
// Two greys of the ship's hull that no other picture of the game uses.
constexpr Rgb kHullLight{148, 158, 176}, kHullMid{115, 125, 144};

// The ship's picture is 25 logical pixels wide; a pair of 5-pixel shots sits
// on its two corners, 20 pixels apart.
constexpr int kShotSize = 5, kPairSpacing = 20;

std::string text(const std::ostringstream& s) { return s.str(); }

rt::Rect wholeDisplay(const Screenshot& shot) {
  return shot.toScreen({0, 0, shot.layout().width, shot.layout().height});
}

// Blobs no bigger than `logicalSize` logical pixels each way.
std::vector<Blob> dots(const Screenshot& shot, rt::Rect area, const std::function<bool(Rgb)>& kind,
                       int logicalSize) {
  std::vector<Blob> all = shot.blobs(area, kind), small;
  // At a scale not whole a dot's blended edges may add a pixel each side.
  const int limit = static_cast<int>(std::ceil(logicalSize * shot.scale())) + (shot.layout().placement.whole() ? 0 : 2);
  for (const Blob& b : all)
    if (b.width() <= limit && b.height() <= limit) small.push_back(b);
  return small;
}

// How many cells of a 4 x 4 grid over the display hold at least `least` of the dots.
int cellsWith(const Screenshot& shot, const std::vector<Blob>& found, int least) {
  std::array<int, 16> perCell{};
  for (const Blob& b : found) {
    const int cx = std::clamp(shot.logicalX(b.left) * 4 / shot.layout().width, 0, 3);
    const int cy = std::clamp(shot.logicalY(b.top) * 4 / shot.layout().height, 0, 3);
    ++perCell[static_cast<std::size_t>(cy * 4 + cx)];
  }
  return static_cast<int>(std::count_if(perCell.begin(), perCell.end(), [&](int n) { return n >= least; }));
}

// The biggest blob of one exact colour, or none (pixels 0).
Blob biggest(const Screenshot& shot, rt::Rect area, Rgb colour) {
  Blob best;
  for (const Blob& b : shot.blobs(area, [&](Rgb c) { return c == colour; }))
    if (b.pixels > best.pixels) best = b;
  return best;
}

}  // namespace

Sight seeIntro(const Screenshot& shot) {
  const int W = shot.layout().width, H = shot.layout().height;
  const double s = shot.scale();
  // The title: letters (blobs far bigger than a star) in the top band. The
  // story is pure red and may rise into the band; the title's colour changes
  // every tenth of a second and is almost never a pure red.
  auto titleInk = [](Rgb c) { return !isBlack(c) && !(c.g == 0 && c.b == 0); };
  int letters = 0, letterPixels = 0;
  for (const Blob& b : shot.blobs(shot.toScreen({0, 0, W, H / 6}), titleInk)) {
    if (b.pixels >= 12 * s * s) {
      ++letters;
      letterPixels += b.pixels;
    }
  }
  // The stars: one-pixel dots (up to 2 x 2 where two touch) in colours.
  std::vector<Blob> stars = dots(shot, wholeDisplay(shot), [](Rgb c) { return !isBlack(c); }, 2);
  int coloured = 0;
  std::array<bool, 6> hues{};
  for (const Blob& b : stars) {
    if (!isColoured(b.first)) continue;
    ++coloured;
    const Rgb c = b.first;
    const int hi = std::max({c.r, c.g, c.b});
    hues[static_cast<std::size_t>((c.r == hi ? 0 : c.g == hi ? 2 : 4) + (c.r + c.g + c.b - hi > hi ? 1 : 0))] =
        true;
  }
  const int hueCount = static_cast<int>(std::count(hues.begin(), hues.end(), true));
  const int spread = cellsWith(shot, stars, 3);

  Sight sight;
  sight.ok = letters >= 3 && letterPixels >= 150 * s * s && coloured >= 100 && hueCount >= 3 && spread >= 12;
  std::ostringstream said;
  said << "title: " << letters << " letter shapes of " << letterPixels / (s * s) << " px at the top; stars: "
       << stars.size() << " dots, " << coloured << " coloured, " << hueCount << " hue families, in " << spread
       << " of 16 cells";
  sight.said = text(said);
  return sight;
}

Sight seeStatusPanel(const Screenshot& shot) {
  const int H = shot.layout().height;
  const double s = shot.scale();
  const rt::Rect panel = shot.toScreen({0, H - 110, 280, 110});
  struct Bar {
    const char* name;
    Rgb colour;
    Blob blob;
  };
  std::array<Bar, 4> bars{{{"blue", kShieldBlue, {}},
                          {"yellow", kArmourYellow, {}},
                          {"green", kStructureGreen, {}},
                          {"purple", kEnergyPurple, {}}}};
  std::ostringstream said;
  bool ok = true;
  said << "status panel:";
  for (Bar& bar : bars) {
    bar.blob = biggest(shot, panel, bar.colour);
    const int length = shot.longestRun(panel, bar.colour) / s;
    said << " " << bar.name << " bar " << length << " px;";
    // A bar is a filled run at least a quarter of its full 160 pixels.
    ok = ok && length >= 40 && bar.blob.height() >= 4 * s;
  }
  // Top to bottom: shield, armour, structure, energy.
  for (std::size_t i = 1; ok && i < bars.size(); ++i)
    if (bars[i].blob.top <= bars[i - 1].blob.bottom) {
      ok = false;
      said << " " << bars[i].name << " is not below " << bars[i - 1].name << ";";
    }
  // The caption: yellow letters above the first bar.
  int caption = 0;
  if (ok) {
    const rt::Rect above{panel.x, panel.y, panel.w, bars[0].blob.top - panel.y};
    caption = shot.count(above, [](Rgb c) { return near(c, kCaptionYellow); }) / (s * s);
  }
  said << " caption " << caption << " yellow px";
  Sight sight;
  sight.ok = ok && caption >= 30;
  sight.said = text(said);
  return sight;
}

Sight seeFormation(const Screenshot& shot) {
  const double s = shot.scale();
  // Shapes bigger than a star's dot; the parts of one picture lie close
  // together, while the formation's ships stand at least 9 pixels apart. The
  // formation moves down as the battle goes on: the rows above the ship's start.
  std::vector<Blob> ships;
  for (const Blob& b : shot.blobs(shot.toScreen({0, 0, shot.layout().width, 300}), [](Rgb c) { return !isBlack(c); }))
    if (b.pixels >= 6 * s * s) ships.push_back(b);
  const int near = 4 * s;
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < ships.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < ships.size() && !merged; ++j) {
        Blob& a = ships[i];
        const Blob& b = ships[j];
        if (b.left > a.right + near || a.left > b.right + near || b.top > a.bottom + near || a.top > b.bottom + near)
          continue;
        a = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom),
             a.pixels + b.pixels, a.first};
        ships.erase(ships.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
  }
  std::erase_if(ships, [&](const Blob& b) { return b.width() < 15 * s || b.height() < 15 * s; });
  Sight sight;
  sight.ok = ships.size() == 12;
  std::ostringstream said;
  said << ships.size() << " ship-sized shapes in the formation's rows";
  if (!ships.empty()) {
    int left = ships.front().left, right = ships.front().right;
    for (const Blob& b : ships) {
      left = std::min(left, b.left);
      right = std::max(right, b.right);
    }
    sight.x = shot.logicalX(left);
    sight.y = shot.logicalX(right);
    said << ", from x " << sight.x << " to " << sight.y;
  }
  sight.said = text(said);
  return sight;
}

Sight seeShip(const Screenshot& shot) {
  const rt::Rect all = wholeDisplay(shot);
  int left = all.x + all.w, top = all.y + all.h, right = -1, bottom = -1, n = 0;
  for (int y = all.y; y < all.y + all.h; ++y)
    for (int x = all.x; x < all.x + all.w; ++x) {
      const Rgb c = shot.at(x, y);
      if (c != kHullLight && c != kHullMid) continue;
      ++n;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  Sight sight;
  const double s = shot.scale();
  // The hull spans 17 x 22 logical pixels of its 25 x 30 picture, with about
  // 100 pixels of these greys; a hit's flash may hide many of them, but the
  // hull's extent must show for its place to be told.
  const int w = (right - left + 1) / s, h = (bottom - top + 1) / s;
  sight.ok = n >= 20 * s * s && w >= 15 && w <= 19 && h >= 20 && h <= 24;
  std::ostringstream said;
  if (n == 0) {
    said << "no ship on the screen";
  } else {
    sight.x = shot.logicalX(left);
    sight.y = shot.logicalY(top);
    said << "ship hull at " << sight.x << "," << sight.y << " (" << w << "x" << h << " px, " << n / (s * s)
         << " hull px)";
  }
  sight.said = text(said);
  return sight;
}

Sight seeShotPairs(const Screenshot& shot) {
  const Sight ship = seeShip(shot);
  if (!ship.ok) return {false, "no shots without a ship: " + ship.said};
  const double s = shot.scale();
  // The hull starts about 4 pixels inside the picture; the shots fly up from
  // the picture's corners.
  const rt::Rect column = shot.toScreen({ship.x - 12, 0, 45, ship.y + 2});
  std::vector<Blob> discs;
  for (const Blob& b : shot.blobs(column, [](Rgb c) { return near(c, kShotRim) || near(c, kShotFill); })) {
    const bool discSized = std::abs(b.width() - kShotSize * s) <= s && std::abs(b.height() - kShotSize * s) <= s;
    if (discSized) discs.push_back(b);
  }
  int pairs = 0;
  for (const Blob& a : discs)
    for (const Blob& b : discs)
      if (std::abs(a.top - b.top) <= s && std::abs(b.left - a.left - kPairSpacing * s) <= 2 * s) ++pairs;
  Sight sight;
  sight.ok = pairs >= 1;
  std::ostringstream said;
  said << pairs << " pairs of shots among " << discs.size() << " discs above the ship (" << ship.said << ")";
  sight.said = text(said);
  return sight;
}

Sight seeEnemyHit(const Screenshot& shot) {
  const Sight ship = seeShip(shot);
  // Above the ship's own ring and impact, which show when the ship is hit.
  const int above = ship.ok ? ship.y - 12 : shot.layout().height;
  const rt::Rect area = shot.toScreen({0, 0, shot.layout().width, above});
  const double s = shot.scale();
  const int ring = shot.count(area, [](Rgb c) { return c == kRingCyan || c == kRingPale; }) / (s * s);
  const int fire = shot.count(area, isFire) / (s * s);
  Sight sight;
  sight.ok = ring >= 20 || fire >= 10;
  sight.said = "above the ship: " + std::to_string(ring) + " px of shield ring, " + std::to_string(fire) +
               " px of fire";
  return sight;
}

Sight seeHyperspace(const Screenshot& shot) {
  std::vector<Blob> found = dots(shot, wholeDisplay(shot), [](Rgb c) { return !isBlack(c); }, 2);
  std::vector<Blob> coloured;
  for (const Blob& b : found)
    if (isColoured(b.first)) coloured.push_back(b);
  const int spread = cellsWith(shot, coloured, 5);
  Sight sight;
  // 1000 dots of random colours every frame; a few are dark or grey.
  sight.ok = coloured.size() >= 300 && spread >= 14;
  std::ostringstream said;
  said << "hyperspace: " << coloured.size() << " coloured dots of " << found.size() << ", in " << spread
       << " of 16 cells";
  sight.said = text(said);
  return sight;
}

Sight seeWhiteDots(const Screenshot& shot) {
  const double s = shot.scale();
  std::vector<Blob> found = dots(shot, wholeDisplay(shot), [](Rgb c) { return !isBlack(c); }, 3);
  std::vector<Blob> white;
  int coloured = 0, large = 0;
  // A pixel's size on screen; at a scale not whole its blended edges add one each side.
  const double onePixel = shot.layout().placement.whole() ? s : s + 2;
  for (const Blob& b : found) {
    if (isColoured(b.first)) {
      ++coloured;
    } else if (isWhite(b.first)) {
      white.push_back(b);
      if (b.width() > onePixel || b.height() > onePixel) ++large;  // the falling stars' 2- and 3-pixel dots
    }
  }
  const int spread = cellsWith(shot, white, 5);
  const int n = static_cast<int>(white.size());
  Sight sight;
  sight.ok = n >= 300 && spread >= 14 && coloured * 10 < n && large * 10 < n;
  std::ostringstream said;
  said << "white dots: " << n << " (" << large << " larger than a pixel), " << coloured << " coloured, in "
       << spread << " of 16 cells";
  sight.said = text(said);
  return sight;
}

Sight seeAbortButton(const Screenshot& shot) {
  const int W = shot.layout().width, H = shot.layout().height;
  const double s = shot.scale();
  const Blob b = biggest(shot, shot.toScreen({W / 2 - 200, H / 2 - 200, 400, 400}), kButtonRed);
  Sight sight;
  std::ostringstream said;
  if (b.pixels == 0) {
    said << "no red around the centre";
  } else {
    const int centre = shot.toScreen({W / 2, 0, 1, 1}).x;
    // A red rectangle with the caption's letters cut out of it.
    const double fill = static_cast<double>(b.pixels) / (b.width() * b.height());
    sight.ok = b.width() >= 60 * s && b.height() >= 10 * s && std::abs(b.centreX() - centre) <= 8 * s &&
               fill > 0.5 && fill < 0.99;
    sight.x = b.centreX();
    sight.y = (b.top + b.bottom) / 2;
    said << "red button " << b.width() / s << "x" << b.height() / s << " px at " << shot.logicalX(b.left) << ","
         << shot.logicalY(b.top) << ", " << static_cast<int>(fill * 100) << "% red";
  }
  sight.said = text(said);
  return sight;
}

}  // namespace e2e
