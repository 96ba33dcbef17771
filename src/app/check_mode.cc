/*
 * Checks templates and a list file for mistakes and reports them without starting a run. The
 * parameters are split first: a request for help or the absence of --check hands control back,
 * options go to ParseCommandLine, and the rest are templates. The settings that come out drive one
 * opener, which the template loop and the list file share. Both append to a single findings
 * vector, written to standard output in one go at the end, while files that cannot be read are
 * named on standard error as they are met.
 */
#include "app/check_mode.h"

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/list_check.h"
#include "app/settings.h"
#include "bulletin/job.h"
#include "check/finding.h"
#include "check/template_check.h"
#include "io/file_error.h"
#include "io/opener.h"
#include "platform/environment.h"
#include "platform/process_end.h"
#include "platform/sharing.h"
#include "platform/terminal.h"
#include "text/short_string.h"

namespace app {
namespace {

constexpr int kNothingFound = 0;
constexpr int kFound = 1;
constexpr int kUsageError = 2;

constexpr std::string_view kUsage =
    "usage: ksrk --check [-Mdir] [-@listfile] [template...]";

// Works on a copy, so the caller's parameter keeps its typed case and goes on to ParseCommandLine
// unchanged.
std::string UpperCased(std::string_view parameter) {
  text::Text upper(parameter);
  text::UpperCaseText(upper);
  return upper.str();
}

bool IsCheckOption(const std::string& parameter) {
  return UpperCased(parameter) == "--CHECK";
}

// A request for help wins over --check, as over every other parameter.
bool AsksForHelp(const std::string& parameter) {
  const std::string upper = UpperCased(parameter);
  return upper == "--HELP" || upper == "-?" || upper == "/?";
}

void Tell(const std::string& line) {
  platform::WriteStandardError("ksrk: " + line + "\n");
}

// With an error number the system's reason follows the path, as in "cannot open template T.TPL: No
// such file or directory"; with 0 there is no reason to give and the text ends at the path.
std::string FileProblem(const io::FileError& error) {
  const char* kind =
      error.kind == io::FileKind::kListFile ? "list file" : "template";
  const char* verb =
      error.operation == io::FileOperation::kOpening ? "open" : "read";
  std::string text = std::string("cannot ") + verb + " " + kind + " " +
                     check::Glyphs(error.path);
  if (error.errorNumber != 0) {
    text += ": ";
    text += std::strerror(error.errorNumber);
  }
  return text;
}

}  // namespace

bool RunCheckMode(int argc, char** argv, int* exit_code) {
  const std::vector<std::string> parameters = ParametersFrom(argc, argv);
  bool check = false;
  for (const std::string& parameter : parameters) {
    // Returns at once, even when --check came earlier, and leaves *exit_code untouched.
    if (AsksForHelp(parameter)) return false;
    check |= IsCheckOption(parameter);
  }
  if (!check) return false;

  // The settings as a run takes them: "KS", then the options.
  RunSettings settings;
  settings.sharing = platform::SharingInstalled();
  settings.retryCount = settings.sharing ? 1000 : 1;
  std::optional<std::string> ks = platform::GetEnvironment("KS");
  settings.mainDirectory = ks.has_value() ? std::string_view(*ks) : "";
  std::vector<std::string> options;
  std::vector<text::PathText> templates;
  // Templates are kept apart from the options, so the parser sees options only and the command
  // line can name more templates than the one a run takes.
  for (const std::string& parameter : parameters) {
    if (IsCheckOption(parameter)) continue;
    if (IsOption(parameter)) {
      options.push_back(parameter);
    } else {
      text::PathText path(parameter);
      text::UpperCaseText(path);
      templates.push_back(path);
    }
  }
  bulletin::BulletinJob job;
  try {
    ParseCommandLine(options, &settings, &job);
  } catch (const BadOption& bad) {
    // A second -@ finds both paths holding the placeholder, which a run
    // quotes; here the option itself is named.
    std::string quoted = bad.quoted.str();
    if (quoted == kPlaceholderText) {
      // Counts the -@ options to find the second: for -@a.lst -@b.lst the count reaches 2 at the
      // latter and the message quotes -@B.LST.
      int lists = 0;
      for (const std::string& option : options) {
        const std::string upper = UpperCased(option);
        if (upper.size() >= 2 && upper[1] == '@' && ++lists == 2) {
          quoted = upper;
        }
      }
    }
    Tell("bad option " + check::Quoted(quoted) + "\n" + std::string(kUsage));
    *exit_code = kUsageError;
    return true;
  }
  if (templates.empty() && settings.listFileName.empty()) {
    Tell("--check needs a template or a list file\n" + std::string(kUsage));
    *exit_code = kUsageError;
    return true;
  }

  io::Opener opener;
  opener.retryCount = settings.retryCount;
  opener.sharing = settings.sharing;
  std::vector<check::Finding> findings;
  // Set by a file that could not be read; the remaining files are still checked, but the exit code
  // is then kFound even without a finding.
  bool unreadable = false;
  for (text::PathText& path : templates) {
    ExpandTilde(settings.mainDirectory.view(), &path);
    // Each template of the command line is a run of its own, so it starts
    // without names.
    check::NameRecord names;
    io::FileError error;
    if (!CheckTemplateAt(opener, path.view(), &names, &findings, &error)) {
      Tell(FileProblem(error));
      unreadable = true;
    }
  }
  if (!settings.listFileName.empty()) {
    // A copy, because CheckListFile gets a pointer to the settings and the messages below need the
    // name as it was opened.
    const std::string list_name = settings.listFileName.str();
    try {
      io::OpenFile list = opener.Open(list_name, io::FileKind::kListFile);
      CheckListFile(&list, ShownPath(list_name), &settings, opener, &findings);
      io::CloseOrThrow(&list);
    } catch (const io::FileError& error) {
      Tell(FileProblem(error));
      unreadable = true;
    } catch (const io::IoFailure& failure) {
      // The failure brings only an error number, so the kind, operation and path are filled in
      // here.
      Tell(FileProblem(io::FileError{io::FileKind::kListFile,
                                     io::FileOperation::kReading, list_name,
                                     failure.errorNumber}));
      unreadable = true;
    }
  }

  // A template that a list names twice is checked twice; what it gives
  // twice is written once.
  std::string output;
  // Holds whole lines, so two findings at one place with different texts both stay; output keeps
  // the order of first appearance, not the set's.
  std::set<std::string> written;
  for (const check::Finding& finding : findings) {
    std::string line = check::FindingLine(finding);
    if (written.insert(line).second) output += line + "\n";
  }
  const int error_number = platform::WriteStandardOutput(output);
  if (error_number != 0) {
    Tell(platform::IoFailureReport(error_number));
    *exit_code = platform::ExitCodeForIoFailure(error_number);
    return true;
  }
  *exit_code = findings.empty() && !unreadable ? kNothingFound : kFound;
  return true;
}

}  // namespace app
