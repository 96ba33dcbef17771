#include "session/list_file.h"

#include <cstdint>
#include <string_view>

#include "bbsdata/dates.h"
#include "bbsdata/security_level.h"
#include "session/option_values.h"
#include "text/characters.h"

namespace session {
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

// What the options of a line change, and whom to tell of an option M.
struct OptionTargets {
  RunSettings* settings;
  BulletinJob* job;
  Env& env;
  const std::function<void()>& mainDirectoryChanged;
};

// Every options field starts with the four flags off.
void ClearDisplayFlags(BulletinJob* job) {
  job->nonAbortable = false;
  job->pauseBeginning = false;
  job->pauseEnding = false;
  job->clearScreen = false;
}

// P (a period of 0 to 9999 days) or F (a ratio floor): the user pass runs
// again. Without digits, or with too large a number, it changes nothing.
void TakeUserCounterOption(const ListOption& option, BulletinJob* job,
                           ListLineResult* result) {
  if (option.kind == ListOption::Kind::kPeriod) {
    const std::optional<int> days = WindowDays(option.value);
    if (!days.has_value()) return;
    job->periodDays = *days;
  } else {
    const std::optional<int32_t> floor = RatioFloor(option.value);
    if (!floor.has_value()) return;
    job->ratioFloor = *floor;
  }
  result->rerunUserPass = true;
}

// Scans an options field option by option. Letters are compared in upper
// case; a letter with a value consumes it; everything else is skipped, so
// "L5 B" and "-L5 -B" mean the same.
void ScanOptions(std::string_view field, const OptionTargets& targets,
                 ListLineResult* result) {
  BulletinJob* job = targets.job;
  ClearDisplayFlags(job);
  size_t i = 0;
  while (i < field.size()) {
    const ListOption option = NextListOption(field, &i);
    switch (option.kind) {
      case ListOption::Kind::kMainDirectory:
        // An empty value makes the current directory the main directory.
        // Either way the statistics gathered so far belong to the old
        // directory, so the records are read again and both passes are
        // marked, which keeps the panel, the codes and the statistics in
        // step.
        TakeListMainDirectory(option.value, &targets.settings->mainDirectory);
        targets.mainDirectoryChanged();
        result->rerunUserPass = true;
        result->rerunHistoryPass = true;
        break;
      case ListOption::Kind::kLowLevel:
        job->lowSecurityLevel = bbsdata::ParseSecurityLevel(option.value).level;
        result->rerunUserPass = true;
        break;
      case ListOption::Kind::kHighLevel:
        job->highSecurityLevel =
            bbsdata::ParseSecurityLevel(option.value).level;
        result->rerunUserPass = true;
        break;
      case ListOption::Kind::kDate: {
        // A wrong shape, or a month or day out of range, is no date: it
        // clears the date, and the history pass follows that too.
        const DateValue date = ReadDateValue(option.value);
        job->dateToIgnore =
            date.length != 0 && date.inRange ? date.date.view() : "";
        result->rerunHistoryPass = true;
        break;
      }
      case ListOption::Kind::kWindow: {
        // A window of that many days ending today becomes the date to
        // ignore, and the history pass runs again. A W without digits, or
        // with a number beyond 9999, changes nothing.
        const std::optional<int> days = WindowDays(option.value);
        if (days.has_value()) {
          job->dateToIgnore = bbsdata::WindowStart(targets.env.Now(), *days);
          result->rerunHistoryPass = true;
        }
        break;
      }
      case ListOption::Kind::kPeriod:
      case ListOption::Kind::kRatioFloor:
        TakeUserCounterOption(option, job, result);
        break;
      case ListOption::Kind::kFlag:
        bulletin::SetDisplayFlag(option.letter, job);
        break;
      case ListOption::Kind::kIgnoredDate:
      case ListOption::Kind::kIgnored:
        break;
    }
  }
}

}  // namespace

