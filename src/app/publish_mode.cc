/*
 * Turns a command line with one of the long options of this table into a view on the terminal, an
 * ANSI file, an HTML page or JSON statistics on standard output. RunPublishMode first scans the
 * arguments without judging them and returns nothing when none of its options is there. Otherwise
 * ParsePublishCommand builds a checked PublishCommand, and RunCommand hands it to the function of
 * its mode. These functions rely on the parse for their number of files and do not check it again.
 * Failures travel up as exceptions, and RunPublishMode turns them into a "ksrk: " message and an
 * exit code.
 */
#include "app/publish_mode.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/settings.h"
#include "app/stats_document.h"
#include "bbsdata/config_files.h"
#include "bbsdata/history_stats.h"
#include "bbsdata/user_stats.h"
#include "bulletin/job.h"
#include "console/messages.h"
#include "io/file_error.h"
#include "io/opener.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/environment.h"
#include "platform/file.h"
#include "platform/process_end.h"
#include "platform/sharing.h"
#include "platform/terminal.h"
#include "text/characters.h"
#include "text/glyphs.h"
#include "view/ansi.h"
#include "view/html.h"
#include "view/rendering.h"
#include "view/terminal.h"

namespace app {

namespace {

// Follows the message of a usage error on standard error; a ModeFailure is reported without it.
constexpr std::string_view kUsage =
    "Usage: ksrk --view FILE...\n"
    "       ksrk --ansi [--title=TEXT] FILE\n"
    "       ksrk --html [--title=TEXT] FILE\n"
    "       ksrk --json [-Mdir] [-Llevel] [-Hlevel] [-DMM/DD/YY] [-Rcount] "
    "[--places=N]\n";

// kNone stands for a command line on which no mode option has been seen yet.
enum class Mode { kNone, kView, kAnsi, kHtml, kJson };

struct ModeName {
  std::string_view name;
  Mode mode;
};

// Read twice: IsOwnOption uses it to recognise a mode option, TakeLongOption to set the mode. A
// new row also needs its case in RunCommand and its file rules in ParsePublishCommand.
constexpr ModeName kModes[] = {{"--view", Mode::kView},
                               {"--ansi", Mode::kAnsi},
                               {"--html", Mode::kHtml},
                               {"--json", Mode::kJson}};

// The command line of a mode, as given.
struct PublishCommand {
  Mode mode = Mode::kNone;
  // Views a name in kModes, which is static, so it stays valid when the command is returned or
  // copied.
  std::string_view modeName;
  // Kept apart from the text because "--title=" gives a title that is empty, which is not the same
  // as giving none.
  bool titleGiven = false;
  std::string title;
  bool placesGiven = false;
  // The count used when --places is absent.
  int places = 10;
  std::vector<std::string> shortOptions;  // -M, -L, ... for --json
  std::vector<std::string> files;
};

// What ends a mode: a usage error (exit code 2) or a failure to read or
// write (exit code 1), with the message after "ksrk: ".
struct UsageError {
  std::string message;
};
struct ModeFailure {
  std::string message;
};

// Cuts at the first "=", so "--title=a=b" gives "--title". Without "=", find returns npos and
// substr keeps the whole parameter.
std::string_view OptionName(std::string_view parameter) {
  return parameter.substr(0, parameter.find('='));
}

// Compares the name alone, so "--view=x" counts as an own option here and is refused later, in
// TakeLongOption, with a proper message.
bool IsOwnOption(std::string_view parameter) {
  const std::string_view name = OptionName(parameter);
  for (const ModeName& m : kModes) {
    if (name == m.name) return true;
  }
  return name == "--title" || name == "--places";
}

// 1 to 99, in decimal digits only; 0 when the text is not such a number.
int PlacesFrom(std::string_view value) {
  // Two characters at most keeps the result at 99 or below, so the sum cannot overflow; "100" is
  // refused here by its length.
  if (value.empty() || value.size() > 2) return 0;
  int places = 0;
  for (char c : value) {
    if (!text::IsDigit(c)) return 0;
    // For "42", places goes 0, 4, 42. "07" gives 7, while "00" gives 0 and so counts as no number.
    places = places * 10 + (c - '0');
  }
  return places;
}

void TakeLongOption(std::string_view parameter, PublishCommand* command) {
  const std::string_view name = OptionName(parameter);
  // The name is shorter than the parameter exactly when there is an "=", so "--title=" has a
  // value, an empty one, and "--title" has none.
  const bool has_value = name.size() < parameter.size();
  const std::string_view value =
      has_value ? parameter.substr(name.size() + 1) : std::string_view();
  for (const ModeName& m : kModes) {
    if (name != m.name) continue;
    if (has_value) {
      throw UsageError{"option '" + std::string(name) +
                       "' doesn't allow an argument"};
    }
    // Repeating the same mode is accepted; two different modes are a conflict.
    if (command->mode != Mode::kNone && command->mode != m.mode) {
      throw UsageError{std::string(command->modeName) + " and " +
                       std::string(name) + " cannot be used together"};
    }
    command->mode = m.mode;
    command->modeName = m.name;
    return;
  }
  if (name == "--title") {
    if (!has_value) {
      throw UsageError{"option '--title' needs its text: --title=TEXT"};
    }
    command->titleGiven = true;
    command->title = std::string(value);
    return;
  }
  if (name == "--places") {
    // A bare "--places" has an empty value, which PlacesFrom turns into 0, so it gets the same
    // message as a number out of range.
    const int places = PlacesFrom(value);
    if (places == 0) {
      throw UsageError{"--places takes a number from 1 to 99, not '" +
                       std::string(value) + "'"};
    }
    command->placesGiven = true;
    command->places = places;
    return;
  }
  throw UsageError{"unrecognized option '" + std::string(parameter) + "'"};
}

// Sorts the arguments first and checks the combination afterwards, so the order of options and
// files does not matter: "--title=X FILE --html" is as good as "--html --title=X FILE".
PublishCommand ParsePublishCommand(const std::vector<std::string>& args) {
  PublishCommand command;
  bool options_ended = false;
  for (const std::string& arg : args) {
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && arg.starts_with("--")) {
      // An unknown long option is an error at this point, because RunPublishMode has already found
      // that the command line belongs to these modes.
      TakeLongOption(arg, &command);
    } else if (!options_ended && arg.size() >= 2 && arg[0] == '-') {
      // A lone "-" is too short for this branch and is taken as a file name, as is each argument
      // after "--". The length test also makes option[1] below valid.
      command.shortOptions.push_back(arg);
    } else {
      command.files.push_back(arg);
    }
  }
  const Mode mode = command.mode;
  if (command.titleGiven && mode != Mode::kAnsi && mode != Mode::kHtml) {
    throw UsageError{"option '--title' goes with --ansi or --html"};
  }
  if (command.placesGiven && mode != Mode::kJson) {
    throw UsageError{"option '--places' goes with --json"};
  }
  if (mode == Mode::kNone) {
    throw UsageError{"give --view, --ansi, --html or --json"};
  }
  const std::string name(command.modeName);
  if (mode == Mode::kJson) {
    for (const std::string& option : command.shortOptions) {
      // Checks the letter in either case, and nothing more; the text after it is left to
      // ParseCommandLine in Json.
      const char letter = text::UpperCaseChar(option[1]);
      if (std::string_view("MLHDRW").find(letter) == std::string_view::npos) {
        throw UsageError{"option '" + option +
                         "' does not go with --json (it takes -M, -L, -H, "
                         "-D, -W and -R)"};
      }
    }
    if (!command.files.empty()) {
      throw UsageError{"--json reads no file of its own: '" + command.files[0] +
                       "'"};
    }
    return command;
  }
  if (!command.shortOptions.empty()) {
    throw UsageError{"invalid option '" + command.shortOptions[0] + "' for " +
                     name};
  }
  if (command.files.empty()) throw UsageError{name + " needs a file"};
  // --view can show several files in turn, while the other modes write a single document.
  if (mode != Mode::kView && command.files.size() > 1) {
    throw UsageError{name + " takes one file"};
  }
  return command;
}

void WriteOut(std::string_view text) {
  const int error_number = platform::WriteStandardOutput(text);
  if (error_number != 0) {
    throw ModeFailure{std::string("write error: ") +
                      std::strerror(error_number)};
  }
}

// The bytes of a bulletin the sysop named; a file that holds a NUL byte
// where the BBS would show it is no text file (a record file, a program).
std::string ReadBulletin(const std::string& path) {
  std::string bytes;
  int error_number = 0;
  if (!platform::ReadWholeFile(path, &bytes, &error_number)) {
    // EINVAL is given words of its own, since the system's text for it, "Invalid argument", would
    // not tell the user what is wrong with the path.
    const char* why = error_number == EINVAL ? "not a regular file"
                                             : std::strerror(error_number);
    throw ModeFailure{path + ": " + why};
  }
  if (view::ShownBytes(bytes).find('\0') != std::string_view::npos) {
    throw ModeFailure{path + ": not a text file (it holds NUL bytes)"};
  }
  return bytes;
}

// The part after the last slash: "out/top.bul" gives "top.bul", and a path without a slash is
// returned whole.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TitleOf(const PublishCommand& command) {
  // files[0] exists here, because ParsePublishCommand refuses --ansi and --html without a file.
  return command.titleGiven ? command.title : BaseName(command.files[0]);
}

