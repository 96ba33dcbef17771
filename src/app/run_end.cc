#include "app/run_end.h"

#include <string>

#include "platform/process_end.h"
#include "platform/terminal.h"

namespace app {

RunOutcome IoFailureOutcome(int error_number) {
  int reported =
      error_number > 0 ? error_number : platform::ExitCodeForIoFailure(0);
  return RunOutcome{platform::ExitCodeForIoFailure(error_number), reported};
}

int FinishRun(console::Console& console, const RunOutcome& outcome) {
  int exit_code = outcome.exitCode;
  int report_error = outcome.ioErrorNumber;
  int screen_error = console.painter.Finish(console.screen);
  for (const std::string& warning : outcome.warnings) {
    platform::WriteStandardError(warning + "\n");
  }
  if (!outcome.diagnostic.empty()) {
    // Below the screen: the terminal's cursor stands below the panel.
    platform::WriteStandardError(outcome.diagnostic + "\n");
  }
  if (outcome.interrupted) return exit_code;
  if (report_error == 0 && screen_error != 0) {
    // The console itself failed: an unexpected failure of its own.
    report_error = screen_error;
    exit_code = platform::ExitCodeForIoFailure(screen_error);
  }
  if (report_error != 0) {
    // After the plain-text screen, or at the terminal's cursor, which
    // stands where the model's does. When standard output is what failed,
    // the report goes to standard error instead of being lost.
    std::string line = platform::IoFailureReport(report_error);
    bool written = false;
    if (screen_error == 0) {
      std::string ending = console.painter.live() ? "\r\n" : "\n";
      written = platform::WriteStandardOutput(line + ending) == 0;
    }
    if (!written) platform::WriteStandardError(line + "\n");
  }
  return exit_code;
}

}  // namespace app
