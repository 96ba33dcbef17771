// Checks the text conversions and string operations against models written
// from their rules, on arbitrary input:
// - ParseInteger against a model of the number syntax, and
//   ParseInteger(FormatInteger(v)) == v for every 32-bit value;
// - FormatReal against the exact decimal expansion of the same double,
//   rounded half away from zero as judged on its first 12 significant digits;
// - FormatQuotient against the quotient rounded half away from zero in
//   128-bit integer arithmetic, its significant digits beyond 11 as zeros;
// - Substring, DeleteRange, InsertText and Join against std::string models,
//   at several capacities.
// The first input byte picks the check; the rest is its operand.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "text/number.h"
#include "text/quotient.h"
#include "text/short_string.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "property failed: %s\n", what.c_str());
  std::abort();
}

std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return out;
}

// --- ParseInteger ---------------------------------------------------------

// Whether the text is a number by the conversion's rules, and its value.
bool ModelParse(std::string_view s, int32_t* value) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i == s.size()) return false;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    ++i;
    if (i == s.size()) return false;
  }
  if (s[i] == '$') {
    ++i;
    uint32_t v = 0;
    size_t digits = 0;
    for (; i < s.size(); ++i, ++digits) {
      char c = s[i];
      int d;
      if (c >= '0' && c <= '9') {
        d = c - '0';
      } else if (c >= 'A' && c <= 'F') {
        d = c - 'A' + 10;
      } else if (c >= 'a' && c <= 'f') {
        d = c - 'a' + 10;
      } else {
        break;
      }
      if (v >> 28) return false;  // the shift would lose a 1-bit
      v = (v << 4) | static_cast<uint32_t>(d);
    }
    if (digits == 0 || i != s.size()) return false;
    if (negative) v = 0u - v;
    *value = static_cast<int32_t>(v);
    return true;
  }
  int64_t v = 0;
  size_t digits = 0;
  bool too_large = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) {
    if (!too_large) {
      v = v * 10 + (s[i] - '0');
      if (v > (int64_t{1} << 31)) too_large = true;
    }
  }
  if (digits == 0 || i != s.size() || too_large) return false;
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

void CheckParse(std::string_view s) {
  int32_t want = 0;
  bool ok = ModelParse(s, &want);
  text::ParsedInteger got = text::ParseInteger(s);
  if (ok) {
    if (got.errorPosition != 0 || got.value != want) {
      Fail("ParseInteger(\"" + Printable(s) +
           "\") = " + std::to_string(got.value) + " at " +
           std::to_string(got.errorPosition) + ", want " +
           std::to_string(want));
    }
  } else if (got.errorPosition < 1 ||
             got.errorPosition > static_cast<int>(s.size()) + 1 ||
             got.value != 0) {
    Fail("ParseInteger(\"" + Printable(s) + "\") should fail, gave " +
         std::to_string(got.value) + " at " +
         std::to_string(got.errorPosition));
  }
}

void CheckRoundTrip(int32_t v) {
  text::Text formatted = text::FormatInteger(v);
  std::string want = std::to_string(v);
  if (formatted.str() != want) {
    Fail("FormatInteger(" + want + ") = \"" + formatted.str() + "\"");
  }
  text::ParsedInteger back = text::ParseInteger(formatted.view());
  if (back.errorPosition != 0 || back.value != v) {
    Fail("ParseInteger(FormatInteger(" + want +
         ")) = " + std::to_string(back.value));
  }
}

// --- FormatReal -----------------------------------------------------------

// Decimal digits of an unsigned big number, most significant first.
struct BigNumber {
  std::vector<uint32_t> limbs{0};  // base 1e9, least significant first
  void MultiplyBy(uint32_t f) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs) {
      uint64_t x = uint64_t{limb} * f + carry;
      limb = static_cast<uint32_t>(x % 1000000000u);
      carry = x / 1000000000u;
    }
    while (carry) {
      limbs.push_back(static_cast<uint32_t>(carry % 1000000000u));
      carry /= 1000000000u;
    }
  }
  std::string Digits() const {
    std::string s = std::to_string(limbs.back());
    char buf[16];
    for (size_t i = limbs.size() - 1; i-- > 0;) {
      std::snprintf(buf, sizeof buf, "%09u", limbs[i]);
      s += buf;
    }
    return s;
  }
};

