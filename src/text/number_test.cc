#include "text/number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace text {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(ParseInteger, Table) {
  struct Case {
    const char* in;
    int32_t value;
    int errorPosition;
  };
  // 2^31 itself passes the digit loop, since a "-" would make it valid, so "2147483648" fails
  // after its ten digits, at 11. "2147483649" exceeds 2^31 at its tenth digit and fails there, at
  // 10; a sign in front moves that to 11. In "$100000000" the ninth digit, at position 10, would
  // shift the 1 out of 32 bits.
  const Case kCases[] = {
      // Accepted forms.
      {"  42", 42, 0},
      {"-17", -17, 0},
      {"+5", 5, 0},
      {"0", 0, 0},
      {"-0", 0, 0},
      {"007", 7, 0},
      {"$1F", 31, 0},
      {"$1f", 31, 0},
      {"$FFFFFFFF", -1, 0},
      {"-$FFFFFFFF", 1, 0},
      {"$7FFFFFFF", kMax, 0},
      {"-$80000000", kMin, 0},
      {"$000000001", 1, 0},  // leading zeros shift no 1-bit out
      {"2147483647", kMax, 0},
      {"-2147483648", kMin, 0},
      {"+2147483647", kMax, 0},
      // The text ends too early: the position after its end.
      {"", 0, 1},
      {"   ", 0, 4},
      {"+", 0, 2},
      {"-", 0, 2},
      {"$", 0, 2},
      {"-$", 0, 3},
      // Out of range only once every digit is in: after the end.
      {"2147483648", 0, 11},
      // Out of range for any sign: at the digit that passes it.
      {"2147483649", 0, 10},
      {"-2147483649", 0, 11},
      {"99999999999", 0, 10},
      {"$100000000", 0, 10},
      {"$FFFFFFFFF", 0, 10},
      // A character that does not belong to the number.
      {"42 ", 0, 3},
      {"1.5", 0, 2},
      {"12a", 0, 3},
      {"\t5", 0, 1},  // only code 32 is skipped
      {"- 5", 0, 2},
      {"+-5", 0, 2},
      {"x", 0, 1},
      {"$G", 0, 2},
      {"$1FG", 0, 4},
      {"$-1", 0, 2},
      {"$12 ", 0, 4},
      {"1A", 0, 2},  // hexadecimal digits only after "$"
  };
  for (const Case& c : kCases) {
    ParsedInteger got = ParseInteger(c.in);
    EXPECT_EQ(c.value, got.value) << '"' << c.in << '"';
    EXPECT_EQ(c.errorPosition, got.errorPosition) << '"' << c.in << '"';
  }
}

TEST(ParseInteger, CodeZeroIsNotADigitOrSpace) {
  // The explicit length keeps the zero byte in the string; a plain literal would end before it and
  // parse as 4.
  ParsedInteger got = ParseInteger(std::string("4\0", 2));
  EXPECT_EQ(0, got.value);
  EXPECT_EQ(2, got.errorPosition);
}

TEST(FormatInteger, Table) {
  struct Case {
    int32_t value;
    const char* want;
  };
  // 10 and -10 show that a final zero digit is kept, and 0 that the digit loop runs at least once.
  // The magnitude of kMin does not fit in int32_t, which is why it is taken as unsigned.
  const Case kCases[] = {{-5, "-5"},
                         {0, "0"},
                         {7, "7"},
                         {10, "10"},
                         {kMax, "2147483647"},
                         {kMin, "-2147483648"},
                         {-10, "-10"}};
  for (const Case& c : kCases) {
    EXPECT_EQ(c.want, FormatInteger(c.value).str()) << c.value;
  }
}

TEST(FormatLongInteger, ShowsSumsBeyondThirtyTwoBits) {
  // 2^32 is the smallest positive value whose low 32 bits are all zero, so a narrowing to 32 bits
  // would show "0".
  EXPECT_EQ("4294967296", FormatLongInteger(int64_t{1} << 32).str());
  EXPECT_EQ("-9223372036854775808", FormatLongInteger(INT64_MIN).str());
  EXPECT_EQ("9223372036854775807", FormatLongInteger(INT64_MAX).str());
  EXPECT_EQ("0", FormatLongInteger(0).str());
}

