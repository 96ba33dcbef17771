#include "modes/bulletin_run.h"

#include <functional>

#include "bulletin/template_processor.h"
#include "console/colours.h"
#include "console/panel.h"
#include "io/file_error.h"
#include "io/text_file.h"
#include "session/failure.h"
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

}  // namespace

void RunListFile(RunState& run) {
  io::OpenFile file =
      run.Opener().Open(run.settings.listFileName, io::FileKind::kListFile);
  console::ShowListFile(run.console, run.settings.listFileName);
  const std::function<void()> main_directory_changed = [&run] {
    ChangeMainDirectory(run);
  };
  while (!io::AtTextEnd(&file.file)) {
    text::Text line;
    int error_number = 0;
    if (!io::ReadTextLine(&file.file, &line, &error_number)) {
      file.Fail(io::FileOperation::kReading, error_number);
    }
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
  io::CloseOrThrow(&file);
}

void MakeBulletins(RunState& run) {
  // The BBS files are read before the pair is looked at, so a run without a
  // pair still reads them all before it reports that.
  session::ReadBoard(run);
  if (!run.settings.listFileName.empty()) {
    RunListFile(run);
    return;
  }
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
