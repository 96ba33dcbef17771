#include "modes/check_mode.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "check/board.h"
#include "check/finding.h"
#include "check/list_check.h"
#include "check/template_check.h"
#include "io/file_error.h"
#include "io/opener.h"
#include "modes/output.h"
#include "platform/terminal.h"
#include "session/failure.h"
#include "session/option_values.h"
#include "session/settings.h"
#include "text/short_string.h"

namespace modes {
namespace {

// A file that cannot be read does not stop the check: it is named as a run
// names it, and the others are still checked.
void Tell(const io::Failure& failure) {
  platform::WriteStandardError(session::Diagnostic(failure) + "\n");
}

// A template that a list names twice is checked twice; what it gives twice
// is written once, and counted once.
std::string FindingLines(const std::vector<check::Finding>& findings,
                         check::FindingCounts* counts) {
  std::string output;
  std::set<std::string> written;
  for (const check::Finding& finding : findings) {
    std::string line = check::FindingLine(finding);
    if (!written.insert(line).second) continue;
    output += line + "\n";
    switch (finding.severity) {
      case check::Severity::kError:
        ++counts->errors;
        break;
      case check::Severity::kWarning:
        ++counts->warnings;
        break;
      case check::Severity::kNote:
        ++counts->notes;
        break;
    }
  }
  return output;
}

// 1 when there is an error or a warning, or a note under --strict.
int ExitCodeOf(const check::FindingCounts& counts, bool strict) {
  const bool counted =
      counts.errors > 0 || counts.warnings > 0 || (strict && counts.notes > 0);
  return counted ? 1 : 0;
}

}  // namespace

int RunCheck(const session::Command& command, session::Env& env) {
  session::StartingPoint start = session::StartUp(command, env);
  session::RunSettings& settings = start.settings;
  io::Opener opener;
  opener.retryCount = settings.retryCount;
  opener.sharing = settings.sharing;
  opener.files = &env;
  std::vector<check::Finding> findings;
  bool unreadable = false;
  // The board of the command line's main directory and filters, which the
  // widths of its templates are judged by; none when it cannot be read.
  std::unique_ptr<check::Board> board;
  if (!command.files.empty()) {
    board = check::ReadBoard(opener, settings.mainDirectory.view(), start.job,
                             env.Now());
  }
  for (const std::string& name : command.files) {
    text::PathText path(name);
    session::ExpandTilde(settings.mainDirectory.view(), &path);
    // Each template of the command line is a run of its own, so it starts
    // without names.
    check::NameRecord names;
    io::FileError error;
    if (!check::CheckTemplateAt(opener, path.view(), &names, &findings, &error,
                                board.get())) {
      Tell(error);
      unreadable = true;
    }
  }
  if (!settings.listFileName.empty()) {
    const std::string list_name = settings.listFileName.str();
    try {
      io::OpenFile list = opener.Open(list_name, io::FileKind::kListFile);
      check::CheckListFile(&list, check::ShownPath(list_name), &settings,
                           opener, env, &findings);
      io::CloseOrThrow(&list);
    } catch (const io::FileError& error) {
      Tell(error);
      unreadable = true;
    } catch (const io::IoFailure& failure) {
      Tell(io::FileError(io::FileKind::kListFile, io::FileOperation::kReading,
                         list_name, failure.errorNumber));
      unreadable = true;
    }
  }
  check::FindingCounts counts;
  WriteOut(FindingLines(findings, &counts));
  if (!findings.empty()) {
    platform::WriteStandardError(check::CountsLine(counts) + "\n");
  }
  return unreadable ? 1 : ExitCodeOf(counts, command.strict);
}

}  // namespace modes
