#include "text/number.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "text/characters.h"

namespace text {
namespace {

constexpr int kSignificantDigits = 12;
// A kept digit count above this counts as this.
constexpr int kMaxKeptDigits = 11;

int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

ParsedInteger FailAt(size_t index) {
  return ParsedInteger{0, static_cast<int>(index + 1)};
}

// The first 12 significant decimal digits of magnitude (finite, >= 0),
// further digits dropped, and the decimal exponent of the first digit.
// Zero gives twelve zeros and exponent 0.
struct Expansion {
  int digits[kSignificantDigits] = {};
  int exponent = 0;
};

// Prints magnitude as d.ddd...e[+-]xx with precision digits after the point
// and reads the first 12 digits and the exponent. Returns false when the
// 12 digits are not surely the truncated ones: the printed digits are
// rounded at the last place, and when every printed digit after the twelfth
// is 0 a carry may have come through a run of nines.
bool ReadExpansion(double magnitude, int precision, Expansion* e) {
  char buffer[800];
  int n = std::snprintf(buffer, sizeof buffer, "%.*e", precision, magnitude);
  if (n < precision + 4 || n >= static_cast<int>(sizeof buffer)) return false;
  e->digits[0] = buffer[0] - '0';
  for (int i = 1; i < kSignificantDigits; ++i) {
    e->digits[i] = buffer[i + 1] - '0';
  }
  const char* exponent = buffer + 2 + precision;  // at the 'e'
  int sign = exponent[1] == '-' ? -1 : 1;
  int value = 0;
  for (const char* p = exponent + 2; IsDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
  }
  e->exponent = sign * value;
  for (const char* p = buffer + 1 + kSignificantDigits; p < exponent; ++p) {
    if (*p != '0') return true;
  }
  return false;
}

// The exact expansion works on 128-bit integers where the compiler has
// them; elsewhere (32-bit ARM) on 64-bit ones, and the magnitudes beyond
// those go to the C library, whose digits are the same exact ones.
#if defined(__SIZEOF_INT128__)
using Wide = unsigned __int128;
constexpr int kMaxShift = 74;    // mantissa << shift stays below 2^127
constexpr int kMaxPlaces = 123;  // ten times the fraction stays in 128 bits
#else
using Wide = uint64_t;
constexpr int kMaxShift = 10;   // mantissa << shift stays below 2^63
constexpr int kMaxPlaces = 60;  // ten times the fraction stays in 64 bits
#endif

// The decimal digits of value, most significant first; returns their count.
template <typename Word>
int DecimalDigits(Word value, int* digits) {
  int reversed[40];
  int n = 0;
  if (value == 0) return 0;
  if constexpr (sizeof(Word) > sizeof(uint64_t)) {
    while (value > UINT64_MAX) {
      reversed[n++] = static_cast<int>(value % 10);
      value /= 10;
    }
  }
  for (uint64_t small = static_cast<uint64_t>(value); small != 0; small /= 10) {
    reversed[n++] = static_cast<int>(small % 10);
  }
  for (int i = 0; i < n; ++i) digits[i] = reversed[n - 1 - i];
  return n;
}

// Appends the decimal digits of the fraction rest / 2^places to the count
// digits e holds, up to the twelfth significant one; below 1 the leading
// zeros of the fraction are not significant and move the exponent instead.
template <typename Word>
void FractionDigits(Word rest, int places, int count, Expansion* e) {
  const Word below_unit = (Word{1} << places) - 1;
  bool significant = count > 0;
  while (count < kSignificantDigits && rest != 0) {
    rest *= 10;
    int digit = static_cast<int>(rest >> places);
    rest &= below_unit;
    if (!significant) {
      if (digit == 0) {
        --e->exponent;
        continue;
      }
      significant = true;
    }
    e->digits[count++] = digit;
  }
}

// The expansion by exact integer arithmetic, for the magnitudes (finite,
// > 0) whose value and fraction fit in a Wide: every ratio and share the
// program shows. Returns false for the others, which need the C library.
bool ExpandExactly(double magnitude, Expansion* e) {
  uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased_exponent = static_cast<int>(bits >> 52) & 0x7FF;
  if (biased_exponent == 0) return false;  // subnormal
  // magnitude = mantissa * 2^shift exactly, the mantissa below 2^53.
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | uint64_t{1}
                                                                     << 52;
  const int shift = biased_exponent - 1075;
  int whole[40];
  if (shift >= 0) {
    if (shift > kMaxShift) return false;
    int n = DecimalDigits(Wide{mantissa} << shift, whole);
    for (int i = 0; i < n && i < kSignificantDigits; ++i)
      e->digits[i] = whole[i];
    e->exponent = n - 1;
    return true;
  }
  int places = -shift;  // binary places after the point
  if (places > kMaxPlaces) return false;
  int count = DecimalDigits(Wide{mantissa} >> places, whole);
  e->exponent = count - 1;
  if (count > kSignificantDigits) count = kSignificantDigits;
  for (int i = 0; i < count; ++i) e->digits[i] = whole[i];
  // Most values need no more than 64 bits for ten times their fraction.
  if (places <= 60) {
    FractionDigits<uint64_t>(mantissa & ((uint64_t{1} << places) - 1), places,
                             count, e);
  } else {
    FractionDigits<Wide>(Wide{mantissa} & ((Wide{1} << places) - 1), places,
                         count, e);
  }
  return true;
}

Expansion ExpandMagnitude(double magnitude) {
  Expansion e;
  if (magnitude == 0) return e;
  if (ExpandExactly(magnitude, &e)) return e;
  e = Expansion();
  // The C library prints the exact decimal value of a double, rounded only
  // at the last printed place. 40 places settle almost every value; no
  // double has more than 767 significant digits, so 780 places are exact.
  if (!ReadExpansion(magnitude, 40, &e)) ReadExpansion(magnitude, 780, &e);
  return e;
}

}  // namespace

ParsedInteger ParseInteger(std::string_view s) {
  const size_t length = s.size();
  size_t i = 0;
  while (i < length && s[i] == ' ') ++i;
  if (i == length) return FailAt(length);

  bool negative = false;
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    ++i;
    if (i == length) return FailAt(length);
  }

