/*
 * Turns the text of option values into checked numbers and dates, and rewrites path buffers in
 * place. The number readers return nothing for unusable text, so the caller can keep its setting.
 * ReadDateValue reports shape and range separately, because a list line must pass over a date's
 * characters even when its month is impossible. ExpandTilde adds no backslash of its own, so it
 * counts on ApplyMainDirectoryRule having run on the directory.
 */
#include "session/option_values.h"

#include <string>

#include "text/characters.h"

namespace session {
namespace {

bool IsDateSeparator(char c) { return c == '-' || c == '.' || c == '/'; }

// The date's shape over its first size characters: digits, with a
// separator at indices 2 and 5.
bool HasShape(std::string_view date, size_t size) {
  if (date.size() != size) return false;
  for (size_t i = 0; i < size; ++i) {
    bool separator_place = i == 2 || i == 5;
    if (separator_place ? !IsDateSeparator(date[i]) : !text::IsDigit(date[i])) {
      return false;
    }
  }
  return true;
}

int TwoDigits(std::string_view date, size_t at) {
  return (date[at] - '0') * 10 + (date[at + 1] - '0');
}

}  // namespace

void ApplyMainDirectoryRule(text::PathText* directory) {
  // At counts from 1, so At(size()) is the last character. An empty directory stays empty and so
  // keeps meaning the current one.
  if (!directory->empty() && directory->At(directory->size()) != '\\') {
    directory->Append('\\');  // dropped when the directory is full
  }
}

void ExpandTilde(std::string_view main_directory, text::PathText* path) {
  if (path->empty() || path->At(1) != '~') return;
  int skip = (path->size() >= 2 && path->At(2) == '\\') ? 2 : 1;
  text::Text expanded = text::Join(main_directory, path->view().substr(skip));
  *path = expanded;  // cut to 79
}

bool ResolveJobPaths(std::string_view main_directory,
                     bulletin::BulletinJob* job) {
  // Both paths are checked before either is expanded, so false leaves the job untouched.
  if (job->templatePath.empty() || job->bulletinPath.empty()) return false;
  ExpandTilde(main_directory, &job->templatePath);
  ExpandTilde(main_directory, &job->bulletinPath);
  return true;
}

std::optional<int> WindowDays(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int days = 0;
  for (char c : digits) {
    if (!text::IsDigit(c)) return std::nullopt;
    days = days * 10 + (c - '0');
    // Checked at each digit, so a long run cannot overflow; leading zeros are harmless.
    if (days > 9999) return std::nullopt;
  }
  return days;
}

std::optional<int32_t> RatioFloor(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int64_t floor = 0;
  for (char c : digits) {
    if (!text::IsDigit(c)) return std::nullopt;
    floor = floor * 10 + (c - '0');
    if (floor > 2147483647) return std::nullopt;
  }
  return static_cast<int32_t>(floor);
}

bool HasDateShape(std::string_view eight) { return HasShape(eight, 8); }

DateValue ReadDateValue(std::string_view value) {
  DateValue read;
  // The longer shape goes first: 12/01/2025 also begins with a valid eight, 12/01/20.
  if (value.size() >= 10 && HasShape(value.substr(0, 10), 10)) {
    read.length = 10;
    std::string date(value.substr(0, 6));
    date += value.substr(8, 2);
    read.date = date;
  } else if (value.size() >= 8 && HasDateShape(value.substr(0, 8))) {
    read.length = 8;
    read.date = value.substr(0, 8);
  } else {
    return read;
  }
  const int month = TwoDigits(value, 0);
  const int day = TwoDigits(value, 3);
  read.inRange = month >= 1 && month <= 12 && day >= 1 && day <= 31;
  return read;
}

}  // namespace session
