// The flash counter on frames made here: a patch that changes colour on a
// given beat, over a given share of the 10-degree field, and what the
// counter finds of it; and the frames' stream format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <functional>
#include <string>
#include <vector>

#include "tools/flashes/flash_counter.h"
#include "tools/flashes/ppm_frames.h"

namespace {

using flashes::FlashCounter;

struct Rgb {
  std::uint8_t r, g, b;
};
constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGrey{128, 128, 128};

// 90 x 90 frames: the field is 40 x 30 pixels, a flash 300 of them.
constexpr int kSide = 90;

// Frames at 60 a second for `seconds`, each filled by `paint(frame, x, y)`.
FlashCounter count(double seconds, const std::function<Rgb(int frame, int x, int y)>& paint) {
  FlashCounter counter(kSide, kSide);
  std::vector<std::uint8_t> rgb(kSide * kSide * 3);
  for (int f = 0; f < seconds * 60; ++f) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const Rgb c = paint(f, x, y);
        std::uint8_t* p = &rgb[(y * kSide + x) * 3];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
      }
    counter.addFrame(rgb);
  }
  return counter;
}

// Two colours in turn, each shown for `framesEach` frames, inside a patch
// of `w` x `h` pixels at the top left; black around it.
std::function<Rgb(int, int, int)> beat(Rgb a, Rgb b, int framesEach, int w = kSide, int h = kSide) {
  return [=](int f, int x, int y) { return x < w && y < h ? ((f / framesEach) % 2 == 0 ? a : b) : kBlack; };
}

TEST(FlashCounter, TheFieldIsAThirdOfTheShortSideHighAndFourNinthsWide) {
  const flashes::Field onHd = flashes::fieldFor(960, 540);
  EXPECT_EQ(onHd.width, 240);
  EXPECT_EQ(onHd.height, 180);
  EXPECT_EQ(onHd.flashArea(), 10800);
  const flashes::Field onXga = flashes::fieldFor(1024, 768);  // the guidelines' own screen
  EXPECT_EQ(onXga.width, 341);
  EXPECT_EQ(onXga.height, 256);
  EXPECT_EQ(flashes::fieldFor(540, 960).width, 240);  // upright: the short side still
}

TEST(FlashCounter, CountsPairsOfOpposingChangesOverAQuarterOfTheField) {
  struct Case {
    const char* what;
    std::function<Rgb(int, int, int)> paint;
    double general, red;  // the worst second's flashes
  } cases[] = {
      {"black and white, 4 flashes a second", beat(kBlack, kWhite, 8), 4, 0},
      {"black and white, 3 a second: the most allowed", beat(kBlack, kWhite, 10), 3, 0},
      {"black and white, 10 a second", beat(kBlack, kWhite, 3), 10, 0},
      // The flashing patch: 20 x 15 is exactly a quarter of the 40 x 30 field.
      {"a patch of a quarter of the field", beat(kBlack, kWhite, 3, 20, 15), 10, 0},
      {"a patch just under a quarter", beat(kBlack, kWhite, 3, 20, 14), 0, 0},
      {"a quarter made of thin stripes", [](int f, int x, int y) {
         return x < 40 && y < 30 && x % 4 == 0 && (f / 3) % 2 ? kWhite : kBlack;  // 10 x 30 lit
       }, 10, 0},
      // Both ends bright: the darker end is not below 0.8.
      {"between white and a light grey", beat(Rgb{235, 235, 235}, kWhite, 3), 0, 0},
      {"a change under 10 %", beat(Rgb{20, 20, 20}, Rgb{60, 60, 60}, 3), 0, 0},
      {"grey and white", beat(kGrey, kWhite, 3), 10, 0},
      // Saturated red, against black: a red flash as well as a general one.
      {"red and black", beat(kBlack, kRed, 6), 5, 5},
      {"orange is no saturated red", beat(kBlack, Rgb{255, 140, 0}, 6), 5, 0},
      // A change spread over several frames is one transition.
      {"a slow ramp up and down, twice a second", [](int f, int, int) {
         const int phase = f % 30, level = (phase < 15 ? phase : 30 - phase) * 17;
         return Rgb{static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level),
                    static_cast<std::uint8_t>(level)};
       }, 2, 0},
      // A pattern reversed: half the field rises as the other half falls.
      {"a chequerboard reversed 6 times a second", [](int f, int x, int y) {
         return ((x / 5 + y / 5 + f / 10) % 2) ? kWhite : kBlack;
       }, 3, 0},
      // One change for good, then stillness: half a flash.
      {"a single step", [](int f, int, int) { return f < 30 ? kBlack : kWhite; }, 0.5, 0},
      {"nothing changes", [](int, int, int) { return kGrey; }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FlashCounter counter = count(2, c.paint);
    EXPECT_EQ(counter.general().flashes(), c.general);
    EXPECT_EQ(counter.red().flashes(), c.red);
    EXPECT_EQ(counter.passes(), c.general <= 3 && c.red <= 3);
  }
}