// The exact decimal expansion of |v| (finite, non-zero): its significant
// digits and the decimal exponent of the first one.
void ExactDigits(double v, std::string* digits, int* exponent) {
  int binary_exponent;
  double fraction = std::frexp(std::fabs(v), &binary_exponent);
  // |v| = mantissa * 2^(binary_exponent - 53), mantissa an integer.
  uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  int e = binary_exponent - 53;
  BigNumber n;
  n.limbs = {static_cast<uint32_t>(mantissa % 1000000000u)};
  uint64_t rest = mantissa / 1000000000u;
  while (rest) {
    n.limbs.push_back(static_cast<uint32_t>(rest % 1000000000u));
    rest /= 1000000000u;
  }
  int point_shift = 0;  // the value is n / 10^point_shift
  if (e >= 0) {
    for (int i = 0; i < e; ++i) n.MultiplyBy(2);
  } else {
    for (int i = 0; i < -e; ++i) n.MultiplyBy(5);
    point_shift = -e;
  }
  std::string all = n.Digits();
  size_t first = all.find_first_not_of('0');
  *exponent = static_cast<int>(all.size() - first) - 1 - point_shift;
  *digits = all.substr(first);
}

// The text of v with 0 or 1 decimals: the first 12 significant digits of
// the exact value (the rest dropped), K = E + 1 + decimals of them kept (at
// most 11), rounded up when the next digit is 5 or more.
std::string ModelFormatReal(double v, int decimals) {
  std::string digits;
  int e = 0;
  if (v == 0) {
    digits = std::string(12, '0');
  } else {
    ExactDigits(v, &digits, &e);
    digits.resize(12, '0');
  }
  int k = e + 1 + decimals;
  if (k > 11) k = 11;
  std::string kept;
  if (k >= 0) {
    kept = digits.substr(0, static_cast<size_t>(k));
    if (digits[static_cast<size_t>(k)] >= '5') {
      int i = k - 1;
      while (i >= 0 && kept[static_cast<size_t>(i)] == '9') {
        kept[static_cast<size_t>(i)] = '0';
        --i;
      }
      if (i >= 0) {
        ++kept[static_cast<size_t>(i)];
      } else {
        kept = "1";
        ++e;
      }
    }
  }
  std::string out = v < 0 ? "-" : "";
  if (e < 0) {
    out += '0';
  } else {
    for (int i = 0; i <= e; ++i) {
      out += i < static_cast<int>(kept.size()) ? kept[static_cast<size_t>(i)]
                                               : '0';
    }
  }
  if (decimals == 1) {
    out += '.';
    size_t next = e < 0 ? 0 : static_cast<size_t>(e) + 1;
    if (e < -1 || next >= kept.size()) {
      out += '0';
    } else {
      out += kept[next];
    }
  }
  return out.substr(0, 255);
}

void CheckFormatReal(double v, int decimals) {
  if (!std::isfinite(v)) return;
  std::string want = ModelFormatReal(v, decimals);
  text::Text got = text::FormatReal(v, decimals);
  if (got.str() != want) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    Fail(std::string("FormatReal(") + buf + ", " + std::to_string(decimals) +
         ") = \"" + got.str() + "\", want \"" + want + "\"");
  }
}

// --- String operations ----------------------------------------------------

std::string ModelSubstring(const std::string& s, int start, int count) {
  if (start < 1) start = 1;
  if (start > static_cast<int>(s.size()) || count < 1) return "";
  return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

template <int N>
void CheckStringOperations(const std::string& s, const std::string& t,
                           int start, int count) {
  text::ShortString<N> base(s);
  std::string b = s.substr(0, N);
  if (base.str() != b) Fail("assignment at capacity " + std::to_string(N));

  text::Text sub = text::Substring(base.view(), start, count);
  if (sub.str() != ModelSubstring(b, start, count)) {
    Fail("Substring(\"" + Printable(b) + "\", " + std::to_string(start) + ", " +
         std::to_string(count) + ") = \"" + Printable(sub.str()) + "\"");
  }

  text::ShortString<N> deleted = base;
  text::DeleteRange(deleted, start, count);
  std::string want_deleted = b;
  if (count > 0 && start <= 255) {
    int c = count > 255 ? 255 : count;
    int st = start < 1 ? 1 : start;
    want_deleted =
        (ModelSubstring(b, 1, st - 1) + ModelSubstring(b, st + c, 255))
            .substr(0, 255);
    want_deleted = want_deleted.substr(0, N);
  }
  if (deleted.str() != want_deleted) {
    Fail("DeleteRange(\"" + Printable(b) + "\", " + std::to_string(start) +
         ", " + std::to_string(count) + ") = \"" + Printable(deleted.str()) +
         "\"");
  }

  text::ShortString<N> inserted = base;
  text::InsertText(t, inserted, start);
  int p = start < 1 ? 1 : start;
  std::string head = (ModelSubstring(b, 1, p - 1) + t).substr(0, 255);
  std::string want_inserted =
      (head + ModelSubstring(b, p, 255)).substr(0, 255).substr(0, N);
  if (inserted.str() != want_inserted) {
    Fail("InsertText(\"" + Printable(t) + "\", \"" + Printable(b) + "\", " +
         std::to_string(start) + ") = \"" + Printable(inserted.str()) + "\"");
  }
  if (inserted.size() > N || deleted.size() > N) Fail("capacity exceeded");

  text::Text joined = text::Join(b, t);
  if (joined.str() != (b + t).substr(0, 255)) Fail("Join");
}

// --- FormatQuotient -------------------------------------------------------

std::string Decimal(unsigned __int128 v) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + v % 10));
    v /= 10;
  } while (v != 0);
  return digits;
}

