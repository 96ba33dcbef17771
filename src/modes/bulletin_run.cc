#include "modes/bulletin_run.h"

#include <functional>
#include <string>

#include "bulletin/template_processor.h"
#include "console/colours.h"
#include "console/messages.h"
#include "console/panel.h"
#include "io/file_error.h"
#include "platform/dos_path.h"
#include "session/failure.h"
#include "session/list_ahead.h"
#include "session/list_file.h"
#include "session/option_values.h"
#include "session/settings.h"

namespace modes {
namespace {

using console::kProgressColour;
using session::RunState;

// The job's bulletin from its template, with the statistics as they are.
void MakeBulletin(RunState& run) {
  console::ShowStatus(run.console, "Processing template/bulletin file",
                      kProgressColour);
  session::Env& env = *run.env;
  bulletin::ProcessTemplate(run.Opener(), run.job, run.stats, run.system,
                            &run.names, [&env] { return env.Now(); });
}

// A list line's option M: the new main directory is shown and its records
// read at once, before the line's later options.
void ChangeMainDirectory(RunState& run) {
  console::ShowMainDirectory(run.console, run.settings.mainDirectory);
  session::ReadBbsRecords(run);
}

// The list file of run while it is read, for the passes to gather the jobs
// of the lines ahead.
class ListInRun {
 public:
  explicit ListInRun(RunState& run)
      : run_(run), list_(run.Opener(), run.settings, run.listLinesAhead) {
    run.listAhead = &list_;
  }
  ~ListInRun() { run_.listAhead = nullptr; }
  ListInRun(const ListInRun&) = delete;
  ListInRun& operator=(const ListInRun&) = delete;
  session::ListAhead& list() { return list_; }

 private:
  RunState& run_;
  session::ListAhead list_;
};

// One line of the list file: its options, then its bulletin.
void RunListLine(RunState& run, const text::Text& line) {
  const std::function<void()> main_directory_changed = [&run] {
    ChangeMainDirectory(run);
  };
  const session::ListLineResult result = session::ApplyListLine(
      line, &run.settings, &run.job, *run.env, main_directory_changed);
  if (!result.hasPair) return;
  // Options come first, so a tilde expands with the line's own M.
  session::ResolveJobPaths(run.settings.mainDirectory, &run.job);
  console::ShowJobPanel(run.console, run.job);
  if (result.rerunUserPass) session::RunUserPass(run);
  if (result.rerunHistoryPass) session::RunHistoryPass(run);
  MakeBulletin(run);
}

// What a list line may change, as it was before the line: a line that
// fails under --keep-going leaves the run so (a failed M changes nothing).
struct BeforeLine {
  session::RunSettings settings;
  bulletin::BulletinJob job;
  bbsdata::BbsConfig config;
  bbsdata::SystemRecord system;
  bbsdata::StatsTable stats;
  bulletin::NameTables names;
};

BeforeLine Keep(const RunState& run) {
  return {run.settings, run.job, run.config, run.system, run.stats, run.names};
}

void PutBack(const BeforeLine& before, RunState& run) {
  // The panel shows the main directory of the run again.
  if (run.settings.mainDirectory.view() !=
      before.settings.mainDirectory.view()) {
    console::ShowMainDirectory(run.console, before.settings.mainDirectory);
  }
  run.settings = before.settings;
  run.job = before.job;
  run.config = before.config;
  run.system = before.system;
  run.stats = before.stats;
  run.names = before.names;
  // What the failed line's passes gathered may be of another directory's
  // files: the later lines read for themselves.
  run.gathered = session::GatheredStats();
}

// A line that failed under --keep-going: its message on the status line,
// as the run would end with it, and "LISTFILE:LINE: message" for the end.
void NoteFailedLine(RunState& run, const io::Failure& failure,
                    const std::string& list_host_path, int line_number) {
  const std::string message = session::StatusLine(failure);
  if (const auto* file = dynamic_cast<const io::FileError*>(&failure)) {
    console::ShowFileError(run.console, *file);
  } else {
    console::ShowStatus(run.console, message, console::kErrorColour);
  }
  run.failedLines.push_back(list_host_path + ":" + std::to_string(line_number) +
                            ": " + message);
}

// The lines of the list file, from the first.
void RunListLines(RunState& run, session::ListAhead& list) {
  list.Open();
  console::ShowListFile(run.console, run.settings.listFileName);
  const std::string list_host_path =
      platform::HostPathFor(run.settings.listFileName.view());
  int line_number = 0;
  text::Text line;
  while (list.Next(&line)) {
    ++line_number;
    if (!run.settings.keepGoing) {
      RunListLine(run, line);
      continue;
    }
    const BeforeLine before = Keep(run);
    try {
      RunListLine(run, line);
    } catch (const io::IoFailure&) {
      throw;  // no message covers it: the run ends
    } catch (const io::Failure& failure) {
      NoteFailedLine(run, failure, list_host_path, line_number);
      PutBack(before, run);
    }
  }
  list.Close();
}

}  // namespace

void RunListFile(RunState& run) {
  ListInRun list(run);
  RunListLines(run, list.list());
}

void MakeBulletins(RunState& run) {
  if (!run.settings.listFileName.empty()) {
    // The list file is opened before the first passes, so that they can
    // gather the jobs of its lines; a failure to open it still ends the
    // run only after them.
    session::ReadBbsRecords(run);
    ListInRun list(run);
    session::RunUserPass(run);
    session::RunHistoryPass(run);
    RunListLines(run, list.list());
    return;
  }
  // The BBS files are read before the pair is looked at, so a run without a
  // pair still reads them all before it reports that.
  session::ReadBoard(run);
  if (!session::ResolveJobPaths(run.settings.mainDirectory, &run.job)) {
    throw session::Refusal("! No template and/or bulletin file specified.",
                           session::kExitBadParameter);
  }
  console::ShowJobPanel(run.console, run.job);
  MakeBulletin(run);
}

int RunBulletins(const session::Command& command, RunState& run) {
  session::StartingPoint start = session::StartUp(command, *run.env);
  run.settings = start.settings;
  run.job = start.job;
  console::DrawStatusPanel(run.console, run.settings.mainDirectory);
  MakeBulletins(run);
  console::ShowStatus(run.console, "Done", kProgressColour);
  console::PlaceCursorBelowPanel(run.console);
  return session::kExitDone;
}

}  // namespace modes
