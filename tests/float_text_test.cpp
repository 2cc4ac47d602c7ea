// Single-precision values as the shortest text that reads back to them, the
// way dumps write them, in every build: checked against the C++ library's
// own floating-point to_chars where it has one.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "runtime/dump/float_text.h"

namespace {

std::string ours(float v) {
  std::string s;
  rt::appendShortest(s, v);
  return s;
}

std::string library(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

TEST(FloatText, TheValuesOfTheGame) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0"},          {-0.0f, "-0"},          {4840, "4840"},         {-22.5f, "-22.5"},
      {2.415f, "2.415"},    {2412.585f, "2412.585"}, {0.1f, "0.1"},         {1e-3f, "0.001"},
      {1e-4f, "1e-04"},     {1e10f, "1e+10"},        {123456792, "123456792"}, {16777216, "16777216"},
      {3.4028235e38f, "3.4028235e+38"}, {1.401298e-45f, "1e-45"}, {INFINITY, "inf"}, {-INFINITY, "-inf"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(ours(value), text);
}

TEST(FloatText, AgreesWithTheLibrarysShortestText) {
  std::size_t checked = 0, differ = 0;
  auto check = [&](float v) {
    ++checked;
    if (ours(v) != library(v) && ++differ <= 10) ADD_FAILURE() << std::hexfloat << v << ": " << ours(v) << " vs " << library(v);
  };
  // Around every power of two (where the gaps to the neighbours differ), the
  // halves, quarters and tenths the game's positions take, and random bits.
  for (int e = -149; e < 128; ++e) {
    const float p = std::ldexp(1.0f, e);
    for (float v : {p, std::nextafter(p, 0.0f), std::nextafter(p, INFINITY)}) check(v), check(-v);
  }
  for (int k = -40000; k <= 40000; ++k) check(k * 0.5f), check(k * 0.25f), check(k * 0.1f), check(k * 15.0f);
  std::mt19937 bits(2026);
  for (int i = 0; i < 300000; ++i) {
    const std::uint32_t u = bits();
    float v;
    std::memcpy(&v, &u, sizeof v);
    if (!std::isnan(v)) check(v);
  }
  EXPECT_EQ(differ, 0u) << "of " << checked;
}

}  // namespace
