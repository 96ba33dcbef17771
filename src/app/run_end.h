#pragma once

// How a run with the panel ends: every end becomes one outcome, and
// FinishRun flushes the screen, gives the terminal back and returns the
// exit code, in one place.

#include <string>
#include <vector>

#include "console/console.h"
#include "session/failure.h"

namespace app {

using session::kExitBadParameter;
using session::kExitDone;
using session::kExitFileError;
using session::kExitInterrupted;

// How the run ended, for FinishRun.
struct RunOutcome {
  int exitCode = 0;
  // The error number of an unexpected input/output failure, which a report
  // line names; 0 for every other end.
  int ioErrorNumber = 0;
  // An interrupt ended the run: its exit code stays 255 whatever the
  // screen's last write does.
  bool interrupted = false;
  // The line for standard error after the screen (a file error's or a bad
  // option's diagnostic, without its line end); empty for none.
  std::string diagnostic = std::string();
  // Lines for standard error after the screen that did not end the run (a
  // snapshot skipped, a store that cannot be written).
  std::vector<std::string> warnings = {};
};

// The outcome of an unexpected input/output failure: the exit code is the
// error number, or 101 for a full disk or quota; a failure without a number
// still reports one.
RunOutcome IoFailureOutcome(int error_number);

// The last step of every run: the terminal's cursor and colour are set
// right (or the plain-text screen is written), a pending failure report
// follows, then the diagnostic on standard error, and the exit code to
// return is given back.
int FinishRun(console::Console& console, const RunOutcome& outcome);

}  // namespace app