ListLineFields SplitListLine(std::string_view line) {
  ListLineFields fields;
  std::string_view rest = line;
  size_t first = rest.find_first_not_of(kBlank);
  if (first == std::string_view::npos || rest[first] == ';') return fields;
  rest.remove_prefix(first);
  rest.remove_suffix(rest.size() - (rest.find_last_not_of(kBlank) + 1));

  size_t template_end = rest.find(kBlank);
  if (template_end == std::string_view::npos) {
    fields.kind = ListLineFields::Kind::kOneField;
    fields.templateField = rest;
    return fields;
  }
  fields.kind = ListLineFields::Kind::kPair;
  fields.templateField = rest.substr(0, template_end);
  size_t bulletin_start = rest.find_first_not_of(kBlank, template_end);
  size_t bulletin_end = rest.find(kBlank, bulletin_start);
  if (bulletin_end == std::string_view::npos) bulletin_end = rest.size();
  fields.bulletinField =
      rest.substr(bulletin_start, bulletin_end - bulletin_start);
  // Trailing blanks are gone, so a blank after the bulletin always has
  // options after it.
  fields.options = rest.substr(bulletin_end);
  return fields;
}

ListOption NextListOption(std::string_view field, size_t* at) {
  ListOption option;
  option.at = *at;
  option.letter = text::UpperCaseChar(field[*at]);
  size_t i = *at + 1;
  switch (option.letter) {
    case 'M': {
      size_t end = RunEnd(field, i, [](char c) { return c == kBlank; });
      option.kind = ListOption::Kind::kMainDirectory;
      option.value = field.substr(i, end - i);
      i = end;
      break;
    }
    case 'W':
    case 'P':
    case 'F': {
      size_t end = RunEnd(field, i, [](char c) { return !text::IsDigit(c); });
      option.kind = option.letter == 'W'   ? ListOption::Kind::kWindow
                    : option.letter == 'P' ? ListOption::Kind::kPeriod
                                           : ListOption::Kind::kRatioFloor;
      option.value = field.substr(i, end - i);
      i = end;
      break;
    }
    case 'L':
    case 'H': {
      size_t end = RunEnd(field, i, [](char c) { return !text::IsDigit(c); });
      option.kind = option.letter == 'L' ? ListOption::Kind::kLowLevel
                                         : ListOption::Kind::kHighLevel;
      option.value = field.substr(i, end - i);
      i = end;
      break;
    }
    case 'D':
      // Fewer than 8 characters after the D: the D is ignored and what
      // follows it is read as options. MM/DD/YYYY takes its ten
      // characters, any other value eight.
      if (field.size() - i >= 8) {
        const DateValue date = ReadDateValue(field.substr(i));
        const size_t length = date.length != 0 ? date.length : 8;
        option.kind = ListOption::Kind::kDate;
        option.value = field.substr(i, length);
        i += length;
      } else {
        option.kind = ListOption::Kind::kIgnoredDate;
      }
      break;
    default: {
      // The flags' letters are the job's to know.
      BulletinJob scratch;
      option.kind = bulletin::SetDisplayFlag(option.letter, &scratch)
                        ? ListOption::Kind::kFlag
                        : ListOption::Kind::kIgnored;
      break;
    }
  }
  *at = i;
  return option;
}

void TakeListMainDirectory(std::string_view value, text::PathText* directory) {
  *directory = value;
  text::UpperCaseText(*directory);
  ApplyMainDirectoryRule(directory);
}

ListLineResult ApplyListLine(
    const text::Text& line, RunSettings* settings, BulletinJob* job, Env& env,
    const std::function<void()>& main_directory_changed) {
  ListLineResult result;
  const ListLineFields fields = SplitListLine(line.view());
  if (fields.kind != ListLineFields::Kind::kPair) return result;
  job->templatePath = fields.templateField;
  job->bulletinPath = fields.bulletinField;
  if (!fields.options.empty()) {
    ScanOptions(fields.options,
                OptionTargets{settings, job, env, main_directory_changed},
                &result);
  }
  text::UpperCaseText(job->templatePath);
  text::UpperCaseText(job->bulletinPath);
  result.hasPair = true;
  return result;
}

}  // namespace session
