// Rnd, values and colours.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/forms/app.h"
#include "runtime/values/random.h"
#include "runtime/values/values.h"

namespace {

TEST(Random, MatchesTheTestVector) {
  rt::Random r;
  const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t e : expected) EXPECT_EQ(r.next(), e);

  rt::App app(800, 600);  // the program's one sequence starts the same way
  EXPECT_FLOAT_EQ(app.Rnd(), 0.63031018f);
  EXPECT_FLOAT_EQ(app.Rnd(), 0.48156667f);
}

TEST(Values, NearestRoundsHalvesToEvenAndStoresSixteenBits) {
  struct Case {
    double value;
    rt::Integer expected;
  };
  const Case cases[] = {
      {0.5, 0},      {1.5, 2},          {2.5, 2},           {-0.5, 0},        {-1.5, -2},
      {2.4999, 2},   {-2.5001, -3},     {32767.0, 32767},   {32767.5, -32768},  // 32768 wraps
      {65537.0, 1},  {-32769.0, 32767}, {-32768.0, -32768},
      {18446744073709555712.0, 4096},  // 2^64 + 4096: far past 64 bits, still its low 16 bits
      {-18446744073709555712.0, -4096},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::nearest(c.value), c.expected) << c.value;
}

TEST(Values, NearestWithin32RoundsHalvesToEvenUpToItsEdges) {
  // Read from the bits of a sum: negative numbers and the largest in range
  // must come out as whole 32-bit values, not their mantissa's other bits.
  struct Case {
    double value;
    std::int32_t expected;
  };
  const Case cases[] = {
      {0.0, 0},           {-0.0, 0},          {0.5, 0},           {1.5, 2},
      {-0.5, 0},          {-1.5, -2},         {-2.5001, -3},      {2.4999, 2},
      {123456.5, 123456}, {-123457.5, -123458},
      {2147483646.4, 2147483646},   {2147483646.5, 2147483646},  // ties to even, below 2^31 - 1
      {-2147483647.5, -2147483648}, {-2147483647.4, -2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::nearestWithin32(c.value), c.expected) << c.value;
}

TEST(Values, ColourClampsEachComponent) {
  struct Case {
    int r, g, b;
    rt::Colour expected;
  };
  const Case cases[] = {
      {1, 2, 3, 1 + 256 * 2 + 65536 * 3},
      {256, 0, 0, 255},
      {0, 256, 0, 255 * 256},
      {0, 0, 300, 255 * 65536},
      {-1, -40, -32768, 0},
      {255, 255, 255, 0xFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::RGB(c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
}

}  // namespace
