#pragma once

// Lines that start as a month or weekday name line does and are not the
// name line they look like: "%13=x" names month 1 "3=x", "%20=x" names no
// month, "%0=x", "^7=x", "% 3=x" and "^ 1=x" are copied into the bulletin
// as text.

#include <optional>
#include <string>

#include "text/short_string.h"

namespace check {

// What the run does with a line that begins with "%" or "^" and is not
// the name line it looks like, and how to write what was meant; nothing
// for any other line.
std::optional<std::string> NameLineMistake(const text::Text& line);

}  // namespace check
