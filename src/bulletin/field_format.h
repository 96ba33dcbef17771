#pragma once

#include <cstdint>
#include <string_view>

#include "bulletin/names.h"
#include "bulletin/scan_state.h"
#include "text/characters.h"
#include "text/short_string.h"

namespace bulletin {

// The suffixes as they stand in a template line, after the character at
// 1-based position p (the code's last letter, its "%" or its style
// letter). The formatting below and the template checker both read them
// here, so that they agree on what a suffix is.

// The style letter right after p, upper-cased: D, M, T or Y; 0 when the
// line ends at p or another character follows.
inline char DateStyleAfter(const text::Text& line, int p) {
  if (p >= line.size()) return 0;
  const char style = text::UpperCaseChar(line.At(p + 1));
  return style == 'D' || style == 'M' || style == 'T' || style == 'Y' ? style
                                                                      : 0;
}

// A width code right after p: "{" and one or two digits, or "{>" and one
// or two digits for a field right-aligned. There is no closing brace, so
// "{123" is the width 12 followed by the text "3".
struct WidthCode {
  int width = 0;       // 0 to 99
  int length = 0;      // the characters it takes; 0 when no width code follows
  bool right = false;  // "{>": spaces in front
};

inline WidthCode WidthCodeAfter(const text::Text& line, int p) {
  const int n = line.size();
  if (p > n - 2 || line.At(p + 1) != '{') return WidthCode();
  const bool right = !text::IsDigit(line.At(p + 2));
  if (right &&
      (p > n - 3 || line.At(p + 2) != '>' || !text::IsDigit(line.At(p + 3)))) {
    return WidthCode();
  }
  const int digit = p + (right ? 3 : 2);  // the first digit
  const int first = line.At(digit) - '0';
  const int lead = right ? 3 : 2;  // "{" or "{>" and the first digit
  if (digit < n && text::IsDigit(line.At(digit + 1))) {
    return WidthCode{first * 10 + (line.At(digit + 1) - '0'), lead + 1, right};
  }
  return WidthCode{first, lead, right};
}

// May consume one style letter D, M, T or Y (either case) after the code and
// replace state->field, a MM/DD/YY or MM/DD/YYYY date, by the day, the month
// number, the month name of names or the year. A date too short for the
// style reads nothing beyond it: D, M and T then give an empty field.
void ApplyDateStyle(ScanState* state, const NameTables& names);

// May consume a width code "{" and one or two digits and cut or pad the
// field with spaces at its end to that width, or "{>" and one or two
// digits and pad it with spaces in front (a longer field is cut at its end
// either way); then appends the field to the output line (what does not
// fit in 255 characters is dropped).
void ApplyWidthCode(ScanState* state);
// The same for a field that stands elsewhere (state->field is left alone),
// in an array that holds readable characters from field on (at least the
// field's). Inline: most fields of a template are shaped where they stand.
inline void ApplyWidthCode(ScanState* state, std::string_view field,
                           int readable) {
  const WidthCode code = WidthCodeAfter(state->line, state->position);
  text::Text& output = state->output;
  const int size = static_cast<int>(field.size());
  if (code.length == 0) {
    output.AppendWithin(field.data(), size, readable);
    return;
  }
  state->position = static_cast<uint16_t>(state->position + code.length);
  // The spaces go straight into the output line, which drops what does
  // not fit, as it drops the rest of a field.
  if (size >= code.width) {
    output.AppendWithin(field.data(), code.width, readable);
  } else if (!code.right) {
    output.AppendWithin(field.data(), size, readable);
    output.AppendRepeated(' ', code.width - size);
  } else {
    output.AppendRepeated(' ', code.width - size);
    output.AppendWithin(field.data(), size, readable);
  }
}

// part / whole * 100 with one decimal and "%", rounded half away from zero
// from the exact share; "0.0%" when whole is 0.
text::Text PercentText(int64_t part, int64_t whole);

// The value with a "0" in front when it has one digit.
text::Text TwoDigitText(uint16_t value);
// Appends the same to t, as much as fits.
void AppendTwoDigits(text::Text* t, uint16_t value);

}  // namespace bulletin
