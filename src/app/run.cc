#include "app/run.h"

#include <cerrno>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/check_mode.h"
#include "app/command_line.h"
#include "app/list_file.h"
#include "app/modes.h"
#include "app/publish_mode.h"
#include "app/run_end.h"
#include "app/usage.h"
#include "bbsdata/config_files.h"
#include "bbsdata/history_stats.h"
#include "bbsdata/user_stats.h"
#include "bulletin/template_processor.h"
#include "console/colours.h"
#include "console/diagnostics.h"
#include "console/messages.h"
#include "console/panel.h"
#include "io/file_error.h"
#include "io/text_file.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/process_end.h"
#include "platform/sharing.h"
#include "platform/terminal.h"

namespace app {
namespace {

using console::kErrorColour;
using console::kProgressColour;

// The run stops here, with the cursor below the panel.
[[noreturn]] void StopProgram(RunState& run, int exit_code) {
  console::PlaceCursorBelowPanel(run.console);
  EndRun(exit_code);
}

void ShowStatus(RunState& run, std::string_view message,
                console::Colour colour) {
  console::ShowStatus(run.console, message, colour);
}

// The job's bulletin from its template, with the statistics as they are.
void MakeBulletin(RunState& run) {
  ShowStatus(run, "Processing template/bulletin file", kProgressColour);
  bulletin::ProcessTemplate(run.Opener(), run.job, run.stats, run.system,
                            &run.names, &platform::Now);
}

// A list line's option M: the new main directory is shown and its records
// read at once, before the line's later options.
void ChangeMainDirectory(RunState& run) {
  console::ShowMainDirectory(run.console, run.settings.mainDirectory);
  ReadBbsRecords(run);
}

}  // namespace

void ReadBbsRecords(RunState& run) {
  const io::Opener opener = run.Opener();
  ShowStatus(run, "Reading Kestrane configuration file (CONFIG.KS)",
             kProgressColour);
  run.config = bbsdata::ReadBbsConfig(opener, run.settings.mainDirectory);
  if (!run.settings.sharing && run.config.multinodeFlag != 0) {
    ShowStatus(
        run,
        "! Kestrane is setup for multinode usage, yet SHARE is NOT installed.",
        kErrorColour);
    StopProgram(run, kExitFileError);
  }
  ShowStatus(run, "Reading Kestrane system file (SYSTEM.DAT)", kProgressColour);
  run.system = bbsdata::ReadSystemRecord(opener, run.config.dataDirectory);
}

void RunUserPass(RunState& run) {
  ShowStatus(run, "Reading Kestrane user file (USERS.DAT)", kProgressColour);
  // Every user of one pass is aged on the day the pass starts.
  const platform::LocalTime today = platform::Now();
  const bbsdata::UserFilter filter{run.job.lowSecurityLevel,
                                   run.job.highSecurityLevel};
  run.stats.user = bbsdata::GatherUserStats(
      run.Opener(), run.config.dataDirectory, filter, today);
}

void RunHistoryPass(RunState& run) {
  ShowStatus(run, "Reading Kestrane history file (HISTORY.DAT)",
             kProgressColour);
  run.stats.history =
      bbsdata::GatherHistoryStats(run.Opener(), run.config.dataDirectory,
                                  bbsdata::DayFilter(run.job.dateToIgnore));
}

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
    ListLineResult result =
        ApplyListLine(line, &run.settings, &run.job, main_directory_changed);
    if (!result.hasPair) continue;
    // Options come first, so a tilde expands with the line's own M.
    ResolveJobPaths(run.settings.mainDirectory, &run.job);
    console::ShowJobPanel(run.console, run.job);
    if (result.rerunUserPass) RunUserPass(run);
    if (result.rerunHistoryPass) RunHistoryPass(run);
    MakeBulletin(run);
  }
  io::CloseOrThrow(&file);
}

void RunBulletins(RunState& run) {
  // The BBS files are read before the pair is looked at, so a run without a
  // pair still reads them all before it reports that.
  ReadBbsRecords(run);
  RunUserPass(run);
  RunHistoryPass(run);
  if (!run.settings.listFileName.empty()) {
    RunListFile(run);
    return;
  }
  if (!ResolveJobPaths(run.settings.mainDirectory, &run.job)) {
    ShowStatus(run, "! No template and/or bulletin file specified.",
               kErrorColour);
    StopProgram(run, kExitBadParameter);
  }
  console::ShowJobPanel(run.console, run.job);
  MakeBulletin(run);
}

