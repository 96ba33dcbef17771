#pragma once

// What kind of line a template line is, the names that name lines give,
// and the width by which a "$" line is centred. The template processor and
// the template checker both read lines through these, so that they agree
// on every line.

#include <cstdint>
#include <string_view>

#include "text/short_string.h"

namespace bulletin {

enum class LineKind : uint8_t {
  kMonthName,    // "%" and a month number: defines a month's name
  kWeekdayName,  // "^" and a day 0 (Sunday) to 6: defines a weekday's name
  kComment,      // ";": left out
  kCopied,       // everything else: copied with its codes replaced
};

struct LineClass {
  LineKind kind = LineKind::kCopied;
  // Name lines: the month (1 to 99: two-digit numbers beyond 12 name no
  // month) or the weekday, and the 1-based position where the name's part
  // of the line starts.
  int number = 0;
  int nameStart = 0;
  // Copied lines: the line began with "$", which is dropped before the
  // scan; the line is centred.
  bool centred = false;
};

// The kind of line, by its first characters. "%1" to "%9" name months;
// a third character 0 to 2 makes the number two digits, so "%13=x" names
// month 1 "3=x".
LineClass ClassifyLine(const text::Text& line);

// The name that a name line gives from start: spaces, at most one "=",
// spaces, then the rest of the line, trailing spaces included, cut to 20
// characters.
text::LabelText NameFrom(const text::Text& line, int start);

// The characters a line shows for centring: colour codes "|dd" (two
// decimal digits) and "`hh" (two hexadecimal digits) take no column.
int VisibleLength(std::string_view output);

// The spaces that centre a line of that visible length on 80 columns:
// 40 - v / 2, none when that is below 1.
inline int CentringSpaces(int visible_length) {
  const int spaces = 40 - visible_length / 2;
  return spaces < 1 ? 0 : spaces;
}

}  // namespace bulletin
