#include "app/run.h"

#include <cerrno>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/options.h"
#include "app/run_end.h"
#include "app/usage.h"
#include "console/colours.h"
#include "console/messages.h"
#include "console/panel.h"
#include "io/file_error.h"
#include "io/opener.h"
#include "modes/bulletin_run.h"
#include "modes/check_mode.h"
#include "modes/json_mode.h"
#include "modes/output.h"
#include "modes/publish_modes.h"
#include "modes/report_mode.h"
#include "modes/snapshot_mode.h"
#include "platform/process_end.h"
#include "platform/terminal.h"
#include "session/failure.h"

namespace app {
namespace {

using session::Mode;

// ---- The modes of Linux habits: no panel, messages on standard error.

// A failure of such a mode: its diagnostic, and for a command line the
// mode does not take, the mode's usage lines.
int PlainFailure(const io::Failure& failure, Mode mode) {
  std::string text = session::Diagnostic(failure) + "\n";
  if (const auto* usage = dynamic_cast<const session::UsageError*>(&failure)) {
    text += ModeUsage(usage->mode);
  } else if (dynamic_cast<const session::BadOption*>(&failure) != nullptr) {
    text += ModeUsage(mode);
  }
  platform::WriteStandardError(text);
  return session::ExitCode(failure);
}

int RunMode(const session::Command& command, session::Env& env) {
  switch (command.mode) {
    case Mode::kView:
      return modes::RunView(command, env);
    case Mode::kAnsi:
      return modes::RunAnsi(command, env);
    case Mode::kHtml:
      return modes::RunHtml(command, env);
    case Mode::kJson:
      return modes::RunJson(command, env);
    case Mode::kReport:
      return modes::RunReport(command, env);
    case Mode::kCheck:
      return modes::RunCheck(command, env);
    case Mode::kSnapshot:
      return modes::RunSnapshot(command, env);
    case Mode::kHelp:
      modes::WriteOut(HelpText());
      return session::kExitDone;
    case Mode::kVersion:
      modes::WriteOut(VersionText());
      return session::kExitDone;
    case Mode::kRun:
    case Mode::kUsage:
      break;
  }
  return session::kExitBadParameter;
}

int RunPlain(const std::vector<std::string>& parameters, Mode mode,
             session::Env& env) {
  try {
    return RunMode(ParseCommand(parameters), env);
  } catch (const platform::Interrupted&) {
    return session::kExitInterrupted;
  } catch (const io::Failure& failure) {
    return PlainFailure(failure, mode);
  } catch (const std::bad_alloc&) {
    return PlainFailure(io::IoFailure(ENOMEM), mode);
  } catch (...) {
    // No other failure is expected; should one happen all the same, the
    // mode does not end as a success.
    return PlainFailure(io::IoFailure(0), mode);
  }
}

// ---- The run, with the title and the panel.

// A failure the run shows: a bad option at the cursor, a file error or a
// refusal on the status line with the cursor below the panel; then the
// diagnostic on standard error (a refusal's status line says it all).
RunOutcome ShownFailure(session::RunState& run, const io::Failure& failure) {
  RunOutcome outcome{session::ExitCode(failure), 0};
  if (const auto* bad = dynamic_cast<const session::BadOption*>(&failure)) {
    console::ShowBadOption(run.console, bad->quoted.view());
  } else if (const auto* file = dynamic_cast<const io::FileError*>(&failure)) {
    console::ShowFileError(run.console, *file);
  } else if (dynamic_cast<const session::Refusal*>(&failure) != nullptr) {
    console::ShowStatus(run.console, session::StatusLine(failure),
                        console::kErrorColour);
    console::PlaceCursorBelowPanel(run.console);
    return outcome;
  }
  outcome.diagnostic = session::Diagnostic(failure);
  return outcome;
}

// An interrupt ends the run with its word on the status line; a screen that
// cannot show it does not change how the run ended.
RunOutcome InterruptedOutcome(session::RunState& run) {
  try {
    console::ShowInterrupted(run.console);
  } catch (const io::IoFailure&) {
  }
  return RunOutcome{kExitInterrupted, 0, true};
}

// The title, then the usage screen or the run.
int RunUnderTheTitle(session::RunState& run,
                     const std::vector<std::string>& parameters, Mode mode) {
  console::DrawTitle(run.console);
  if (mode == Mode::kUsage) {
    // The usage screen reads nothing, not even "KS".
    WriteUsage(run.console, run.env->SharingInstalled());
    return kExitDone;
  }
  return modes::RunBulletins(ParseCommand(parameters), run);
}

// Runs and turns every way the run can end into its outcome. A message
// that ends the run may itself fail to show: that failure is then the
// outcome.
RunOutcome RunToItsEnd(session::RunState& run,
                       const std::vector<std::string>& parameters, Mode mode) {
  try {
    try {
      return RunOutcome{RunUnderTheTitle(run, parameters, mode), 0};
    } catch (const io::IoFailure&) {
      throw;
    } catch (const io::Failure& failure) {
      return ShownFailure(run, failure);
    }
  } catch (const io::InterruptedWhileWaiting& waiting) {
    // The status line is "Interrupted"; what the run waited for is said
    // below it, so that the sysop knows which lock held it up.
    RunOutcome outcome = InterruptedOutcome(run);
    const std::string wait =
        console::LockWaitText(waiting.kind, waiting.path).str();
    outcome.diagnostic = "ksrk: interrupted while w" + wait.substr(1);
    return outcome;
  } catch (const platform::Interrupted&) {
    return InterruptedOutcome(run);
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

// The list lines that --keep-going went on past, one a line on standard
// error before the diagnostic of the end; a run that would have ended
// "Done" ends with the exit code of a file error.
void AddFailedLines(const session::RunState& run, RunOutcome* outcome) {
  if (run.failedLines.empty()) return;
  std::string lines;
  for (const std::string& failed : run.failedLines) {
    if (!lines.empty()) lines += '\n';
    lines += failed;
  }
  if (!outcome->diagnostic.empty()) lines += "\n" + outcome->diagnostic;
  outcome->diagnostic = lines;
  if (outcome->exitCode == kExitDone) outcome->exitCode = kExitFileError;
}

}  // namespace

int RunProgram(session::RunState& run,
               const std::vector<std::string>& parameters) {
  Mode mode = Mode::kRun;
  try {
    mode = ModeAskedFor(parameters);
  } catch (const session::UsageError& conflict) {
    return PlainFailure(conflict, conflict.mode);
  }
  // Help, the version, the checks, the previews and the publishing modes
  // have no panel: the console never starts.
  const bool panel =
      (mode == Mode::kRun || mode == Mode::kUsage) && ShowsPanel(parameters);
  if (!panel) return RunPlain(parameters, mode, *run.env);
  run.console.painter.Begin();
  // SIGINT, SIGTERM and SIGHUP end the run at its next step with exit code
  // 255. (The break key needs no switch of its own here: Ctrl-C reaches the
  // program only as SIGINT.)
  platform::InstallInterruptHandlers(run.console.painter.live());
  RunOutcome outcome = RunToItsEnd(run, parameters, mode);
  AddFailedLines(run, &outcome);
  outcome.warnings = run.periods.warnings;
  return FinishRun(run.console, outcome);
}

int Main(const std::vector<std::string>& parameters) {
  // The state is kept off the stack: its screens and tables are large.
  auto run = std::make_unique<session::RunState>();
  return RunProgram(*run, parameters);
}

}  // namespace app