TEST(FormatInteger, UnsignedFieldsShowTheirValue) {
  // The largest unsigned values widen to int32_t unchanged; kept at their own width as signed
  // numbers they would show as -1.
  EXPECT_EQ("65535", FormatInteger(uint16_t{65535}).str());
  EXPECT_EQ("255", FormatInteger(uint8_t{255}).str());
}

struct RealCase {
  double value;
  int decimals;
  const char* want;
};

// A failure is reported at this line and not at the table row, so the message has to name the
// value and the decimals.
void ExpectFormats(const RealCase& c) {
  EXPECT_EQ(c.want, FormatReal(c.value, c.decimals).str())
      << c.value << " with " << c.decimals << " decimals";
}

TEST(FormatReal, HalvesGoAwayFromZero) {
  // 6.25 with one decimal keeps the digits 6 and 2, and the 5 after them makes 6.3. 0.5 with no
  // decimals keeps no digit, yet its first digit 5 still carries into a 1. 0.05 with no decimals
  // lies one place lower still, so it is not rounded at all and shows as 0.
  const RealCase kCases[] = {
      {12.5, 0, "13"},   {1.5, 0, "2"},      {0.5, 0, "1"},
      {2.5, 0, "3"},     {0.4, 0, "0"},      {6.25, 1, "6.3"},
      {0.25, 1, "0.3"},  {0.04, 1, "0.0"},   {0.05, 1, "0.1"},
      {0.05, 0, "0"},    {6.24, 1, "6.2"},   {0.75, 1, "0.8"},
      {-12.5, 0, "-13"}, {-6.25, 1, "-6.3"}, {-0.05, 1, "-0.1"},
  };
  for (const RealCase& c : kCases) ExpectFormats(c);
}

TEST(FormatReal, CarriesPastTheFirstDigit) {
  // For 99.5 both kept nines turn to 0 and the carry leaves the first position: the digits become
  // a single 1, the exponent goes from 1 to 2, and the missing positions are written as 0, giving
  // 100.
  const RealCase kCases[] = {
      {99.5, 0, "100"},
      {9.5, 0, "10"},
      {0.95, 0, "1"},
      {9.96, 1, "10.0"},
      {999.96, 1, "1000.0"},
      {99.99, 1, "100.0"},
      {-99.5, 0, "-100"},
      {-9.96, 1, "-10.0"},
      // 0.96 is held as 0.95999999999999996...: its twelve digits round the
      // kept 9 up.
      {0.96, 1, "1.0"},
  };
  for (const RealCase& c : kCases) ExpectFormats(c);
}

TEST(FormatReal, JudgesTheTruncatedExpansionOfTheHeldValue) {
  // 9.95 and 0.95 are held just below the half (9.9499999999999992...,
  // 0.94999999999999995...), and the digits beyond the twelfth are dropped,
  // not rounded, so the half is not reached.
  const RealCase kCases[] = {
      {9.95, 1, "9.9"},
      {0.95, 1, "0.9"},
      {2.0 / 3.0 * 100, 1, "66.7"},
      {1.0 / 3.0 * 100, 1, "33.3"},
      {1.0 / 3.0 * 100, 0, "33"},
      {2.0 / 3.0 * 100, 0, "67"},
      {0.1 * 3, 1, "0.3"},
  };
  for (const RealCase& c : kCases) ExpectFormats(c);
}

TEST(FormatReal, ZeroAndTheSignOfSmallValues) {
  // The sign comes from the value before rounding, so -0.04 gives "-0.0", while -0.0 < 0 is false
  // and shows no sign. 1e-300 and 5e-324 are too small for the exact integer path and go through
  // the C library's printing.
  const RealCase kCases[] = {
      {0.0, 1, "0.0"},
      {0.0, 0, "0"},
      {-0.04, 1, "-0.0"},
      {-0.4, 0, "-0"},
      {-1e-300, 1, "-0.0"},
      // -0.0 is zero, and a zero never shows a minus sign.
      {-0.0, 1, "0.0"},
      {-0.0, 0, "0"},
      {0.0 / -5.0, 1, "0.0"},
      {1e-300, 1, "0.0"},
      {5e-324, 0, "0"},
  };
  for (const RealCase& c : kCases) ExpectFormats(c);
}

