#pragma once
// A single-precision value as the shortest text that reads back to the same
// value: the fewest significant digits that round-trip (the nearest such
// digits when there are several), written plain or with an exponent,
// whichever is shorter, plain on a tie ("1e+10", "0.001", "-22.5"). Our
// own, so that every build (a C++ library without floating-point to_chars
// included) writes the same bytes.
#include <string>

namespace rt {

// Appends the text of `v` to `out`.
void appendShortest(std::string& out, float v);

}  // namespace rt