std::string ModelFormatQuotient(int64_t dividend, int64_t divisor, int decimals,
                                int exponent) {
  using Wide = unsigned __int128;
  if (divisor == 0) dividend = 0;
  const bool negative = dividend != 0 && (dividend < 0) != (divisor < 0);
  const Wide d = divisor < 0 ? Wide(0) - Wide(divisor) : Wide(divisor);
  Wide x = dividend < 0 ? Wide(0) - Wide(dividend) : Wide(dividend);
  for (int i = 0; i < exponent + decimals; ++i) x *= 10;
  std::string digits = "0";
  if (dividend != 0) {
    // Rounded half away from zero at the last shown place, or at the
    // eleventh significant digit when there are more.
    const int whole_digits = static_cast<int>(Decimal(x / d).size());
    const int dropped = whole_digits > 11 ? whole_digits - 11 : 0;
    Wide step = 1;
    for (int i = 0; i < dropped; ++i) step *= 10;
    const Wide rounded = (2 * x + d * step) / (2 * d * step) * step;
    digits = Decimal(rounded);
  }
  if (decimals == 1) {
    if (digits.size() < 2) digits.insert(0, "0");
    digits.insert(digits.size() - 1, ".");
  }
  return (negative ? "-" : "") + digits;
}

void CheckFormatQuotient(int64_t dividend, int64_t divisor, int decimals,
                         int exponent) {
  const std::string want =
      ModelFormatQuotient(dividend, divisor, decimals, exponent);
  const text::Text got =
      text::FormatQuotient(dividend, divisor, decimals, exponent);
  if (got.str() != want) {
    Fail("FormatQuotient(" + std::to_string(dividend) + ", " +
         std::to_string(divisor) + ", " + std::to_string(decimals) + ", " +
         std::to_string(exponent) + ") gave " + got.str() + ", want " + want);
  }
}

int64_t Int64At(const uint8_t* data) {
  uint64_t v;
  std::memcpy(&v, data, 8);
  return static_cast<int64_t>(v);
}

int32_t Int32At(const uint8_t* data) {
  uint32_t v;
  std::memcpy(&v, data, 4);
  return static_cast<int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t choice = data[0];
  const uint8_t* rest = data + 1;
  size_t n = size - 1;
  std::string_view operand(reinterpret_cast<const char*>(rest), n);
  switch (choice % 4) {
    case 0:  // a text, parsed; also its first four bytes as a value
      CheckParse(operand.substr(0, 300));
      if (n >= 4) CheckRoundTrip(Int32At(rest));
      break;
    case 1: {  // a double's bits, and quotients as the program makes them
      if (n >= 8) {
        double v;
        std::memcpy(&v, rest, 8);
        CheckFormatReal(v, (choice >> 2) & 1);
      }
      if (n >= 16) {
        int32_t part = Int32At(rest + 8), whole = Int32At(rest + 12);
        if (whole != 0) {
          double q = static_cast<double>(part) / static_cast<double>(whole);
          CheckFormatReal(q, 0);
          CheckFormatReal(q, 1);
          CheckFormatReal(q * 100.0, 1);
        }
      }
      break;
    }
    case 2: {  // quotients of 64-bit and of 32-bit counts
      if (n < 16) return 0;
      const int decimals = (choice >> 2) & 1;
      const int exponent = (choice >> 3) & 1 ? 2 : 0;
      CheckFormatQuotient(Int64At(rest), Int64At(rest + 8), decimals, exponent);
      CheckFormatQuotient(Int32At(rest), Int32At(rest + 8), decimals, exponent);
      break;
    }
    default: {  // start, count, split, then two texts
      if (n < 3) return 0;
      int start = static_cast<int8_t>(rest[0]) * 3;  // -384 .. 381
      int count = static_cast<int8_t>(rest[1]) * 3;
      size_t split = rest[2];
      std::string all(reinterpret_cast<const char*>(rest + 3), n - 3);
      std::string s = all.substr(0, split < all.size() ? split : all.size());
      std::string t = all.substr(s.size());
      switch ((choice >> 2) % 4) {
        case 0:
          CheckStringOperations<1>(s, t, start, count);
          break;
        case 1:
          CheckStringOperations<8>(s, t, start, count);
          break;
        case 2:
          CheckStringOperations<79>(s, t, start, count);
          break;
        default:
          CheckStringOperations<255>(s, t, start, count);
          break;
      }
      break;
    }
  }
  return 0;
}