TEST(FlashCounter, TellsWhereAndWhenTheWorstSecondIs) {
  // Calm for a second, then a patch at the bottom right flashes 5 times a
  // second for a second, then calm again.
  const FlashCounter counter = count(3, [](int f, int x, int y) {
    const bool lit = x >= 50 && y >= 60 && f >= 60 && f < 120 && (f / 6) % 2 == 1;
    return lit ? kWhite : kBlack;
  });
  const flashes::Worst& w = counter.general();
  EXPECT_EQ(w.flashes(), 5);
  // The tenth transition comes at frame 120, when the patch goes dark for good.
  EXPECT_EQ(w.lastFrame, 120);
  // The field there holds at least a quarter of its area of the patch.
  const int across = std::max(0, std::min(w.x + 40, kSide) - std::max(w.x, 50));
  const int down = std::max(0, std::min(w.y + 30, kSide) - std::max(w.y, 60));
  EXPECT_GE(across * down, 300);
}

TEST(FlashCounter, AFrameOfAnotherSizeOrAnOddRateIsRefused) {
  EXPECT_THROW(FlashCounter(0, 10), std::invalid_argument);
  EXPECT_THROW(FlashCounter(10, 10, 65), std::invalid_argument);
  FlashCounter counter(10, 10);
  std::vector<std::uint8_t> small(9 * 10 * 3);
  EXPECT_THROW(counter.addFrame(small), std::invalid_argument);
}

// Reads `bytes` as a stream of frames: how many frames, and the error.
std::pair<int, std::string> readFrames(const std::string& bytes) {
  std::FILE* in = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), in);
  std::rewind(in);
  flashes::PpmFrames frames(in);
  int width = 0, height = 0, n = 0;
  std::vector<std::uint8_t> rgb;
  while (frames.next(width, height, rgb)) ++n;
  std::fclose(in);
  return {n, frames.error()};
}

TEST(PpmFrames, ReadsFramesOneAfterAnotherAndNamesTheFirstBadOne) {
  const std::string twoByOne = flashes::ppmHeader(2, 1) + std::string(6, '\x7f');
  struct Case {
    std::string bytes;
    int frames;
    std::string error;
  } cases[] = {
      {"", 0, ""},
      {twoByOne + twoByOne, 2, ""},
      {"P6 # a comment\n2 1\n255\n" + std::string(6, 'x') + "\n", 1, ""},
      {twoByOne + "P3\n2 1\n255\n", 1, "frame 2: not a binary PPM image (P6)"},
      {"P6\n2 1\n65535\n", 0, "frame 1: components of 8 bits only (255), not 65535"},
      {"P6\n2\n", 0, "frame 1: no height in the header"},
      {"P6\n0 1\n255\n", 0, "frame 1: an image without pixels"},
      {"P6\n99999 1\n255\n", 0, "frame 1: the width is over 16384"},
      {twoByOne.substr(0, twoByOne.size() - 1), 0, "frame 1: cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const auto [frames, error] = readFrames(c.bytes);
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
