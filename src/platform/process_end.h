#pragma once

// How the process ends when the run itself cannot end it in order: an
// interrupt from the operating system, or an input/output failure that no
// message of the program covers.

#include <string>

namespace platform {

// SIGINT, SIGTERM and SIGHUP end the process at once with exit code 255,
// after the terminal's colour, cursor and modes have been reset when
// reset_terminal is set (the console paints it live); one that the parent
// process set to be ignored (nohup, a script's background job) stays ignored.
// SIGPIPE is ignored, so that a standard output whose reader has gone is a
// failed write (EPIPE) like any other.
void InstallInterruptHandlers(bool reset_terminal);

// The exit code of an unexpected input/output failure: the error number,
// except 101 for a full disk, a quota or a file too large for the disk. A
// number that cannot be an exit code (0 or below, above 254) gives EIO, so
// that a failure never ends as a success or looks like an interrupt.
int ExitCodeForIoFailure(int error_number);

// The one-line report of an unexpected input/output failure, naming the
// error number and the system's text for it, without a line end.
std::string IoFailureReport(int error_number);

}  // namespace platform
