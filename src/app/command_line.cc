#include "app/command_line.h"

#include <cstdint>

#include "bbsdata/dates.h"
#include "platform/clock.h"
#include "text/characters.h"
#include "text/number.h"

namespace app {
namespace {

using bulletin::BulletinJob;

[[noreturn]] void Reject(const text::Text& quoted) { throw BadOption{quoted}; }

bool IsDateSeparator(char c) { return c == '-' || c == '.' || c == '/'; }

// "-" starts an option always; "/" only when a letter can follow, so that a
// lone "/" stays a positional parameter.
bool IsOption(std::string_view parameter) {
  return parameter[0] == '-' || (parameter[0] == '/' && parameter.size() >= 2);
}

void TakePositional(const text::Text& parameter, BulletinJob* job) {
  if (job->templatePath.empty()) {
    job->templatePath = parameter;
  } else if (job->bulletinPath.empty()) {
    job->bulletinPath = parameter;
  } else {
    Reject(parameter);
  }
}

// The value of -L or -H: the low 8 bits of the number; anything that does
// not convert is a bad option.
uint8_t SecurityLevelOrReject(const text::Text& parameter,
                              std::string_view value) {
  text::ParsedInteger parsed = text::ParseInteger(value);
  if (parsed.errorPosition != 0) Reject(parameter);
  return static_cast<uint8_t>(static_cast<uint32_t>(parsed.value));
}

// -W: the date to ignore becomes the first day of a window of that many
// days ending today, so that a nightly job needs no date edited.
void TakeWindow(const text::Text& parameter, std::string_view value,
                BulletinJob* job) {
  const std::optional<int> days = WindowDays(value);
  if (!days.has_value()) Reject(parameter);
  job->dateToIgnore = bbsdata::WindowStart(platform::Now(), *days);
}

void TakeOption(const text::Text& parameter, RunSettings* settings,
                BulletinJob* job) {
  std::string_view p = parameter.view();
  if (p.size() < 2) Reject(parameter);  // "-" alone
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
      if (!job->templatePath.empty()) Reject(job->templatePath);
      if (value.empty()) Reject(parameter);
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
    case 'D':
      // Only the first 8 characters count: 12/31/1996 is taken as 12/31/19.
      if (value.size() < 8 || !HasDateShape(value.substr(0, 8))) {
        Reject(parameter);
      }
      job->dateToIgnore = value.substr(0, 8);
      break;
    case 'W':
      TakeWindow(parameter, value, job);
      break;
    default:
      // The flags ignore whatever follows their letter.
      if (!bulletin::SetDisplayFlag(p[1], job)) Reject(parameter);
  }
}

}  // namespace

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
    if (IsOption(parameter.view())) {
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

namespace {

void ExpandTilde(std::string_view main_directory, text::PathText* path) {
  if (path->empty() || path->At(1) != '~') return;
  int skip = (path->size() >= 2 && path->At(2) == '\\') ? 2 : 1;
  text::Text expanded = text::Join(main_directory, path->view().substr(skip));
  *path = expanded;  // cut to 79
}

}  // namespace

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

bool HasDateShape(std::string_view eight) {
  if (eight.size() != 8) return false;
  for (int i = 0; i < 8; ++i) {
    bool separator_place = i == 2 || i == 5;
    if (separator_place ? !IsDateSeparator(eight[i])
                        : !text::IsDigit(eight[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace app