bool NoColourAsked() {
  const std::optional<std::string> no_color =
      platform::GetEnvironment("NO_COLOR");
  // A NO_COLOR that is set but empty does not turn colour off.
  return no_color.has_value() && !no_color->empty();
}

// Shows each file in turn; a file that cannot be read is reported and the
// others are still shown.
int View(const PublishCommand& command) {
  int columns = 0, rows = 0;
  const bool colour =
      platform::PaintableTerminal(&columns, &rows) && !NoColourAsked();
  // Pauses need a terminal at both ends: one to paint on and one to read the key from.
  bool prompts = colour && platform::StandardInputIsTerminal();
  // Ctrl-C at a pause gives the terminal its modes back.
  if (prompts) platform::InstallInterruptHandlers(true);
  int exit_code = 0;
  for (const std::string& file : command.files) {
    std::string bytes;
    try {
      // The try covers the read alone. A failed write in the code below leaves the loop and ends
      // the mode, since the next file could not be shown either.
      bytes = ReadBulletin(file);
    } catch (const ModeFailure& failure) {
      platform::WriteStandardError("ksrk: " + failure.message + "\n");
      // Stays 1 even when later files are shown well.
      exit_code = 1;
      continue;
    }
    const view::Rendering rendering = view::Render(bytes);
    if (!colour) {
      WriteOut(view::PlainText(rendering));
      continue;
    }
    const std::vector<std::string> pieces =
        view::TerminalText(rendering, prompts);
    for (size_t i = 0; i < pieces.size(); ++i) {
      // The waits fall between pieces, not after the last: three pieces make two waits. Once a
      // wait fails, prompts stays false for the files that follow as well.
      WriteOut(pieces[i]);
      // Without a key to wait for (the input ended), the pauses pass.
      if (i + 1 < pieces.size() && !platform::WaitForKey()) prompts = false;
    }
  }
  return exit_code;
}

