#include "text/quotient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "text/number.h"

namespace text {
namespace {

std::string Shown(int64_t dividend, int64_t divisor, int decimals,
                  int exponent = 0) {
  return std::string(
      FormatQuotient(dividend, divisor, decimals, exponent).view());
}

// The halves of each kind of figure, which a binary real holds a little
// below or above the half: each goes away from zero.
TEST(FormatQuotient, HalvesGoAwayFromZero) {
  struct Case {
    int64_t dividend, divisor;
    int decimals, exponent;
    const char* shown;
  };
  const Case kCases[] = {
      // Ratios and averages with one decimal.
      {17, 20, 1, 0, "0.9"},    // 0.85 messages per call
      {39, 20, 1, 0, "2.0"},    // 1.95 points spent per earned
      {-39, 20, 1, 0, "-2.0"},  // a negative ratio of L
      {39, -20, 1, 0, "-2.0"},  // and of a negative divisor
      {1, 20, 1, 0, "0.1"},     // 0.05
      {-1, 20, 1, 0, "-0.1"},
      {12345, 100, 1, 0, "123.5"},  // an average of 123.45
      {8445, 1000, 1, 0, "8.4"},    // 8.445 is below the half of 8.45
      // Shares with one decimal: part / whole x 100.
      {1, 2000, 1, 2, "0.1"},      // 0.05%
      {1, 16, 1, 2, "6.3"},        // 6.25%
      {3, 80, 1, 2, "3.8"},        // 3.75%
      {7, 1440 * 8, 1, 2, "0.1"},  // 0.06076...% of eight days' minutes
      {-1, 2000, 1, 2, "-0.1"},
      // Whole figures: the hours of N and the average age.
      {150, 60, 0, 0, "3"},  // 2.5 hours
      {90, 60, 0, 0, "2"},   // 1.5
      {30, 60, 0, 0, "1"},   // 0.5
      {29, 60, 0, 0, "0"},
      {99, 2, 0, 0, "50"},  // 49.5 years
      {-1, 2, 0, 0, "-1"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.shown, Shown(c.dividend, c.divisor, c.decimals, c.exponent))
        << c.dividend << " / " << c.divisor << " x 10^" << c.exponent;
  }
}

TEST(FormatQuotient, ZerosSignsAndLongFigures) {
  EXPECT_EQ("0.0", Shown(0, 5, 1));
  EXPECT_EQ("0.0", Shown(0, -5, 1));  // no sign on a zero
  EXPECT_EQ("0.0", Shown(7, 0, 1));   // nothing to divide by
  EXPECT_EQ("0", Shown(7, 0, 0));
  EXPECT_EQ("-0.0", Shown(-1, 25, 1));  // -0.04 keeps its sign
  EXPECT_EQ("100.0", Shown(1440, 1440, 1, 2));
  EXPECT_EQ("6553500.0", Shown(65535, 1, 1, 2));
  EXPECT_EQ("-2147483648.0", Shown(INT32_MIN, 1, 1));
  // Eleven significant digits at most, then zeros, as every real shows.
  EXPECT_EQ("92233720369000000000.0", Shown(INT64_MAX, 1, 1, 1));
  EXPECT_EQ("9223372036900000000", Shown(INT64_MAX, 1, 0));
  EXPECT_EQ("-9223372036900000000", Shown(INT64_MIN, 1, 0));
  // Divisors near the top of 64 bits take the long way of the division.
  EXPECT_EQ("0.5", Shown(INT64_MAX / 2, INT64_MAX, 1));
  EXPECT_EQ("50.0", Shown(INT64_MAX / 2 + 1, INT64_MAX, 1, 2));
  EXPECT_EQ("1.0", Shown(INT64_MAX - 1, INT64_MAX, 1));
}

// The reference: the quotient times ten per decimal, rounded half away
// from zero in exact integer arithmetic, then the point put in.
std::string Reference(int64_t dividend, int64_t divisor, int decimals,
                      int exponent) {
  int64_t scale = 1;
  for (int i = 0; i < decimals + exponent; ++i) scale *= 10;
  const bool negative = (dividend < 0) != (divisor < 0) && dividend != 0;
  const int64_t n = (dividend < 0 ? -dividend : dividend) * scale;
  const int64_t d = divisor < 0 ? -divisor : divisor;
  const int64_t rounded = (2 * n + d) / (2 * d);
  std::string digits = std::to_string(rounded);
  if (decimals == 1) {
    if (digits.size() < 2) digits.insert(0, "0");
    digits.insert(digits.size() - 1, ".");
  }
  return (negative ? "-" : "") + digits;
}

// Random quotients of the sizes that the counters give, against the
// reference; those that do not lie on a half also against the real
// formatting that the figures had before.
TEST(FormatQuotient, AgreesWithExactArithmetic) {
  std::mt19937_64 random(20270101);
  std::uniform_int_distribution<int64_t> dividends(-2000000, 2000000);
  std::uniform_int_distribution<int64_t> divisors(1, 70000);
  std::uniform_int_distribution<int> kinds(0, 2);
  int halves = 0;
  for (int i = 0; i < 200000; ++i) {
    const int64_t dividend =
        i % 7 == 0 ? dividends(random) % 100 : dividends(random);
    const int64_t divisor =
        i % 3 == 0 ? divisors(random) % 40 + 1 : divisors(random);
    const int kind = kinds(random);
    const int decimals = kind == 0 ? 0 : 1;
    const int exponent = kind == 2 ? 2 : 0;
    const std::string shown = Shown(dividend, divisor, decimals, exponent);
    ASSERT_EQ(Reference(dividend, divisor, decimals, exponent), shown)
        << dividend << " / " << divisor << " x 10^" << exponent;
    int64_t scale = exponent == 2 ? 100 : 1;
    if (decimals == 1) scale *= 10;
    const int64_t twice = 2 * (dividend < 0 ? -dividend : dividend) * scale;
    if (twice % divisor == 0 && twice / divisor % 2 == 1) {
      ++halves;
      continue;
    }
    const double real = static_cast<double>(dividend) /
                        static_cast<double>(divisor) *
                        (exponent == 2 ? 100 : 1);
    ASSERT_EQ(std::string(FormatReal(real == 0 ? 0 : real, decimals).view()),
              shown)
        << dividend << " / " << divisor << " x 10^" << exponent;
  }
  EXPECT_GT(halves, 100);  // the halves were among them
}

}  // namespace
}  // namespace text
