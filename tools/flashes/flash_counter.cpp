#include "tools/flashes/flash_counter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace flashes {
namespace {

// A general transition: 10 % of white or more, the darker end below 0.8.
constexpr float kLeastLuminanceChange = 0.1f;
constexpr float kDarkerBelow = 0.8f;
// A red transition: more than 20 in (R - G - B) * 320, of a red whose share
// of R + G + B is at least 0.8.
constexpr float kLeastRedChange = 20.0f;
constexpr float kSaturatedRed = 0.8f;

// The field's share of the frame's short side, across and down: 341 x 256
// pixels of a 1024 x 768 screen.
constexpr double kFieldAcross = 4.0 / 9.0, kFieldDown = 1.0 / 3.0;
// How finely the field is moved over the frame: a 45th of its height
// (every fourth pixel on a 540-line display), so that a place it is not
// tried at misses little of any flashing area.
constexpr int kPlacesPerFieldHeight = 45;

enum Event : std::uint8_t { kLuminanceRise = 1, kLuminanceFall = 2, kRedRise = 4, kRedFall = 8 };

// sRGB components made linear, as luminance is made of them.
const std::array<float, 256>& linear() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      t[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return t;
  }();
  return table;
}

}  // namespace

float luminanceOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const auto& l = linear();
  return 0.2126f * l[r] + 0.7152f * l[g] + 0.0722f * l[b];
}

float rednessOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const auto& l = linear();
  const float sum = l[r] + l[g] + l[b];
  if (sum <= 0 || l[r] < kSaturatedRed * sum) return 0;
  return std::max(0.0f, (l[r] - l[g] - l[b]) * 320.0f);
}

Field fieldFor(int frameWidth, int frameHeight) {
  const int side = std::min(frameWidth, frameHeight);
  Field f;
  f.width = std::clamp(static_cast<int>(std::lround(side * kFieldAcross)), 1, frameWidth);
  f.height = std::clamp(static_cast<int>(std::lround(side * kFieldDown)), 1, frameHeight);
  f.step = std::max(1, f.height / kPlacesPerFieldHeight);
  return f;
}

int follow(FlashCounter::Track& t, float v, float least, bool strictly, float darkerBelow) {
  auto enough = [&](float change) { return strictly ? change > least : change >= least; };
  auto rise = [&] {
    t.direction = 1;
    t.high = v;
    return 1;
  };
  auto fall = [&] {
    t.direction = -1;
    t.low = v;
    return -1;
  };
  switch (t.direction) {
    case 0:  // since the first frame: the lowest and highest so far
      if (enough(v - t.low) && t.low < darkerBelow) return rise();
      if (enough(t.high - v) && v < darkerBelow) return fall();
      t.low = std::min(t.low, v);
      t.high = std::max(t.high, v);
      return 0;
    case 1:  // risen: following the peak
      if (v >= t.high) {
        t.high = v;
        return 0;
      }
      return enough(t.high - v) && v < darkerBelow ? fall() : 0;
    default:  // fallen: following the trough
      if (v <= t.low) {
        t.low = v;
        return 0;
      }
      return enough(v - t.low) && t.low < darkerBelow ? rise() : 0;
  }
}

FlashCounter::FlashCounter(int width, int height, int framesPerSecond)
    : width_(width), height_(height), fps_(framesPerSecond), field_(fieldFor(width, height)) {
  if (width < 1 || height < 1) throw std::invalid_argument("a frame has no pixels");
  if (framesPerSecond < 1 || framesPerSecond > 64) throw std::invalid_argument("frames a second: 1 to 64");
  placesAcross_ = (width - field_.width + field_.step - 1) / field_.step + 1;
  placesDown_ = (height - field_.height + field_.step - 1) / field_.step + 1;
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  const std::size_t places = static_cast<std::size_t>(placesAcross_) * placesDown_;
  luminance_.resize(pixels);
  redness_.resize(pixels);
  events_.resize(pixels);
  for (auto& s : sums_) s.resize(static_cast<std::size_t>(width + 1) * (height + 1));
  for (Places* p : {&generalPlaces_, &redPlaces_}) {
    p->rises.assign(places, 0);
    p->falls.assign(places, 0);
    p->last.assign(places, 0);
  }
}

std::int32_t FlashCounter::sumAt(const std::vector<std::int32_t>& s, int x, int y) const {
  const std::size_t row = static_cast<std::size_t>(width_) + 1;
  const std::size_t top = static_cast<std::size_t>(y) * row, bottom = static_cast<std::size_t>(y + field_.height) * row;
  const int right = x + field_.width;
  return s[bottom + right] - s[top + right] - s[bottom + x] + s[top + x];
}

