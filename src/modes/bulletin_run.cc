#include "modes/bulletin_run.h"

#include <functional>

#include "bulletin/template_processor.h"
#include "console/colours.h"
#include "console/panel.h"
#include "io/file_error.h"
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

// The lines of the list file, from the first.
void RunListLines(RunState& run, session::ListAhead& list) {
  list.Open();
  console::ShowListFile(run.console, run.settings.listFileName);
  const std::function<void()> main_directory_changed = [&run] {
    ChangeMainDirectory(run);
  };
  text::Text line;
  while (list.Next(&line)) {
    const session::ListLineResult result = session::ApplyListLine(
        line, &run.settings, &run.job, *run.env, main_directory_changed);
    if (!result.hasPair) continue;
    // Options come first, so a tilde expands with the line's own M.
    session::ResolveJobPaths(run.settings.mainDirectory, &run.job);
    console::ShowJobPanel(run.console, run.job);
    if (result.rerunUserPass) session::RunUserPass(run);
    if (result.rerunHistoryPass) session::RunHistoryPass(run);
    MakeBulletin(run);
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
