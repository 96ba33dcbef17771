#pragma once

// How the process ends when the run itself cannot end it in order: an
// interrupt from the operating system, or an input/output failure that no
// message of the program covers.

#include <string>
#include <string_view>

namespace platform {

// SIGINT, SIGTERM and SIGHUP ask the run to end: the first one is only
// noted, and the run ends at its next step (TakeInterrupt) in order, with
// "Interrupted" on its screen and exit code 255. A second one, or a run
// that has not ended within a second of the first, ends the process at once
// with 255, after the file registered with RemoveOnInterrupt has been
// removed and the terminal's colour, cursor and modes have been reset when
// reset_terminal is set (the console paints it live). A signal that the
// parent process set to be ignored (nohup, a script's background job) stays
// ignored. SIGPIPE is ignored, so that a standard output whose reader has
// gone is a failed write (EPIPE) like any other; SIGXFSZ too, so that a
// bulletin beyond the file size limit is a failed write (EFBIG) and not an
// end without clean-up.
void InstallInterruptHandlers(bool reset_terminal);

// True once, at the first call after an interrupt came: the caller then
// ends the run. False before any interrupt and at every later call.
bool TakeInterrupt();

// Thrown at the first step of the run after an interrupt came: the run
// ends there, in order, with "Interrupted" on its screen.
struct Interrupted {};

// Throws Interrupted when TakeInterrupt says so.
inline void ThrowIfInterrupted() {
  if (TakeInterrupt()) throw Interrupted{};
}

// The one file that an interrupt that ends the process at once removes: the
// new bulletin that is being written under its temporary name. Registering
// a path replaces the one registered before; returns false (nothing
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
