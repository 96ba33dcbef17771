#pragma once

// Exact values of the statistics that are quotients of two counters.

#include <concepts>
#include <cstdint>

namespace bbsdata {

// A value as an exact fraction: a counter or an age over 1, a ratio as its
// two counters. The divisor is above 0; the dividend and the divisor are
// at most 2^31 in size (the 32-bit counters and their negations), so that
// two fractions compare exactly by cross-multiplication in 64 bits, and
// two equal ratios (17/20 and 34/40) are equal.
struct Fraction {
  int64_t dividend = 0;
  int64_t divisor = 1;

  constexpr Fraction() = default;
  constexpr Fraction(int64_t whole) : dividend(whole) {}  // NOLINT: a count
  // A real would be cut to a whole number.
  template <typename Real>
  requires std::floating_point<Real> Fraction(Real)
  = delete;
  // dividend / divisor; a divisor of 0 makes 0, a negative one moves its
  // sign to the dividend.
  static constexpr Fraction Of(int64_t dividend, int64_t divisor) {
    Fraction f;
    if (divisor != 0) {
      f.dividend = divisor < 0 ? -dividend : dividend;
      f.divisor = divisor < 0 ? -divisor : divisor;
    }
    return f;
  }
};

constexpr bool operator<(const Fraction& x, const Fraction& y) {
  return x.dividend * y.divisor < y.dividend * x.divisor;
}
constexpr bool operator>(const Fraction& x, const Fraction& y) { return y < x; }
constexpr bool operator==(const Fraction& x, const Fraction& y) {
  return x.dividend * y.divisor == y.dividend * x.divisor;
}
constexpr bool operator!=(const Fraction& x, const Fraction& y) {
  return !(x == y);
}

// The double nearest the value, for what only measures it (the length of a
// bar): a whole counter exactly.
constexpr double ToReal(const Fraction& x) {
  return static_cast<double>(x.dividend) / static_cast<double>(x.divisor);
}

}  // namespace bbsdata
