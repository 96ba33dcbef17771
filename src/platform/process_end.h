#pragma once

// How the process ends when the run itself cannot end it in order: an
// interrupt from the operating system, or an input/output failure that no
// message of the program covers.

#include <string>
#include <string_view>

namespace platform {

// SIGINT, SIGTERM and SIGHUP end the process at once with exit code 255,
// after the terminal's colour, cursor and modes have been reset when
// reset_terminal is set (the console paints it live); one that the parent
// process set to be ignored (nohup, a script's background job) stays ignored.
// SIGPIPE is ignored, so that a standard output whose reader has gone is a
// failed write (EPIPE) like any other; SIGXFSZ too, so that a bulletin
// beyond the file size limit is a failed write (EFBIG) and not an end
// without clean-up.
void InstallInterruptHandlers(bool reset_terminal);

// The one file that an interrupt removes before the process ends: the new
// bulletin that is being written under its temporary name. Registering a
// path replaces the one registered before; returns false (nothing
// registered) for a path longer than the handler's buffer can hold. Call it
// with interrupts blocked between the file's creation and this call, or an
// interrupt in between leaves the file behind.
bool RemoveOnInterrupt(std::string_view host_path);
// The interrupt removes nothing any more, when host_path is the path
// registered; another registered path stays.
void KeepOnInterrupt(std::string_view host_path);

// The exit code of an unexpected input/output failure: the error number,
// except 101 for a full disk, a quota or a file too large for the disk. A
// number that cannot be an exit code (0 or below, above 254) gives EIO, so
// that a failure never ends as a success or looks like an interrupt.
int ExitCodeForIoFailure(int error_number);

// The one-line report of an unexpected input/output failure, naming the
// error number and the system's text for it, without a line end.
std::string IoFailureReport(int error_number);

}  // namespace platform