int Ansi(const PublishCommand& command) {
  // The file is read and rendered before the first write, so a file that cannot be read leaves
  // standard output empty.
  const view::Rendering rendering =
      view::Render(ReadBulletin(command.files[0]));
  const platform::LocalTime now = platform::Now();
  WriteOut(view::AnsiFile(rendering,
                          text::CodePage437FromUtf8(TitleOf(command)),
                          view::SauceDate{now.year, now.month, now.day}));
  return 0;
}

int Html(const PublishCommand& command) {
  const view::Rendering rendering =
      view::Render(ReadBulletin(command.files[0]));
  WriteOut(view::HtmlPage(rendering, TitleOf(command)));
  return 0;
}

std::string FileErrorMessage(const io::FileError& error) {
  std::string message(console::FileErrorText(error).view());
  // Drops the full stop because the path and the reason still follow, as in "text: path (host
  // path): reason".
  if (!message.empty() && message.back() == '.') message.pop_back();
  message += ": " + error.path;
  const std::string host = platform::HostPathFor(error.path);
  // The host path is added when it differs from the path in the error, so the same name is not
  // printed twice.
  if (host != error.path) message += " (" + host + ")";
  // An error number of 0 means that the system reported no error and the data ended too early.
  if (error.errorNumber != 0) {
    message += std::string(": ") + std::strerror(error.errorNumber);
  } else {
    message += ": shorter than one record";
  }
  return message;
}

