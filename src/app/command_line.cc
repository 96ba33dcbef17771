#include "app/command_line.h"

#include <cstdint>
#include <string>

#include "app/long_options.h"
#include "bbsdata/dates.h"
#include "platform/clock.h"
#include "text/characters.h"
#include "text/number.h"

namespace app {
namespace {

using bulletin::BulletinJob;

[[noreturn]] void Reject(const text::Text& quoted, std::string_view hint) {
  throw BadOption{quoted, std::string(hint)};
}

// "/SRV/BBS/TOP.TPL": on Linux a path, on DOS (and so here) an option.
bool LooksLikeAPath(std::string_view parameter) {
  return parameter.size() > 2 && parameter[0] == '/' &&
         parameter.find('/', 1) != std::string_view::npos;
}

// A bad option; one that looks like a Linux path gets the hint that says
// how to give one.
[[noreturn]] void RejectOption(const text::Text& parameter,
                               std::string_view hint) {
  if (LooksLikeAPath(parameter.view())) {
    hint =
        "a path that begins with / is read as an option; write ./ or use -M "
        "and ~";
  }
  Reject(parameter, hint);
}

constexpr std::string_view kNoSuchOption =
    "no such option (ksrk --help lists them)";

bool IsDateSeparator(char c) { return c == '-' || c == '.' || c == '/'; }

void TakePositional(const text::Text& parameter, BulletinJob* job) {
  if (job->templatePath.empty()) {
    job->templatePath = parameter;
  } else if (job->bulletinPath.empty()) {
    job->bulletinPath = parameter;
  } else if (job->templatePath.view() == kPlaceholderText) {
    Reject(parameter, "a list file (-@) names the templates and bulletins");
  } else {
    Reject(parameter, "only a template and a bulletin can be given");
  }
}

// The value of -L or -H: the low 8 bits of the number; anything that does
// not convert is a bad option.
uint8_t SecurityLevelOrReject(const text::Text& parameter,
                              std::string_view value) {
  text::ParsedInteger parsed = text::ParseInteger(value);
  if (parsed.errorPosition != 0) {
    RejectOption(parameter, "the security level is not a number");
  }
  return static_cast<uint8_t>(static_cast<uint32_t>(parsed.value));
}

// -W: the date to ignore becomes the first day of a window of that many
// days ending today, so that a nightly job needs no date edited.
void TakeWindow(const text::Text& parameter, std::string_view value,
                BulletinJob* job) {
  const std::optional<int> days = WindowDays(value);
  if (!days.has_value()) {
    RejectOption(parameter, "the window is a number of days from 0 to 9999");
  }
  job->dateToIgnore = bbsdata::WindowStart(platform::Now(), *days);
}

void TakeOption(const text::Text& parameter, RunSettings* settings,
                BulletinJob* job) {
  std::string_view p = parameter.view();
  if (p.size() < 2) Reject(parameter, "an option needs its letter");
  std::string_view value = p.substr(2);
  switch (p[1]) {
    case 'M':
      // An empty value stands for the current directory and still replaces
      // the value of "KS".
      settings->mainDirectory = value;
      break;
    case 'R':
      // Retries only matter where another process can hold a file locked;
      // without sharing the option is accepted and does nothing.
      if (settings->sharing) {
        text::ParsedInteger parsed = text::ParseInteger(value);
        int32_t number = parsed.errorPosition == 0 ? parsed.value : 0;
        int16_t count = static_cast<int16_t>(
            static_cast<uint16_t>(static_cast<uint32_t>(number)));
        settings->retryCount = count <= 0 ? 1 : count;
      }
      break;
    case '@':
      // Both paths get the placeholder, so no positional parameter and no
      // second -@ can follow. After a template the message quotes the
      // template. An empty list file name cannot name a file.
      if (job->templatePath.view() == kPlaceholderText) {
        Reject(job->templatePath, "only one list file (-@) can be given");
      }
      if (!job->templatePath.empty()) {
        Reject(job->templatePath,
               "a list file (-@) cannot be given with a template and a "
               "bulletin");
      }
      if (value.empty()) Reject(parameter, "the list file's name is missing");
      settings->listFileName = value;
      job->templatePath = kPlaceholderText;
      job->bulletinPath = kPlaceholderText;
      break;
    case 'L':
      job->lowSecurityLevel = SecurityLevelOrReject(parameter, value);
      break;
    case 'H':
      job->highSecurityLevel = SecurityLevelOrReject(parameter, value);
      break;
    case 'D': {
      // 12/31/1996 is 12/31/96, and a month or day that no calendar has
      // would filter by nonsense: both are refused.
      DateValue date = ReadDateValue(value);
      if (date.length == 0) {
        RejectOption(parameter, "the date is not MM/DD/YY or MM/DD/YYYY");
      }
      if (!date.inRange) {
        RejectOption(parameter, "the month must be 01-12 and the day 01-31");
      }
      job->dateToIgnore = date.date;
      break;
    }
    case 'W':
      TakeWindow(parameter, value, job);
      break;
    default:
      // The flags ignore whatever follows their letter.
      if (!bulletin::SetDisplayFlag(p[1], job)) {
        RejectOption(parameter, kNoSuchOption);
      }
  }
}

// A long option as it was typed (its value keeps its case); an unknown
// one is a bad option, quoted upper-cased as any other.
void TakeLongOption(std::string_view given, const text::Text& parameter) {
  std::string_view value;
  const LongOption* option = FindLongOption(given, &value);
  if (option == nullptr) {
    Reject(parameter, "no such long option (ksrk --help lists them)");
  }
  switch (option->id) {
    case LongOptionId::kHelp:
    case LongOptionId::kVersion:
    case LongOptionId::kView:
    case LongOptionId::kAnsi:
    case LongOptionId::kHtml:
    case LongOptionId::kTitle:
    case LongOptionId::kJson:
    case LongOptionId::kPlaces:
    case LongOptionId::kCheck:
      // Modes of their own, taken before the command line is read.
      break;
  }
}

}  // namespace

bool IsOption(std::string_view parameter) {
  return !parameter.empty() && (parameter[0] == '-' ||
                                (parameter[0] == '/' && parameter.size() >= 2));
}

std::vector<std::string> ParametersFrom(int argc, char** argv) {
  std::vector<std::string> parameters;
  for (int i = 1; i < argc; ++i) {
    std::string parameter(argv[i]);
    if (parameter.empty()) continue;
    if (parameter.size() > 255) parameter.resize(255);
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

void ParseCommandLine(const std::vector<std::string>& parameters,
                      RunSettings* settings, BulletinJob* job) {
  for (const std::string& given : parameters) {
    if (given.empty()) continue;
    // What is stored and what a message quotes is the upper-cased text.
    text::Text parameter(given);
    text::UpperCaseText(parameter);
    if (IsLongOption(given)) {
      TakeLongOption(given, parameter);
    } else if (IsOption(parameter.view())) {
      TakeOption(parameter, settings, job);
    } else {
      TakePositional(parameter, job);
    }
  }
  ApplyMainDirectoryRule(&settings->mainDirectory);
}

void ApplyMainDirectoryRule(text::PathText* directory) {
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

bool ResolveJobPaths(std::string_view main_directory, BulletinJob* job) {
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
    if (days > 9999) return std::nullopt;
  }
  return days;
}

namespace {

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

bool HasDateShape(std::string_view eight) { return HasShape(eight, 8); }

DateValue ReadDateValue(std::string_view value) {
  DateValue read;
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

}  // namespace app
