#pragma once

// The columns a bulletin line takes on a caller's 80-column screen. The
// BBS shows colour codes ("|" and two decimal digits, "`" and two
// hexadecimal digits) and the lead-in codes "~SC", "~SP" and "~DA" as
// nothing; every other character takes one column.

#include <cstddef>
#include <string_view>

namespace check {

struct ShownItem {
  size_t length = 0;  // the characters of the line it takes
  int columns = 0;    // 0 or 1
};

// The item of the line that starts at index at (below the line's size), as
// the preview's renderer reads it (view::DisplayCodeAt).
ShownItem ShownItemAt(std::string_view line, size_t at);

// The columns the whole line takes.
int ShownWidth(std::string_view line);

}  // namespace check