// Reads the BBS files as a bulletin run with the same options would, and
// writes their statistics.
int Json(const PublishCommand& command) {
  RunSettings settings;
  settings.sharing = platform::SharingInstalled();
  // The defaults go in before ParseCommandLine, which writes to the same settings, so that options
  // can replace them.
  settings.retryCount = settings.sharing ? 1000 : 1;
  const std::optional<std::string> ks = platform::GetEnvironment("KS");
  settings.mainDirectory = ks.has_value() ? std::string_view(*ks) : "";
  bulletin::BulletinJob job;
  try {
    ParseCommandLine(command.shortOptions, &settings, &job);
  } catch (const BadOption& bad) {
    // Rethrown as a usage error, so a bad value ends with exit code 2 and the usage lines, like a
    // bad letter found by the parse.
    throw UsageError{"bad option: " + std::string(bad.quoted.view())};
  }
  io::Opener opener;
  // Copied after the parse, so the opener works with the settings as the options left them.
  opener.retryCount = settings.retryCount;
  opener.sharing = settings.sharing;
  try {
    // Must come first: the configuration names the data directory from which the system record,
    // the users and the history are read.
    const bbsdata::BbsConfig config =
        bbsdata::ReadBbsConfig(opener, settings.mainDirectory.view());
    if (!settings.sharing && config.multinodeFlag != 0) {
      throw ModeFailure{
          "Kestrane is setup for multinode usage, yet SHARE is NOT "
          "installed."};
    }
    const bbsdata::SystemRecord system =
        bbsdata::ReadSystemRecord(opener, config.dataDirectory.view());
    // Taken once and shared by the user statistics and the document, so both speak of the same
    // moment even if midnight passes during the reads.
    const platform::LocalTime now = platform::Now();
    bbsdata::StatsTable stats;
    stats.user = bbsdata::GatherUserStats(
        opener, config.dataDirectory.view(),
        bbsdata::UserFilter{job.lowSecurityLevel, job.highSecurityLevel}, now);
    stats.history = bbsdata::GatherHistoryStats(
        opener, config.dataDirectory.view(),
        bbsdata::DayFilter(job.dateToIgnore.view()));
    // Written after all the reads, so a file error leaves no half document on standard output.
    WriteOut(StatsDocument(
        {settings, job, config, system, stats, now, command.places}));
  } catch (const io::FileError& error) {
    throw ModeFailure{FileErrorMessage(error)};
  }
  return 0;
}

int RunCommand(const PublishCommand& command) {
  switch (command.mode) {
    case Mode::kView:
      return View(command);
    case Mode::kAnsi:
      return Ansi(command);
    case Mode::kHtml:
      return Html(command);
    case Mode::kJson:
      return Json(command);
    case Mode::kNone:
      break;
  }
  // A fallback for kNone, which ParsePublishCommand has already refused with a message.
  return 2;
}

}  // namespace

std::optional<int> RunPublishMode(int argc, char** argv) {
  // Skips the program's name, so argc must be at least 1.
  std::vector<std::string> args(argv + 1, argv + argc);
  bool asked = false;
  for (const std::string& arg : args) {
    // Words after "--" are file names, so a file called "--view" does not choose a mode.
    if (arg == "--") break;
    if (IsOwnOption(arg)) asked = true;
  }
  // Returns before anything is parsed or written, so the caller can still handle the command line
  // in its own way.
  if (!asked) return std::nullopt;
  try {
    return RunCommand(ParsePublishCommand(args));
  } catch (const UsageError& error) {
    platform::WriteStandardError("ksrk: " + error.message + "\n" +
                                 std::string(kUsage));
    return 2;
  } catch (const ModeFailure& failure) {
    platform::WriteStandardError("ksrk: " + failure.message + "\n");
    return 1;
  } catch (const io::IoFailure& failure) {
    platform::WriteStandardError("ksrk: input/output error " +
                                 std::to_string(failure.errorNumber) + " (" +
                                 std::strerror(failure.errorNumber) + ")\n");
    return 1;
  } catch (const std::bad_alloc&) {
    platform::WriteStandardError("ksrk: out of memory\n");
    return 1;
  }
}

}  // namespace app
