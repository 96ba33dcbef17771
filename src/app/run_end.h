#pragma once

// How a run ends. The run's own ends ("Done", the usage screen, the
// multinode message, a missing pair) throw RunEnded from where they are
// met; file errors and unexpected failures throw the file layer's values.
// Only Main catches them, in one place, so that the screen is flushed, the
// terminal given back and the exit code chosen there.

#include <string>

#include "console/console.h"

namespace app {

// The exit codes of the ends the run decides, so that cron and scripts can
// tell a run that wrote its bulletins from one that did not.
inline constexpr int kExitDone = 0;  // "Done", the usage text, help, version
// A file that cannot be opened, read or written; the multinode message.
inline constexpr int kExitFileError = 1;
// A bad option or parameter; no template and/or bulletin file specified.
inline constexpr int kExitBadParameter = 2;

struct RunEnded {
  int exitCode = 0;
};

// Ends the run with exitCode; nothing after it runs.
[[noreturn]] void EndRun(int exitCode);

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
};

// The exit code of a run that an interrupt ended.
inline constexpr int kExitInterrupted = 255;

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
