/*
 * Sorts template lines by their first one to three characters, takes the name out of a name line
 * and counts the columns a finished line shows. ClassifyLine comes first, since its nameStart is
 * the start NameFrom needs. VisibleLength is applied after the codes are replaced, so centring
 * follows the values shown.
 */
#include "bulletin/template_line.h"

#include "text/byte_search.h"
#include "text/characters.h"

namespace bulletin {

LineClass ClassifyLine(const text::Text& line) {
  const int n = line.size();
  LineClass result;
  // A first digit of 0 does not match, so "%0=x" is copied as text and month 0 is never named.
  if (n >= 2 && line.At(1) == '%' && line.At(2) >= '1' && line.At(2) <= '9') {
    result.kind = LineKind::kMonthName;
    result.number = line.At(2) - '0';
    result.nameStart = 3;
    if (n >= 3 && line.At(3) >= '0' && line.At(3) <= '2') {
      result.number = result.number * 10 + (line.At(3) - '0');
      result.nameStart = 4;
    }
    return result;
  }
  if (n >= 2 && line.At(1) == '^' && line.At(2) >= '0' && line.At(2) <= '6') {
    result.kind = LineKind::kWeekdayName;
    result.number = line.At(2) - '0';
    result.nameStart = 3;
    return result;
  }
  if (n >= 1 && line.At(1) == ';') {
    result.kind = LineKind::kComment;
    return result;
  }
  result.centred = n >= 1 && line.At(1) == '$';
  return result;
}

text::LabelText NameFrom(const text::Text& line, int start) {
  const int n = line.size();
  int p = start;
  while (p <= n && line.At(p) == ' ') ++p;
  // Only one "=" is skipped: "%3==x" gives "=x".
  if (p <= n && line.At(p) == '=') ++p;
  while (p <= n && line.At(p) == ' ') ++p;
  return text::Substring(line.view(), p, 255);
}

// Only the characters from a "|" or a "`" on need a look; a colour code
// takes its three characters out of the count.
int VisibleLength(std::string_view output) {
  const int n = static_cast<int>(output.size());
  const char* chars = output.data();
  int hidden = 0;
  int i = text::FindAnyOf(chars, 0, n, '|', '`', '`');
  // Both digits must lie inside the line: "ab|0" stops here and counts 4.
  while (i + 2 < n) {
    const char d1 = chars[i + 1];
    const char d2 = chars[i + 2];
    if ((chars[i] == '|' && text::IsDigit(d1) && text::IsDigit(d2)) ||
        (chars[i] == '`' && text::IsHexDigit(d1) && text::IsHexDigit(d2))) {
      hidden += 3;
      i += 3;
    } else {
      // Moving one character lets the second bar of "||01" still start a code, giving 1.
      ++i;
    }
    i = text::FindAnyOf(chars, i, n, '|', '`', '`');
  }
  return n - hidden;
}

}  // namespace bulletin
