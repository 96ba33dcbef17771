#include "platform/process_end.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/terminal.h"

namespace platform {

namespace {

// Set once before the handlers are installed; the handlers can read
// nothing but program-wide state.
volatile sig_atomic_t g_reset_terminal = 0;

// What became of an interrupt: none yet, one came, the run has taken it.
enum : sig_atomic_t { kNoInterrupt, kInterruptCame, kInterruptTaken };
volatile sig_atomic_t g_interrupt = kNoInterrupt;

// How long the run has to end in order once an interrupt came.
constexpr unsigned kSecondsToEnd = 1;

// The file an interrupt that ends the process at once removes, kept where
// the handler can reach it: a buffer of its own, so that registering a path
// allocates nothing, and a flag that is only set while the buffer holds a
// whole path. (A run that ends in order removes its new bulletin itself.)
char g_removed_path[PATH_MAX];
volatile sig_atomic_t g_remove_path = 0;

// Async-signal-safe: only unlink, write, tcsetattr and _exit. The new
// bulletin goes first, so that the old one is all that stays. The terminal's
// cursor may be anywhere (a flush may have been cut short); the colour goes
// back to the default, the cursor is shown and moves to the start of the next
// line so that the shell prompt does not land inside the panel's text, and the
// terminal gets its echo back.
void EndAtOnce(int) {
  if (g_remove_path) unlink(g_removed_path);
  if (g_reset_terminal) {
    static const char kReset[] = "\x1b[0m\x1b[?25h\r\n";
    ssize_t ignored = write(STDOUT_FILENO, kReset, sizeof kReset - 1);
    (void)ignored;
    RestoreTerminalModes();
  }
  _exit(255);
}

// The first interrupt is noted for the run to take at its next step, where
// the screen is in a state fit to show; should it not get there in time,
// the alarm ends the process. A second interrupt ends it at once.
void NoteInterrupt(int signal_number) {
  if (g_interrupt != kNoInterrupt) EndAtOnce(signal_number);
  g_interrupt = kInterruptCame;
  alarm(kSecondsToEnd);
}

}  // namespace

void InstallInterruptHandlers(bool reset_terminal) {
  g_reset_terminal = reset_terminal ? 1 : 0;
  g_interrupt = kNoInterrupt;
  struct sigaction action {};
  action.sa_handler = NoteInterrupt;
  // Reads and writes go on where the interrupt met them; the run notices
  // it between its steps.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGHUP);
  sigaddset(&action.sa_mask, SIGALRM);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal that the parent set to be ignored stays ignored, as nohup
    // and a script's background jobs expect: such a run is not to end on
    // the hangup or the Ctrl-C meant for others.
    struct sigaction inherited {};
    if (sigaction(signal_number, nullptr, &inherited) == 0 &&
        inherited.sa_handler == SIG_IGN) {
      continue;
    }
    sigaction(signal_number, &action, nullptr);
  }
  struct sigaction too_late = action;
  too_late.sa_handler = EndAtOnce;
  sigaction(SIGALRM, &too_late, nullptr);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

bool TakeInterrupt() {
  if (g_interrupt != kInterruptCame) return false;
  g_interrupt = kInterruptTaken;
  return true;
}

bool RemoveOnInterrupt(std::string_view host_path) {
  g_remove_path = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (host_path.size() >= sizeof g_removed_path ||
      host_path.find('\0') != std::string_view::npos) {
    return false;
  }
  std::memcpy(g_removed_path, host_path.data(), host_path.size());
  g_removed_path[host_path.size()] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_remove_path = 1;
  return true;
}

void KeepOnInterrupt(std::string_view host_path) {
  if (g_remove_path && host_path == g_removed_path) g_remove_path = 0;
}

int ExitCodeForIoFailure(int error_number) {
  if (error_number == ENOSPC || error_number == EDQUOT ||
      error_number == EFBIG) {
    return 101;
  }
  if (error_number <= 0 || error_number > 254) return EIO;
  return error_number;
}

std::string IoFailureReport(int error_number) {
  return "KSRK: unexpected input/output error " + std::to_string(error_number) +
         " (" + std::strerror(error_number) + ")";
}

}  // namespace platform
