#pragma once

// The values that the command line and a list line's options share: the
// main directory rule, the tilde, the window of days and the date to
// ignore.

#include <cstddef>
#include <optional>
#include <string_view>

#include "bulletin/job.h"
#include "text/short_string.h"

namespace session {

// Appends "\" to a non-empty main directory that does not end with one (cut
// to 79 characters, so a 79-character value stays as it is).
void ApplyMainDirectoryRule(text::PathText* directory);

// Expands a leading "~" (and a "\" after it) in path with main_directory;
// the result is cut to 79 characters.
void ExpandTilde(std::string_view main_directory, text::PathText* path);

// False when either path of job is empty; otherwise expands a leading "~"
// (and a "\" after it) in both paths with main_directory and returns true.
bool ResolveJobPaths(std::string_view main_directory,
                     bulletin::BulletinJob* job);

// The days of a window option's value (-W, list option W): decimal digits
// only, 0 to 9999; nothing for any other value.
std::optional<int> WindowDays(std::string_view digits);

// The floor of a ratio option's value (-F, list option F): decimal digits
// only, 0 to 2147483647; nothing for any other value.
std::optional<int32_t> RatioFloor(std::string_view digits);

// True when the 8 characters are digit, digit, separator, digit, digit,
// separator, digit, digit, with "-", "." or "/" as separators. Only the
// shape counts: 99/99/99 passes.
bool HasDateShape(std::string_view eight);

// A date to ignore at the start of value, as -D and a list line's D give
// it: MM/DD/YYYY (the ten characters have the date's shape with four year
// digits) or MM/DD/YY (the first eight have it).
struct DateValue {
  // The characters the date takes: 10, 8, or 0 when neither shape stands
  // at the start of value.
  size_t length = 0;
  // Month 01 to 12 and day 01 to 31; the days of each month are not told
  // apart.
  bool inRange = false;
  // MM/DD/YY with the separators as given: a four-digit year keeps its
  // last two digits, so 12/01/2025 is 12/01/25. Empty when length is 0.
  text::DateText date;
};
DateValue ReadDateValue(std::string_view value);

}  // namespace session
