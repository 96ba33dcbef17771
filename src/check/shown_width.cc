#include "check/shown_width.h"

#include "text/characters.h"

namespace check {

ShownItem ShownItemAt(std::string_view line, size_t at) {
  const char c = line[at];
  if ((c == '|' || c == '`' || c == '~') && at + 2 < line.size()) {
    const char d1 = line[at + 1];
    const char d2 = line[at + 2];
    const bool shows_nothing =
        c == '|'   ? text::IsDigit(d1) && text::IsDigit(d2)
        : c == '`' ? text::IsHexDigit(d1) && text::IsHexDigit(d2)
                   : (d1 == 'S' && (d2 == 'C' || d2 == 'P')) ||
                         (d1 == 'D' && d2 == 'A');
    if (shows_nothing) return ShownItem{3, 0};
  }
  return ShownItem{1, 1};
}

int ShownWidth(std::string_view line) {
  int columns = 0;
  size_t at = 0;
  while (at < line.size()) {
    const ShownItem item = ShownItemAt(line, at);
    columns += item.columns;
    at += item.length;
  }
  return columns;
}

}  // namespace check
