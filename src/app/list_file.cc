#include "app/list_file.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/command_line.h"
#include "bbsdata/dates.h"
#include "platform/clock.h"
#include "text/characters.h"
#include "text/number.h"

namespace app {
namespace {

using bulletin::BulletinJob;

constexpr char kBlank = ' ';

// The end of the run of characters from start that stop() does not match.
template <typename Stop>
size_t RunEnd(std::string_view s, size_t start, Stop stop) {
  size_t end = start;
  while (end < s.size() && !stop(s[end])) ++end;
  return end;
}

// The directory of an option M. An empty value makes the current directory
// the main directory. Either way the statistics gathered so far belong to
// the old directory, so the records are read again and both passes are
// marked, which keeps the panel, the codes and the statistics in step.
void TakeMainDirectory(std::string_view value, RunSettings* settings,
                       const std::function<void()>& main_directory_changed,
                       ListLineResult* result) {
  settings->mainDirectory = value;
  text::UpperCaseText(settings->mainDirectory);
  ApplyMainDirectoryRule(&settings->mainDirectory);
  main_directory_changed();
  result->rerunUserPass = true;
  result->rerunHistoryPass = true;
}

// The digits of an option L or H. A level that does not convert (no digit,
// or 2^31 or more) is 0, no filter; the user pass runs again so that its
// statistics follow the level shown.
uint8_t SecurityLevel(std::string_view digits) {
  text::ParsedInteger parsed = text::ParseInteger(digits);
  int32_t number = parsed.errorPosition == 0 ? parsed.value : 0;
  return static_cast<uint8_t>(static_cast<uint32_t>(number));
}

// The digits of an option W, from start: a window of that many days ending
// today becomes the date to ignore, and the history pass runs again. A W
// without digits, or with a number beyond 9999, changes nothing. Returns
// where the scan goes on.
size_t TakeWindow(std::string_view field, size_t start, BulletinJob* job,
                  ListLineResult* result) {
  size_t end = RunEnd(field, start, [](char c) { return !text::IsDigit(c); });
  const std::optional<int> days = WindowDays(field.substr(start, end - start));
  if (days.has_value()) {
    job->dateToIgnore = bbsdata::WindowStart(platform::Now(), *days);
    result->rerunHistoryPass = true;
  }
  return end;
}

// What the options of a line change, and whom to tell of an option M.
struct OptionTargets {
  RunSettings* settings;
  BulletinJob* job;
  const std::function<void()>& mainDirectoryChanged;
};

// Scans an options field character by character. Letters are compared in
// upper case; a letter with a value consumes it; everything else is
// skipped, so "L5 B" and "-L5 -B" mean the same.
void ScanOptions(std::string_view field, const OptionTargets& targets,
                 ListLineResult* result) {
  BulletinJob* job = targets.job;
  job->nonAbortable = false;
  job->pauseBeginning = false;
  job->pauseEnding = false;
  job->clearScreen = false;
  size_t i = 0;
  while (i < field.size()) {
    char letter = text::UpperCaseChar(field[i]);
    ++i;
    switch (letter) {
      case 'M': {
        size_t end = RunEnd(field, i, [](char c) { return c == kBlank; });
        TakeMainDirectory(field.substr(i, end - i), targets.settings,
                          targets.mainDirectoryChanged, result);
        i = end;
        break;
      }
      case 'L':
      case 'H': {
        size_t end = RunEnd(field, i, [](char c) { return !text::IsDigit(c); });
        uint8_t level = SecurityLevel(field.substr(i, end - i));
        (letter == 'L' ? job->lowSecurityLevel : job->highSecurityLevel) =
            level;
        result->rerunUserPass = true;
        i = end;
        break;
      }
      case 'D':
        // Fewer than 8 characters after the D: the D is ignored and what
        // follows it is read as options. A wrong shape clears the date, and
        // the history pass follows that too.
        if (field.size() - i >= 8) {
          std::string_view date = field.substr(i, 8);
          job->dateToIgnore = HasDateShape(date) ? date : "";
          result->rerunHistoryPass = true;
          i += 8;
        }
        break;
      case 'W':
        i = TakeWindow(field, i, job, result);
        break;
      default:
        bulletin::SetDisplayFlag(letter, job);  // any other is ignored
        break;
    }
  }
}

}  // namespace

ListLineResult ApplyListLine(
    const text::Text& line, RunSettings* settings, BulletinJob* job,
    const std::function<void()>& main_directory_changed) {
  ListLineResult result;
  std::string_view rest = line.view();
  size_t first = rest.find_first_not_of(kBlank);
  if (first == std::string_view::npos || rest[first] == ';') return result;
  rest.remove_prefix(first);
  rest.remove_suffix(rest.size() - (rest.find_last_not_of(kBlank) + 1));

  size_t template_end = rest.find(kBlank);
  if (template_end == std::string_view::npos) return result;  // one field
  std::string_view template_field = rest.substr(0, template_end);
  size_t bulletin_start = rest.find_first_not_of(kBlank, template_end);
  size_t bulletin_end = rest.find(kBlank, bulletin_start);
  if (bulletin_end == std::string_view::npos) bulletin_end = rest.size();
  job->templatePath = template_field;
  job->bulletinPath =
      rest.substr(bulletin_start, bulletin_end - bulletin_start);
  // Trailing blanks are gone, so a blank after the bulletin always has
  // options after it.
  if (bulletin_end < rest.size()) {
    ScanOptions(rest.substr(bulletin_end),
                OptionTargets{settings, job, main_directory_changed}, &result);
  }
  text::UpperCaseText(job->templatePath);
  text::UpperCaseText(job->bulletinPath);
  result.hasPair = true;
  return result;
}

}  // namespace app
