#pragma once

// The run's own failures, beside the file layer's (io/file_error.h): all
// of them are io::Failure, and so std::exception. Each mode lets them go;
// the top of the program catches them in one place and turns them, through
// the functions below, into the status line, the diagnostic on standard
// error and the exit code. A successful end is no failure: it returns.

#include <string>
#include <string_view>

#include "io/file_error.h"
#include "session/command.h"
#include "text/short_string.h"

namespace session {

// The exit codes of the ends the run decides, so that cron and scripts can
// tell a run that wrote its bulletins from one that did not.
inline constexpr int kExitDone = 0;  // "Done", the usage text, help, version
// A file that cannot be opened, read or written; the multinode message.
inline constexpr int kExitFileError = 1;
// A bad option or parameter; no template and/or bulletin file specified.
inline constexpr int kExitBadParameter = 2;
// The exit code of a run that an interrupt ended.
inline constexpr int kExitInterrupted = 255;

// A parameter the program does not take: a run shows
// "! "<quoted>" - bad option/parameter specified."
struct BadOption : io::Failure {
  BadOption(std::string_view quoted, std::string_view hint)
      : quoted(quoted), hint(hint) {}
  text::Text quoted;  // the parameter as the run held it, upper-cased
  std::string hint;   // why it is bad and what to write, for standard error
};

// A command line that a mode of Linux habits does not take (two modes
// together, an option of another mode, a missing file): "ksrk: MESSAGE"
// and then the usage lines of mode.
struct UsageError : io::Failure {
  UsageError(std::string message, Mode mode)
      : message(std::move(message)), mode(mode) {}
  std::string message;
  Mode mode;
};

// The run will not go on: the multinode message, or no template and/or
// bulletin file. The status line shows status.
struct Refusal : io::Failure {
  Refusal(std::string status, int exit_code)
      : status(std::move(status)), exitCode(exit_code) {}
  std::string status;
  int exitCode;
};

// A file of the Linux modes (a bulletin to show or export) cannot be read:
// "ksrk: PATH: CAUSE".
struct UnreadableFile : io::Failure {
  explicit UnreadableFile(std::string message) : message(std::move(message)) {}
  std::string message;
};

// Standard output, where a mode writes what it made, cannot be written.
// It is that mode's output file, so it ends the mode as a failed write of
// a bulletin ends a run: exit code 1 and a diagnostic.
struct OutputFailure : io::Failure {
  explicit OutputFailure(int error_number) : errorNumber(error_number) {}
  int errorNumber;
};

// The status line a failure shows in a run: the file error's message or
// the refusal's; empty for the others.
std::string StatusLine(const io::Failure& failure);

// The line on standard error, without its line end: "ksrk: ..." for a
// file error (with the host path and the cause), a bad option (with its
// hint), a usage error, a refusal (its status without the "! "), an
// unreadable file or a failed output; the unexpected input/output failure's
// report line for an IoFailure.
std::string Diagnostic(const io::Failure& failure);

// The exit code it ends with.
int ExitCode(const io::Failure& failure);

}  // namespace session
