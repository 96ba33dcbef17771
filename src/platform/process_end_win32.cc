#include "platform/process_end.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/terminal.h"
#include "platform/win32_support.h"

namespace platform {
namespace {

// Set once before the handler is installed.
std::atomic<bool> g_reset_terminal{false};

// What became of an interrupt: none yet, one came, the run has taken it.
enum Interrupt : int { kNoInterrupt, kInterruptCame, kInterruptTaken };
std::atomic<int> g_interrupt{kNoInterrupt};

// How long the run has to end in order once an interrupt came.
constexpr DWORD kMillisecondsToEnd = 1000;

// The file an interrupt that ends the process at once removes, in a buffer
// of its own, and the lock that keeps its creation and its registration
// together (InterruptsHeld) away from the handler, which runs on a thread
// of its own.
SRWLOCK g_removal_lock = SRWLOCK_INIT;
wchar_t g_removed_path[32768];
std::atomic<bool> g_remove_path{false};
std::string g_registered;  // the same path in UTF-8, for KeepOnInterrupt

// The new bulletin goes first, so that the old one is all that stays (its
// handle allows the removal, which takes effect as the process ends); then
// the console's colour, cursor, modes and code page go back as they were.
[[noreturn]] void EndAtOnce() {
  AcquireSRWLockExclusive(&g_removal_lock);
  if (g_remove_path) DeleteFileW(g_removed_path);
  if (g_reset_terminal) {
    static const char kReset[] = "\x1b[0m\x1b[?25h\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), kReset, sizeof kReset - 1,
              &written, nullptr);
    RestoreTerminalModes();
  }
  RestoreConsoleOutput();
  // As _exit: nothing of the C runtime runs, which the run's own thread may
  // be in the middle of.
  TerminateProcess(GetCurrentProcess(), 255);
  ExitProcess(255);
}

// Ctrl-C, Ctrl-Break, the console window closed, the user logging off: the
// first is noted for the run to take at its next step; should it not get
// there in time, this thread ends the process (the run's own end ends it
// first). A second one ends it at once.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      break;
    default:
      return FALSE;
  }
  int expected = kNoInterrupt;
  if (!g_interrupt.compare_exchange_strong(expected, kInterruptCame)) {
    EndAtOnce();
  }
  Sleep(kMillisecondsToEnd);
  EndAtOnce();
}

}  // namespace

InterruptsHeld::InterruptsHeld() { AcquireSRWLockExclusive(&g_removal_lock); }
InterruptsHeld::~InterruptsHeld() { ReleaseSRWLockExclusive(&g_removal_lock); }

// A console started with Ctrl-C switched off (a process group of its own,
// as a scheduler's job may be) keeps it off: the system then calls no
// handler for it.
void InstallInterruptHandlers(bool reset_terminal) {
  g_reset_terminal = reset_terminal;
  g_interrupt = kNoInterrupt;
  static bool installed = false;
  if (!installed) installed = SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
}

bool TakeInterrupt() {
  int expected = kInterruptCame;
  return g_interrupt.compare_exchange_strong(expected, kInterruptTaken);
}

// Called with InterruptsHeld alive, or where no new file is in the making.
bool RemoveOnInterrupt(std::string_view host_path) {
  g_remove_path = false;
  const std::wstring wide = Widen(host_path);
  if (wide.size() >= sizeof g_removed_path / sizeof g_removed_path[0] ||
      host_path.find('\0') != std::string_view::npos) {
    return false;
  }
  std::memcpy(g_removed_path, wide.c_str(),
              (wide.size() + 1) * sizeof(wchar_t));
  g_registered = std::string(host_path);
  g_remove_path = true;
  return true;
}

void KeepOnInterrupt(std::string_view host_path) {
  if (g_remove_path && host_path == g_registered) g_remove_path = false;
}

int ExitCodeForIoFailure(int error_number) {
  if (error_number == ENOSPC || error_number == EFBIG) return 101;
  if (error_number <= 0 || error_number > 254) return EIO;
  return error_number;
}

std::string IoFailureReport(int error_number) {
  return "KSRK: unexpected input/output error " + std::to_string(error_number) +
         " (" + std::strerror(error_number) + ")";
}

}  // namespace platform
