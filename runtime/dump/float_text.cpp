#include "runtime/dump/float_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rt {
namespace {

// A decimal of a few significant digits: d.ddd x 10^exponent.
struct Decimal {
  char digits[16];  // significant digits, no point
  int count = 0;
  int exponent = 0;  // of the first digit
};

// `v` to `significant` digits, rounded to nearest.
Decimal decimalOf(float v, int significant) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*e", significant - 1, static_cast<double>(v));
  Decimal d;
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
  d.exponent = std::atoi(p + 1);
  return d;
}

// The digits moved by one unit in the last place (up or down); false when
// that would change the number of digits.
bool neighbour(Decimal& d, int step) {
  int i = d.count - 1;
  if (step > 0) {
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i < 0) return false;
    ++d.digits[i];
  } else {
    while (i >= 0 && d.digits[i] == '0') d.digits[i--] = '9';
    if (i < 0) return false;
    --d.digits[i];
    if (d.digits[0] == '0') return false;
  }
  return true;
}

float valueOf(const Decimal& d) {
  char text[48];
  int n = 0;
  text[n++] = d.digits[0];
  text[n++] = '.';
  for (int i = 1; i < d.count; ++i) text[n++] = d.digits[i];
  n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "e%d", d.exponent);
  return std::strtof(text, nullptr);
}

// The shortest digits of a finite, positive v that read back to it.
Decimal shortestDigits(float v) {
  for (int significant = 1; significant <= 9; ++significant) {
    Decimal nearest = decimalOf(v, significant);
    if (valueOf(nearest) == v) return nearest;
    // Where the gap below v is half the gap above (at a power of two), the
    // nearest decimal may lie just outside while its neighbour lies inside.
    for (int step : {1, -1}) {
      Decimal other = nearest;
      if (neighbour(other, step) && valueOf(other) == v) return other;
    }
  }
  return decimalOf(v, 9);  // nine digits always read back
}

}  // namespace

void appendShortest(std::string& out, float v) {
  if (std::isnan(v)) {
    out += std::signbit(v) ? "-nan" : "nan";
    return;
  }
  if (std::signbit(v)) out += '-';
  v = std::fabs(v);
  if (std::isinf(v)) {
    out += "inf";
    return;
  }
  if (v == 0) {
    out += '0';
    return;
  }
  Decimal d = shortestDigits(v);
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  const int n = d.count, e = d.exponent;

  // Lengths of the two forms: plain, and with an exponent of two or more digits.
  const int exponentDigits = std::abs(e) >= 100 ? 3 : 2;
  const int scientific = n + (n > 1 ? 1 : 0) + 2 + exponentDigits;
  int plain;
  if (e >= 0)
    plain = (e + 1 >= n) ? e + 1 : n + 1;
  else
    plain = 2 + (-e - 1) + n;
  if (plain <= scientific) {
    if (e + 1 > n) {
      // Plain with places to fill after the digits: the value is a whole
      // number (only those have gaps that wide), and of the texts of that
      // length the one nearest to it is the value itself.
      char whole[48];
      std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(v));
      out += whole;
    } else if (e >= 0) {
      for (int i = 0; i < n; ++i) {
        if (i == e + 1) out += '.';
        out += d.digits[i];
      }
    } else {
      out += "0.";
      out.append(static_cast<std::size_t>(-e - 1), '0');
      out.append(d.digits, static_cast<std::size_t>(n));
    }
  } else {
    out += d.digits[0];
    if (n > 1) {
      out += '.';
      out.append(d.digits + 1, static_cast<std::size_t>(n - 1));
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%0*d", e < 0 ? '-' : '+', exponentDigits, std::abs(e));
    out += exponent;
  }
}

}  // namespace rt