TEST(FormatReal, WholeNumbers) {
  // 2147483647.0 * 100 has twelve digits and only eleven are kept; it comes out exact because the
  // twelfth is 0.
  const RealCase kCases[] = {
      {100, 1, "100.0"},
      {100, 0, "100"},
      {1, 1, "1.0"},
      {2147483647.0, 0, "2147483647"},
      {2147483647.0, 1, "2147483647.0"},
      {-2147483648.0, 1, "-2147483648.0"},
      {2147483647.0 * 100, 1, "214748364700.0"},
      {1e15, 0, "1000000000000000"},
  };
  for (const RealCase& c : kCases) ExpectFormats(c);
}

TEST(FormatReal, KeepsAtMostElevenDigits) {
  // Beyond eleven digits the positions are written as 0.
  const RealCase kCases[] = {
      {123456789012345.0, 0, "123456789010000"},
      {12345678901.25, 1, "12345678901.0"},
      {99999999999.4, 0, "99999999999"},
      {99999999999.5, 0, "100000000000"},
      {999999999994.0, 0, "999999999990"},  // the twelfth digit only rounds
      {999999999995.0, 0, "1000000000000"},
  };
  // In 999999999995 the twelfth digit, 5, rounds up eleven kept nines, so the carry adds a
  // position. In 12345678901.25 the eleven digits are used up before the point, and the decimal
  // shows as 0.
  for (const RealCase& c : kCases) ExpectFormats(c);
}

// Fractions whose expansion never ends give their first digits and no
// more: the expansion stops at its twelfth digit, whatever follows.
TEST(FormatReal, FractionsThatNeverEndStopAtTheirTwelfthDigit) {
  const RealCase kCases[] = {
      {1.0 / 3, 0, "0"},          {1.0 / 3, 1, "0.3"}, {2.0 / 3, 0, "1"},
      {2.0 / 3, 1, "0.7"},        {1.0 / 7, 1, "0.1"}, {100.0 / 3, 1, "33.3"},
      {-200.0 / 3, 1, "-66.7"},   {0.1, 1, "0.1"},     {1.0 / 30000, 1, "0.0"},
      {12345.0 / 7, 1, "1763.6"},
  };
  for (const RealCase& c : kCases) ExpectFormats(c);
}

TEST(FormatReal, ValuesBeyondSixtyFourBitsKeepTheirDigits) {
  // Past 2^64 the digits come from 128-bit integers where the compiler has
  // them, else from the C library; both give the held value's digits.
  const RealCase kCases[] = {
      {18446744073709551616.0, 0, "18446744074000000000"},  // 2^64
      {1267650600228229401496703205376.0, 1,                // 2^100
       "1267650600200000000000000000000.0"},
      // Held as 99999999999999997748809823456034029568: the twelfth digit
      // carries through the eleven kept nines.
      {1e38, 0, "100000000000000000000000000000000000000"},
      {-3e20, 0, "-300000000000000000000"},
  };
  for (const RealCase& c : kCases) ExpectFormats(c);
}

TEST(FormatReal, AnExactHalfThatNoDoubleHoldsMayGoEitherWay) {
  // The quotient is about 0.05. Held just below, its first digit is 4 and it shows as 0.0; held at
  // or above, the 5 rounds it to 0.1.
  std::string got = FormatReal(1.0 / 2000 * 100, 1).str();
  EXPECT_TRUE(got == "0.0" || got == "0.1") << got;
}

TEST(FormatReal, ExtremeValuesGiveAText) {
  // The 309 digits before the point fill the text, so the point and the decimal are dropped.
  Text huge = FormatReal(DBL_MAX, 1);
  EXPECT_EQ(255, huge.size());
  // DBL_MAX begins 179769313486; the twelfth digit, 6, rounds the eleventh from 8 to 9.
  EXPECT_EQ("17976931349", huge.str().substr(0, 11));
  EXPECT_EQ(std::string(244, '0'), huge.str().substr(11));

  // The "-" takes one of the 255 places, leaving 254 for digits.
  Text big = FormatReal(-1e300, 0);
  EXPECT_EQ(255, big.size());
  EXPECT_EQ("-1" + std::string(253, '0'), big.str());

  // These values are replaced by 0 before the sign is looked at, so negative infinity shows no
  // "-".
  EXPECT_EQ("0", FormatReal(std::nan(""), 0).str());
  EXPECT_EQ("0.0",
            FormatReal(std::numeric_limits<double>::infinity(), 1).str());
  EXPECT_EQ("0.0",
            FormatReal(-std::numeric_limits<double>::infinity(), 1).str());
}

}  // namespace
}  // namespace text