void Run(RunState& run, int argc, char** argv) {
  std::vector<std::string> parameters = ParametersFrom(argc, argv);
  // Help and the version draw no screen at all, whatever else was given.
  if (RunAskedMode(run.console, parameters)) EndRun(kExitDone);
  run.settings.sharing = platform::SharingInstalled();
  run.settings.retryCount = run.settings.sharing ? 1000 : 1;
  console::DrawTitle(run.console);
  if (parameters.empty()) {
    // The usage screen reads nothing, not even "KS".
    WriteUsage(run.console, run.settings.sharing);
    EndRun(kExitDone);
  }
  // The value of "KS" is used as it stands, in its own case.
  std::optional<std::string> ks = platform::GetEnvironment("KS");
  run.settings.mainDirectory = ks.has_value() ? std::string_view(*ks) : "";
  ParseCommandLine(parameters, &run.settings, &run.job);
  console::DrawStatusPanel(run.console, run.settings.mainDirectory);
  RunBulletins(run);
  ShowStatus(run, "Done", kProgressColour);
  StopProgram(run, kExitDone);
}

namespace {

// An interrupt ends the run with its word on the status line; a screen that
// cannot show it does not change how the run ended.
RunOutcome InterruptedOutcome(RunState& run) {
  try {
    console::ShowInterrupted(run.console);
  } catch (const io::IoFailure&) {
  }
  return RunOutcome{kExitInterrupted, 0, true};
}

// Runs and turns every way the run can end into its outcome. A message
// that ends the run may itself fail to show: that failure is then the
// outcome.
RunOutcome RunToItsEnd(RunState& run, int argc, char** argv) {
  try {
    try {
      Run(run, argc, argv);
    } catch (const io::FileError& error) {
      console::ShowFileError(run.console, error);
      RunOutcome outcome{kExitFileError, 0};
      outcome.diagnostic = console::FileErrorDiagnostic(error);
      return outcome;
    } catch (const BadOption& bad) {
      console::ShowBadOption(run.console, bad.quoted.view());
      RunOutcome outcome{kExitBadParameter, 0};
      outcome.diagnostic =
          console::BadOptionDiagnostic(bad.quoted.view(), bad.hint);
      return outcome;
    }
  } catch (const console::Interrupted&) {
    return InterruptedOutcome(run);
  } catch (const RunEnded& end) {
    return RunOutcome{end.exitCode, 0};
  } catch (const io::IoFailure& failure) {
    return IoFailureOutcome(failure.errorNumber);
  } catch (const std::bad_alloc&) {
    return IoFailureOutcome(ENOMEM);
  } catch (...) {
    // No other failure is expected; should one happen all the same, the
    // terminal is still given back and the run does not end as a success.
    return IoFailureOutcome(0);
  }
}

}  // namespace

int RunProgram(RunState& run, int argc, char** argv) {
  // The checks, the previews and the publishing modes have no panel: they
  // end before the console starts. Help and the version win over them, as
  // over every other parameter.
  if (ModeAskedFor(ParametersFrom(argc, argv)) == Mode::kRun) {
    int check_exit_code = 0;
    if (RunCheckMode(argc, argv, &check_exit_code)) return check_exit_code;
    if (std::optional<int> exit_code = RunPublishMode(argc, argv)) {
      return *exit_code;
    }
  }
  run.console.painter.Begin();
  // SIGINT, SIGTERM and SIGHUP end the run at its next step with exit code
  // 255. (The break key needs no switch of its own here: Ctrl-C reaches the
  // program only as SIGINT.)
  platform::InstallInterruptHandlers(run.console.painter.live());
  RunOutcome outcome = RunToItsEnd(run, argc, argv);
  return FinishRun(run.console, outcome);
}

int Main(int argc, char** argv) {
  // The state is kept off the stack: its screens and tables are large.
  auto run = std::make_unique<RunState>();
  return RunProgram(*run, argc, argv);
}

}  // namespace app
