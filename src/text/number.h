#pragma once

// Conversions between numbers and text, as every bulletin and message shows
// them.

#include <cstdint>
#include <string_view>

#include "text/short_string.h"

namespace text {

struct ParsedInteger {
  int32_t value = 0;      // 0 when the conversion failed
  int errorPosition = 0;  // 0 on success, else the 1-based failing position
};

// Skips leading spaces, takes an optional sign, then decimal digits or "$"
// and hexadecimal digits. Fails (value 0) on an empty text, a character that
// does not belong to the number, or a value outside the signed 32-bit range.
ParsedInteger ParseInteger(std::string_view s);

// Decimal digits, a leading "-" when negative, no leading zeros or spaces.
Text FormatInteger(int32_t value);
// Appends the same to t, as much as fits.
void AppendInteger(Text* t, int32_t value);
// The same for a 64-bit value (the sums of counters).
Text FormatLongInteger(int64_t value);

// Fixed-point text with 0 or 1 decimals, rounded half away from zero as
// judged on the value's first 12 significant decimal digits (12.5 gives 13,
// 6.25 gives 6.3); a negative value keeps its "-" even when it rounds to 0.
Text FormatReal(double value, int decimals);

}  // namespace text