  uint32_t bits = 0;
  if (s[i] == '$') {
    ++i;
    if (i == length) return FailAt(length);
    for (; i < length; ++i) {
      int digit = HexDigitValue(s[i]);
      if (digit < 0) return FailAt(i);
      // The next shift would push a 1-bit out of the 32 bits.
      if ((bits & 0xF0000000u) != 0) return FailAt(i);
      bits = (bits << 4) | static_cast<uint32_t>(digit);
    }
    // Taken as two's complement: "$FFFFFFFF" is -1.
    if (negative) bits = 0u - bits;
    return ParsedInteger{static_cast<int32_t>(bits), 0};
  }

  if (!IsDigit(s[i])) return FailAt(i);
  // The magnitude may reach 2^31 (for -2^31); beyond that no sign helps and
  // the digit that passes it is where the conversion fails. A magnitude
  // that fits but is too large for its sign fails only at the end.
  constexpr uint64_t kLargestMagnitude = uint64_t{1} << 31;
  uint64_t magnitude = 0;
  for (; i < length; ++i) {
    char c = s[i];
    if (!IsDigit(c)) return FailAt(i);
    magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    if (magnitude > kLargestMagnitude) return FailAt(i);
  }
  if (!negative && magnitude == kLargestMagnitude) return FailAt(length);
  int64_t value = negative ? -static_cast<int64_t>(magnitude)
                           : static_cast<int64_t>(magnitude);
  return ParsedInteger{static_cast<int32_t>(value), 0};
}

namespace {

// "00" to "99", two characters each: the digits are made two at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// Appends the decimal digits of value, "-" in front of a negative one. The
// magnitude is worked on as unsigned, so that the most negative value
// needs no special case; 32-bit values keep 32-bit division, which a
// template's many counts are formatted with.
template <typename Signed, typename Unsigned>
void AppendDecimal(Text* t, Signed value) {
  char digits[24];
  char* const end = digits + sizeof digits;
  char* first = end;
  Unsigned magnitude = value < 0 ? Unsigned{0} - static_cast<Unsigned>(value)
                                 : static_cast<Unsigned>(value);
  while (magnitude >= 100) {
    const unsigned pair = static_cast<unsigned>(magnitude % 100);
    magnitude /= 100;
    first -= 2;
    std::memcpy(first, kDigitPairs + 2 * pair, 2);
  }
  if (magnitude >= 10) {
    first -= 2;
    std::memcpy(first, kDigitPairs + 2 * magnitude, 2);
  } else {
    *--first = static_cast<char>('0' + magnitude);
  }
  if (value < 0) *--first = '-';
  t->Append(std::string_view(first, static_cast<size_t>(end - first)));
}

}  // namespace

void AppendInteger(Text* t, int32_t value) {
  AppendDecimal<int32_t, uint32_t>(t, value);
}

Text FormatInteger(int32_t value) {
  Text result;
  AppendInteger(&result, value);
  return result;
}

Text FormatLongInteger(int64_t value) {
  Text result;
  AppendDecimal<int64_t, uint64_t>(&result, value);
  return result;
}

Text FormatReal(double value, int decimals) {
  decimals = decimals >= 1 ? 1 : 0;
  // Not a number and the infinities show as zero; the program's quotients
  // never produce them, but no caller is left with an unreadable text.
  if (!std::isfinite(value)) value = 0;

  Expansion e = ExpandMagnitude(std::fabs(value));

  int kept = e.exponent + 1 + decimals;
  if (kept > kMaxKeptDigits) kept = kMaxKeptDigits;
  int digits[kMaxKeptDigits] = {};
  if (kept < 0) {
    kept = 0;  // nothing survives: the value shows as zero
  } else {
    for (int i = 0; i < kept; ++i) digits[i] = e.digits[i];
    // Halves go away from zero, judged on the digit after the kept ones.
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
  // A value below zero keeps its "-" even when it shows as zero; a zero
  // (also the -0.0 of IEEE arithmetic) never has one.
  if (value < 0) out.Append('-');
  if (e.exponent < 0) {
    out.Append('0');
  } else {
    // At most 309 digits for the largest double; the text is cut to 255.
    for (int p = 0; p <= e.exponent && !out.full(); ++p) {
      out.Append(static_cast<char>('0' + (p < kept ? digits[p] : 0)));
    }
  }
  if (decimals == 1) {
    out.Append('.');
    int p = e.exponent + 1;  // index of the first decimal's digit
    out.Append(static_cast<char>('0' + (p >= 0 && p < kept ? digits[p] : 0)));
  }
  return out;
}

}  // namespace text
