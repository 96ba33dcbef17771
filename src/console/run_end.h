#pragma once

// How a run ends. Every end of the run, orderly or not, throws RunEnded from
// where it is met; only the program's entry catches it, so the screen is
// flushed and files are closed on the way out, and tests can catch the end
// and check the exit code.

namespace console {

struct RunEnded {
  int exitCode = 0;
  // Set by EndWithIoFailure: the error number that the report line names;
  // 0 for every other end.
  int ioErrorNumber = 0;
};

// Ends the run with exitCode; nothing after it runs.
[[noreturn]] void EndRun(int exitCode);

// An input/output failure that no message covers (closing a file, an
// end-of-file test, a console write): a one-line report naming the error
// number goes to standard output after the screen, and the exit code is the
// error number, or 101 for a full disk or quota.
[[noreturn]] void EndWithIoFailure(int error_number);

// Start-up of the console: decides between live painting and the plain-text
// screen and installs the handlers that end the run with exit code 255 on
// SIGINT, SIGTERM or SIGHUP. (The break key needs no switch of its own here:
// Ctrl-C reaches the program only as SIGINT.) Never ends the run.
void StartConsole();

// The last step of every run, called by the program's entry with the end it
// caught: the terminal's cursor and colour are set right (or the plain-text
// screen is written), a pending failure report follows, and the exit code to
// return is given back.
int FinishRun(const RunEnded& end);

}  // namespace console
