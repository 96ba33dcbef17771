#include "text/quotient.h"

#include <cstdint>

namespace text {
namespace {

constexpr int kSignificantDigits = 12;
// A kept digit count above this counts as this.
constexpr int kMaxKeptDigits = 11;

uint64_t Magnitude(int64_t value) {
  return value < 0 ? uint64_t{0} - static_cast<uint64_t>(value)
                   : static_cast<uint64_t>(value);
}

// The long division of a remainder below divisor: the next decimal digit,
// and rest becomes the new remainder. Ten times the remainder may not fit
// 64 bits when the divisor is large; it is then added up ten times, each
// sum reduced by the divisor where it passes it.
int NextDigit(uint64_t* rest, uint64_t divisor) {
  const uint64_t r = *rest;
  if (r <= UINT64_MAX / 10) {
    *rest = r * 10 % divisor;
    return static_cast<int>(r * 10 / divisor);
  }
  uint64_t sum = 0;
  int digit = 0;
  for (int i = 0; i < 10; ++i) {
    if (sum >= divisor - r) {
      sum -= divisor - r;
      ++digit;
    } else {
      sum += r;
    }
  }
  *rest = sum;
  return digit;
}

// The first 12 significant decimal digits of a quotient, further digits
// dropped, and the decimal exponent of the first digit. Zero has twelve 0
// digits and exponent 0.
struct Expansion {
  int digits[kSignificantDigits] = {};
  int exponent = 0;
};

Expansion Expand(uint64_t dividend, uint64_t divisor, int exponent) {
  Expansion e;
  // The whole part: the quotient's digits, then one digit for each power
  // of ten.
  int whole[40];
  int n = 0;
  for (uint64_t q = dividend / divisor; q != 0; q /= 10) {
    whole[n++] = static_cast<int>(q % 10);
  }
  for (int i = 0, j = n - 1; i < j; ++i, --j) {
    const int swap = whole[i];
    whole[i] = whole[j];
    whole[j] = swap;
  }
  uint64_t rest = dividend % divisor;
  for (int i = 0; i < exponent; ++i) {
    const int digit = NextDigit(&rest, divisor);
    if (n > 0 || digit != 0) whole[n++] = digit;
  }
  int count = 0;
  if (n > 0) {
    e.exponent = n - 1;
    for (; count < n && count < kSignificantDigits; ++count) {
      e.digits[count] = whole[count];
    }
  } else if (rest != 0) {
    // Below 1: the fraction's leading zeros move the exponent.
    e.exponent = -1;
    int digit = NextDigit(&rest, divisor);
    for (; digit == 0; digit = NextDigit(&rest, divisor)) --e.exponent;
    e.digits[count++] = digit;
  }
  while (count < kSignificantDigits && rest != 0) {
    e.digits[count++] = NextDigit(&rest, divisor);
  }
  return e;
}

}  // namespace

Text FormatQuotient(int64_t dividend, int64_t divisor, int decimals,
                    int exponent) {
  decimals = decimals >= 1 ? 1 : 0;
  if (divisor == 0) dividend = 0;
  const bool negative = dividend != 0 && (dividend < 0) != (divisor < 0);
  Expansion e = dividend == 0
                    ? Expansion()
                    : Expand(Magnitude(dividend), Magnitude(divisor), exponent);

  int kept = e.exponent + 1 + decimals;
  if (kept > kMaxKeptDigits) kept = kMaxKeptDigits;
  int digits[kMaxKeptDigits] = {};
  if (kept < 0) {
    kept = 0;  // nothing survives: the value shows as zero
  } else {
    for (int i = 0; i < kept; ++i) digits[i] = e.digits[i];
    // Halves go away from zero: the digits after the kept ones are at
    // least one half of the last kept place.
    if (e.digits[kept] >= 5) {
      int i = kept - 1;
      while (i >= 0 && digits[i] == 9) digits[i--] = 0;
      if (i >= 0) {
        ++digits[i];
      } else {
        // Carried past the first position (all nines, or nothing kept).
        digits[0] = 1;
        kept = 1;
        ++e.exponent;
      }
    }
  }

  Text out;
  if (negative) out.Append('-');
  if (e.exponent < 0) {
    out.Append('0');
  } else {
    for (int p = 0; p <= e.exponent && !out.full(); ++p) {
      out.Append(static_cast<char>('0' + (p < kept ? digits[p] : 0)));
    }
  }
  if (decimals == 1) {
    out.Append('.');
    const int p = e.exponent + 1;  // index of the first decimal's digit
    out.Append(static_cast<char>('0' + (p >= 0 && p < kept ? digits[p] : 0)));
  }
  return out;
}

}  // namespace text
