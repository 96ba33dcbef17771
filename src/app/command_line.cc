#include "app/command_line.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/options.h"
#include "bbsdata/security_level.h"
#include "session/failure.h"
#include "session/option_values.h"
#include "session/settings.h"
#include "text/characters.h"
#include "text/number.h"
#include "text/short_string.h"

namespace app {
namespace {

using bulletin::BulletinJob;
using session::BadOption;
using session::Command;
using session::UsageError;

[[noreturn]] void Reject(const text::Text& quoted, std::string_view hint) {
  throw BadOption(quoted.view(), hint);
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

void TakePositional(const text::Text& parameter, BulletinJob* job) {
  if (job->templatePath.empty()) {
    job->templatePath = parameter;
  } else if (job->bulletinPath.empty()) {
    job->bulletinPath = parameter;
  } else if (job->templatePath.view() == session::kPlaceholderText) {
    Reject(parameter, "a list file (-@) names the templates and bulletins");
  } else {
    Reject(parameter, "only a template and a bulletin can be given");
  }
}

// The value of -L or -H: the low 8 bits of the number; anything that does
// not convert is a bad option.
uint8_t SecurityLevelOrReject(const text::Text& parameter,
                              std::string_view value) {
  const bbsdata::SecurityLevel level = bbsdata::ParseSecurityLevel(value);
  if (!level.isNumber) {
    RejectOption(parameter, "the security level is not a number");
  }
  return level.level;
}

// -R: the low 16 bits of the number, read as signed; 0 or less, and a
// value that does not convert, give 1.
int16_t RetryCount(std::string_view value) {
  text::ParsedInteger parsed = text::ParseInteger(value);
  int32_t number = parsed.errorPosition == 0 ? parsed.value : 0;
  int16_t count = static_cast<int16_t>(
      static_cast<uint16_t>(static_cast<uint32_t>(number)));
  return count <= 0 ? 1 : count;
}

// -@: both paths get the placeholder, so no positional parameter and no
// second -@ can follow. After a template the message quotes the template.
// An empty list file name cannot name a file.
void TakeListFile(const text::Text& parameter, std::string_view value,
                  Command* command) {
  BulletinJob* job = &command->job;
  if (job->templatePath.view() == session::kPlaceholderText) {
    Reject(job->templatePath, "only one list file (-@) can be given");
  }
  if (!job->templatePath.empty()) {
    Reject(job->templatePath,
           "a list file (-@) cannot be given with a template and a bulletin");
  }
  if (value.empty()) Reject(parameter, "the list file's name is missing");
  command->listFileName = value;
  job->templatePath = session::kPlaceholderText;
  job->bulletinPath = session::kPlaceholderText;
}

// 12/31/1996 is 12/31/96, and a month or day that no calendar has would
// filter by nonsense: both are refused.
void TakeDate(const text::Text& parameter, std::string_view value,
              Command* command) {
  session::DateValue date = session::ReadDateValue(value);
  if (date.length == 0) {
    RejectOption(parameter, "the date is not MM/DD/YY or MM/DD/YYYY");
  }
  if (!date.inRange) {
    RejectOption(parameter, "the month must be 01-12 and the day 01-31");
  }
  command->job.dateToIgnore = date.date;
  command->windowDays.reset();
}

// -W: the date to ignore becomes the first day of a window of that many
// days ending today (counted at start-up, see session::StartUp).
void TakeWindow(const text::Text& parameter, std::string_view value,
                Command* command) {
  const std::optional<int> days = session::WindowDays(value);
  if (!days.has_value()) {
    RejectOption(parameter, "the window is a number of days from 0 to 9999");
  }
  command->windowDays = days;
}

// -P: every user counter of the job becomes its gain over that many days.
void TakePeriod(const text::Text& parameter, std::string_view value,
                Command* command) {
  const std::optional<int> days = session::WindowDays(value);
  if (!days.has_value()) {
    RejectOption(parameter, "the period is a number of days from 0 to 9999");
  }
  command->job.periodDays = *days;
}

// -F: the least divisor with which a caller ranks for a ratio.
void TakeRatioFloor(const text::Text& parameter, std::string_view value,
                    Command* command) {
  const std::optional<int32_t> floor = session::RatioFloor(value);
  if (!floor.has_value()) {
    RejectOption(parameter,
                 "the floor of the ratios is a number from 0 to 2147483647");
  }
  command->job.ratioFloor = *floor;
}

// A one-letter option, upper-cased.
void TakeOption(const text::Text& parameter, Command* command) {
  std::string_view p = parameter.view();
  if (p.size() < 2) Reject(parameter, "an option needs its letter");
  std::string_view value = p.substr(2);
  BulletinJob* job = &command->job;
  switch (p[1]) {
    case 'M':
      command->mainDirectory = text::PathText(value);
      break;
    case 'R':
      command->retryCount = RetryCount(value);
      break;
    case '@':
      TakeListFile(parameter, value, command);
      break;
    case 'L':
      job->lowSecurityLevel = SecurityLevelOrReject(parameter, value);
      break;
    case 'H':
      job->highSecurityLevel = SecurityLevelOrReject(parameter, value);
      break;
    case 'D':
      TakeDate(parameter, value, command);
      break;
    case 'W':
      TakeWindow(parameter, value, command);
      break;
    case 'P':
      TakePeriod(parameter, value, command);
      break;
    case 'F':
      TakeRatioFloor(parameter, value, command);
      break;
    default:
      // The flags ignore whatever follows their letter.
      if (!bulletin::SetDisplayFlag(p[1], job)) {
        RejectOption(parameter, kNoSuchOption);
      }
  }
}

// The long option that "--NAME" or "--NAME=VALUE" names, whatever its
// value; nullptr for none.
const LongOption* OptionNamedBy(std::string_view parameter) {
  if (!IsLongOption(parameter)) return nullptr;
  std::string_view word = parameter.substr(2);
  return LongOptionNamed(word.substr(0, word.find('=')));
}

// The DOS way to ask for help. Only these exact parameters: "-?X" stays a
// bad option.
bool AsksForHelpTheDosWay(std::string_view parameter) {
  return parameter == "-?" || parameter == "/?";
}

// Whether option goes with mode.
bool GoesWith(const LongOption& option, Mode mode) {
  return std::find(option.goesWith.begin(), option.goesWith.end(), mode) !=
         option.goesWith.end();
}

// The value of --state or --keep-days into command; what is wrong with it,
// or empty when it is taken.
std::string TakeStoreOption(const LongOption& option, std::string_view value,
                            Command* command) {
  if (option.name == "state") {
    if (value.empty()) return "--state needs a folder: --state=DIR";
    command->stateFolder = std::string(value);
    return "";
  }
  int days = 0;
  for (char c : value) {
    if (!text::IsDigit(c) || days > 9999) {
      days = 0;
      break;
    }
    days = days * 10 + (c - '0');
  }
  if (value.empty() || days < 1 || days > 99999) {
    return "--keep-days takes a number of days from 1 to 99999, not '" +
           std::string(value) + "'";
  }
  command->keepDays = days;
  return "";
}

// A long option in a mode of the DOS rules (the run, --check, --snapshot):
// its mode option is taken already, and the options of the snapshots'
// store take their values as typed; an unknown one is a bad option, quoted
// upper-cased as any other.
void TakeDosLongOption(std::string_view given, const text::Text& parameter,
                       Command* command) {
  const Mode mode = command->mode;
  std::string_view value;
  const LongOption* option = FindLongOption(given, &value);
  if (option == nullptr) {
    Reject(parameter, "no such long option (ksrk --help lists them)");
  }
  if (IsRunSwitch(*option) && mode == Mode::kRun) {
    command->keepGoing = true;
    return;
  }
  if (option->asks == mode && !IsRunSwitch(*option)) return;
  if (option->name == "strict" && mode == Mode::kCheck) {
    command->strict = true;
    return;
  }
  const bool store = option->name == "state" || option->name == "keep-days";
  if (store && (GoesWith(*option, mode) || mode == Mode::kCheck)) {
    const std::string wrong = TakeStoreOption(*option, value, command);
    if (!wrong.empty()) Reject(parameter, wrong);
    return;
  }
  throw UsageError("option '--" + std::string(option->name) + "' goes with " +
                       ModesOf(*option),
                   mode);
}

// The run and --check: parameters upper-cased, "/" and a letter an
// option; the run's positional parameters are its pair, --check's its
// templates.
void ParseDosParameters(const std::vector<std::string>& parameters,
                        Command* command) {
  for (const std::string& given : parameters) {
    // What is stored and what a message quotes is the upper-cased text.
    text::Text parameter(given);
    text::UpperCaseText(parameter);
    if (IsLongOption(given)) {
      TakeDosLongOption(given, parameter, command);
    } else if (!IsOption(parameter.view())) {
      if (command->mode == Mode::kSnapshot) {
        Reject(parameter, "--snapshot takes no template or bulletin");
      }
      if (command->mode == Mode::kCheck) {
        command->files.push_back(parameter.str());
      } else {
        TakePositional(parameter, &command->job);
      }
    } else if (command->mode == Mode::kCheck) {
      // Both paths hold the placeholder after a -@, which a second -@
      // quotes in a run; a check names the option itself.
      try {
        TakeOption(parameter, command);
      } catch (const BadOption& bad) {
        if (bad.quoted.view() != session::kPlaceholderText) throw;
        throw BadOption(parameter.view(), bad.hint);
      }
    } else {
      if (command->mode == Mode::kSnapshot &&
          !TakesLetter(*RowOf(Mode::kSnapshot),
                       parameter.size() >= 2 ? parameter.At(2) : 0)) {
        Reject(parameter, "--snapshot takes -M and -R only");
      }
      TakeOption(parameter, command);
    }
  }
  if (command->mode == Mode::kCheck && command->files.empty() &&
      command->listFileName.empty()) {
    throw UsageError("--check needs a template or a list file", Mode::kCheck);
  }
}

// 1 to 99, in decimal digits only; 0 when the text is not such a number.
int PlacesFrom(std::string_view value) {
  if (value.empty() || value.size() > 2) return 0;
  int places = 0;
  for (char c : value) {
    if (!text::IsDigit(c)) return 0;
    places = places * 10 + (c - '0');
  }
  return places;
}

// A long option in a mode of Linux habits, as typed.
void TakeLinuxLongOption(std::string_view parameter, Command* command) {
  const size_t equals = parameter.find('=');
  const bool has_value = equals != std::string_view::npos;
  const std::string_view value =
      has_value ? parameter.substr(equals + 1) : std::string_view();
  const LongOption* option = OptionNamedBy(parameter);
  if (option == nullptr) {
    throw UsageError("unrecognized option '" + std::string(parameter) + "'",
                     command->mode);
  }
  const std::string spelled = "--" + std::string(option->name);
  if (IsRunSwitch(*option)) {
    throw UsageError("option '" + spelled + "' goes with " + ModesOf(*option),
                     command->mode);
  }
  if (option->asks != Mode::kRun) {
    if (has_value) {
      throw UsageError("option '" + spelled + "' doesn't allow an argument",
                       command->mode);
    }
    return;  // the mode, taken already
  }
  if (option->name == "state" || option->name == "keep-days") {
    const std::string wrong = has_value
                                  ? TakeStoreOption(*option, value, command)
                                  : "option '" + spelled + "' needs its value";
    if (!wrong.empty()) throw UsageError(wrong, command->mode);
  } else if (option->argument.empty()) {  // --strict, which no such mode takes
    throw UsageError("option '" + spelled + "' goes with " + ModesOf(*option),
                     command->mode);
  } else if (option->argument == "TEXT") {
    if (!has_value) {
      throw UsageError("option '--title' needs its text: --title=TEXT",
                       command->mode);
    }
    command->title = std::string(value);
  } else {
    command->places = PlacesFrom(value);
    if (command->places == 0) {
      throw UsageError("--places takes a number from 1 to 99, not '" +
                           std::string(value) + "'",
                       command->mode);
    }
  }
  if (std::find(option->goesWith.begin(), option->goesWith.end(),
                command->mode) == option->goesWith.end()) {
    throw UsageError("option '" + spelled + "' goes with " + ModesOf(*option),
                     command->mode);
  }
}

// The one-letter options of the modes that read the board (--json,
// --report), read by the DOS rules as a run reads them.
void TakeBoardOptions(const std::vector<std::string>& options,
                      Command* command) {
  const ModeRow& mode = *RowOf(command->mode);
  for (const std::string& option : options) {
    if (!TakesLetter(mode, text::UpperCaseChar(option[1]))) {
      std::string letters;
      for (size_t i = 0; i < mode.listed.size(); ++i) {
        if (i > 0) letters += i + 1 == mode.listed.size() ? " and " : ", ";
        letters += '-';
        letters += mode.listed[i];
      }
      throw UsageError("option '" + option + "' does not go with " +
                           std::string(mode.option) + " (it takes " + letters +
                           ")",
                       command->mode);
    }
  }
  for (const std::string& given : options) {
    text::Text parameter(given);
    text::UpperCaseText(parameter);
    TakeOption(parameter, command);
  }
}

// The modes of Linux habits: files as typed, "--" ends the options.
void ParseLinuxParameters(const std::vector<std::string>& parameters,
                          Command* command) {
  std::vector<std::string> short_options;
  bool options_ended = false;
  for (const std::string& arg : parameters) {
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && IsLongOption(arg)) {
      TakeLinuxLongOption(arg, command);
    } else if (!options_ended && arg.size() >= 2 && arg[0] == '-') {
      short_options.push_back(arg);
    } else {
      command->files.push_back(arg);
    }
  }
  const std::string name(RowOf(command->mode)->option);
  if (command->mode == Mode::kJson || command->mode == Mode::kReport) {
    TakeBoardOptions(short_options, command);
    if (!command->files.empty()) {
      throw UsageError(
          name + " reads no file of its own: '" + command->files[0] + "'",
          command->mode);
    }
    return;
  }
  if (!short_options.empty()) {
    throw UsageError("invalid option '" + short_options[0] + "' for " + name,
                     command->mode);
  }
  if (command->files.empty()) {
    throw UsageError(name + " needs a file", command->mode);
  }
  if (command->mode != Mode::kView && command->files.size() > 1) {
    throw UsageError(name + " takes one file", command->mode);
  }
}

// A long option that goes with the modes of Linux habits only, given
// without one of them: "option '--title' goes with --ansi or --html".
[[noreturn]] void RejectModeless(const std::vector<std::string>& parameters) {
  for (const std::string& arg : parameters) {
    if (arg == "--") break;
    const LongOption* option = OptionNamedBy(arg);
    if (option != nullptr && !option->goesWith.empty() &&
        !GoesWith(*option, Mode::kRun)) {
      throw UsageError("option '--" + std::string(option->name) +
                           "' goes with " + ModesOf(*option),
                       option->goesWith[0]);
    }
  }
  throw UsageError("give --view, --ansi, --html or --json", Mode::kView);
}

}  // namespace

bool IsOption(std::string_view parameter) {
  return !parameter.empty() && (parameter[0] == '-' ||
                                (parameter[0] == '/' && parameter.size() >= 2));
}

std::vector<std::string> ParametersFrom(int argc, char** argv) {
  return ParametersFrom(std::vector<std::string>(argv + 1, argv + argc));
}

std::vector<std::string> ParametersFrom(const std::vector<std::string>& words) {
  std::vector<std::string> parameters;
  for (std::string parameter : words) {
    if (parameter.empty()) continue;
    if (parameter.size() > 255) parameter.resize(255);
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

Mode ModeAskedFor(const std::vector<std::string>& parameters) {
  if (parameters.empty()) return Mode::kUsage;
  bool version = false;
  for (const std::string& parameter : parameters) {
    std::string_view value;
    const LongOption* option = FindLongOption(parameter, &value);
    if (AsksForHelpTheDosWay(parameter) ||
        (option != nullptr && option->asks == Mode::kHelp)) {
      return Mode::kHelp;
    }
    version |= option != nullptr && option->asks == Mode::kVersion;
  }
  if (version) return Mode::kVersion;
  const ModeRow* asked = nullptr;
  for (const std::string& parameter : parameters) {
    if (parameter == "--") break;
    const LongOption* option = OptionNamedBy(parameter);
    const ModeRow* row = option != nullptr ? RowOf(option->asks) : nullptr;
    if (row == nullptr || row == asked) continue;
    // Every pair of modes is refused alike, in the order given.
    if (asked != nullptr) {
      throw UsageError(std::string(asked->option) + " and " +
                           std::string(row->option) +
                           " cannot be used together",
                       asked->mode);
    }
    asked = row;
  }
  return asked != nullptr ? asked->mode : Mode::kRun;
}

bool ShowsPanel(const std::vector<std::string>& parameters) {
  for (const std::string& parameter : parameters) {
    if (parameter == "--") break;
    const LongOption* option = OptionNamedBy(parameter);
    if (option == nullptr || GoesWith(*option, Mode::kRun)) continue;
    if (RowOf(option->asks) != nullptr || !option->goesWith.empty()) {
      return false;
    }
  }
  return true;
}

Command ParseCommand(const std::vector<std::string>& parameters) {
  Command command;
  command.mode = ModeAskedFor(parameters);
  switch (command.mode) {
    case Mode::kUsage:
    case Mode::kHelp:
    case Mode::kVersion:
      return command;
    case Mode::kRun:
      if (!ShowsPanel(parameters)) RejectModeless(parameters);
      ParseDosParameters(parameters, &command);
      return command;
    default:
      if (RowOf(command.mode)->linuxHabits) {
        ParseLinuxParameters(parameters, &command);
      } else {
        ParseDosParameters(parameters, &command);
      }
      return command;
  }
}

}  // namespace app
