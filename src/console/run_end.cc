#include "console/run_end.h"

#include <string>

#include "console/screen.h"
#include "platform/process_end.h"
#include "platform/terminal.h"

namespace console {

void EndRun(int exitCode) { throw RunEnded{exitCode}; }

void EndWithIoFailure(int error_number) {
  // A failure without a number still reports one, never a success.
  int reported = error_number > 0 ? error_number : platform::ExitCodeForIoFailure(0);
  throw RunEnded{platform::ExitCodeForIoFailure(error_number), reported};
}

void StartConsole() {
  platform::BeginTerminal();
  platform::InstallInterruptHandlers();
}

int FinishRun(const RunEnded& end) {
  int exit_code = end.exitCode;
  int report_error = end.ioErrorNumber;
  int screen_error = platform::FinishTerminal(g_screen);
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
      std::string ending = platform::LiveTerminal() ? "\r\n" : "\n";
      written = platform::WriteStandardOutput(line + ending) == 0;
    }
    if (!written) platform::WriteStandardError(line + "\n");
  }
  return exit_code;
}

}  // namespace console