void FlashCounter::addFrame(std::span<const std::uint8_t> rgb) {
  const std::size_t pixels = static_cast<std::size_t>(width_) * height_;
  if (rgb.size() != pixels * 3) throw std::invalid_argument("a frame of another size");
  constexpr float kAnyRed = std::numeric_limits<float>::infinity();  // red has no darker-end rule
  if (frames_++ == 0) {
    for (std::size_t i = 0; i < pixels; ++i) {
      const std::uint8_t* p = &rgb[i * 3];
      const float l = luminanceOf(p[0], p[1], p[2]), q = rednessOf(p[0], p[1], p[2]);
      luminance_[i] = {l, l, 0};
      redness_[i] = {q, q, 0};
    }
    previous_.assign(rgb.begin(), rgb.end());
    return;
  }
  std::int64_t counts[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p = &rgb[i * 3];
    std::uint8_t* was = &previous_[i * 3];
    std::uint8_t e = 0;
    if (p[0] != was[0] || p[1] != was[1] || p[2] != was[2]) {  // an unchanged pixel completes nothing
      was[0] = p[0], was[1] = p[1], was[2] = p[2];
      const int l = follow(luminance_[i], luminanceOf(p[0], p[1], p[2]), kLeastLuminanceChange, false, kDarkerBelow);
      const int q = follow(redness_[i], rednessOf(p[0], p[1], p[2]), kLeastRedChange, true, kAnyRed);
      e = static_cast<std::uint8_t>((l > 0 ? kLuminanceRise : l < 0 ? kLuminanceFall : 0) |
                                    (q > 0 ? kRedRise : q < 0 ? kRedFall : 0));
      for (int k = 0; k < 4; ++k) counts[k] += (e >> k) & 1;
    }
    events_[i] = e;
  }
  // A kind of transition too rare in the whole frame to fill a field's
  // quarter anywhere needs no table.
  const std::vector<std::int32_t>* tables[4] = {};
  const std::size_t row = static_cast<std::size_t>(width_) + 1;
  for (int k = 0; k < 4; ++k) {
    if (counts[k] < field_.flashArea()) continue;
    std::vector<std::int32_t>& s = sums_[k];
    std::fill_n(s.begin(), row, 0);
    for (int y = 0; y < height_; ++y) {
      std::int32_t acrossSoFar = 0;
      const std::uint8_t* events = &events_[static_cast<std::size_t>(y) * width_];
      std::int32_t* above = &s[static_cast<std::size_t>(y) * row];
      std::int32_t* here = above + row;
      here[0] = 0;
      for (int x = 0; x < width_; ++x) {
        acrossSoFar += (events[x] >> k) & 1;
        here[x + 1] = above[x + 1] + acrossSoFar;
      }
    }
    tables[k] = &s;
  }
  countPlaces(tables[0], tables[1], generalPlaces_, general_);
  countPlaces(tables[2], tables[3], redPlaces_, red_);
}

void FlashCounter::countPlaces(const std::vector<std::int32_t>* riseSums, const std::vector<std::int32_t>* fallSums,
                               Places& places, Worst& worst) {
  const std::uint64_t oneSecond = fps_ == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << fps_) - 1;
  const std::int64_t area = field_.flashArea();
  std::size_t i = 0;
  for (int py = 0; py < placesDown_; ++py) {
    const int y = std::min(py * field_.step, height_ - field_.height);
    for (int px = 0; px < placesAcross_; ++px, ++i) {
      std::uint64_t& rises = places.rises[i];
      std::uint64_t& falls = places.falls[i];
      rises <<= 1;
      falls <<= 1;
      if (!riseSums && !fallSums) continue;
      const int x = std::min(px * field_.step, width_ - field_.width);
      const bool rose = riseSums && sumAt(*riseSums, x, y) >= area;
      const bool fell = fallSums && sumAt(*fallSums, x, y) >= area;
      std::uint8_t& last = places.last[i];
      bool counted = false;
      if (rose && fell) {  // the field changes both ways at once (a pattern reversed): one transition
        rises |= 1, last = 3, counted = true;
      } else if (rose) {
        if (last != 1) rises |= 1, counted = true;
        last = 1;
      } else if (fell) {
        if (last != 2) falls |= 1, counted = true;
        last = 2;
      }
      if (!counted) continue;
      const int transitions = std::popcount(rises & oneSecond) + std::popcount(falls & oneSecond);
      if (transitions > worst.transitions) {
        worst.transitions = transitions;
        worst.lastFrame = frames_ - 1;
        worst.x = x;
        worst.y = y;
      }
    }
  }
}

}  // namespace flashes
