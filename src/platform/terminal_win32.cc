#include "platform/terminal.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "platform/environment.h"
#include "platform/win32_support.h"

namespace platform {
namespace {

// The console's modes and output code page as the run found them, kept
// for the whole process: the interrupt handler must give them back.
DWORD g_saved_input_mode = 0;
std::atomic<bool> g_input_mode_changed{false};
DWORD g_saved_output_mode = 0;
std::atomic<bool> g_output_mode_changed{false};
UINT g_saved_code_page = 0;
std::atomic<bool> g_code_page_changed{false};

HANDLE Output() { return GetStdHandle(STD_OUTPUT_HANDLE); }
HANDLE Input() { return GetStdHandle(STD_INPUT_HANDLE); }

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetConsoleMode(handle, &mode) != 0;
}

void RestoreAtExit() { RestoreConsoleOutput(); }

void RestoreAtTheEnd() {
  static bool registered = false;
  if (!registered) registered = std::atexit(RestoreAtExit) == 0;
}

// The glyphs go out as UTF-8, which a console reads as such only in code
// page 65001.
void UseUtf8Output() {
  if (g_code_page_changed || !IsConsole(Output())) return;
  const UINT code_page = GetConsoleOutputCP();
  if (code_page == CP_UTF8) return;
  g_saved_code_page = code_page;
  if (SetConsoleOutputCP(CP_UTF8) != 0) {
    g_code_page_changed = true;
    RestoreAtTheEnd();
  }
}

// The console reads the painter's escape sequences only with virtual
// terminal processing on; false when it cannot be had (an old console).
bool UseVirtualTerminal() {
  DWORD mode = 0;
  if (!GetConsoleMode(Output(), &mode)) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  if (!SetConsoleMode(Output(), mode | ENABLE_PROCESSED_OUTPUT |
                                    ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    return false;
  }
  if (!g_output_mode_changed) {
    g_saved_output_mode = mode;
    g_output_mode_changed = true;
    RestoreAtTheEnd();
  }
  return true;
}

// Switches the input modes of the console of standard input off; false
// when standard input is no console.
bool SwitchInputModesOff(DWORD off) {
  DWORD mode = 0;
  if (!GetConsoleMode(Input(), &mode)) return false;
  g_saved_input_mode = mode;
  if (!SetConsoleMode(Input(), mode & ~off)) return false;
  g_input_mode_changed = true;
  return true;
}

}  // namespace

void RestoreConsoleOutput() {
  if (g_output_mode_changed.exchange(false)) {
    SetConsoleMode(Output(), g_saved_output_mode);
  }
  if (g_code_page_changed.exchange(false)) {
    SetConsoleOutputCP(g_saved_code_page);
  }
}

bool TerminalSize(int* columns, int* rows) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(Output(), &info)) return false;
  *columns = info.srWindow.Right - info.srWindow.Left + 1;
  *rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  return true;
}

bool PaintableTerminal(int* columns, int* rows) {
  std::optional<std::string> term = GetEnvironment("TERM");
  if (term && *term == "dumb") return false;
  if (!TerminalSize(columns, rows) || !UseVirtualTerminal()) return false;
  UseUtf8Output();
  return true;
}

void SwitchEchoOff() { SwitchInputModesOff(ENABLE_ECHO_INPUT); }

void RestoreTerminalModes() {
  if (g_input_mode_changed.exchange(false)) {
    SetConsoleMode(Input(), g_saved_input_mode);
  }
}

bool StandardInputIsTerminal() { return IsConsole(Input()); }

bool WaitForKey() {
  // Ctrl-C stays an interrupt (processed input).
  if (!SwitchInputModesOff(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) {
    return false;
  }
  bool got = false;
  for (;;) {
    INPUT_RECORD record;
    DWORD read = 0;
    if (!ReadConsoleInputW(Input(), &record, 1, &read) || read == 0) break;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) {
      got = true;
      break;
    }
  }
  // The rest of what one key sent goes, so that it does not answer the
  // next pause or land in the command prompt.
  FlushConsoleInputBuffer(Input());
  RestoreTerminalModes();
  return got;
}

int WriteStandardOutput(std::string_view text) {
  UseUtf8Output();
  HANDLE out = Output();
  while (!text.empty()) {
    const DWORD chunk =
        text.size() > 1u << 20 ? 1u << 20 : static_cast<DWORD>(text.size());
    DWORD written = 0;
    if (!WriteFile(out, text.data(), chunk, &written, nullptr)) {
      return LastErrno();
    }
    if (written == 0) return EIO;
    text.remove_prefix(written);
  }
  return 0;
}

void WriteStandardError(std::string_view text) {
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  while (!text.empty()) {
    DWORD written = 0;
    const DWORD chunk =
        text.size() > 1u << 20 ? 1u << 20 : static_cast<DWORD>(text.size());
    if (!WriteFile(err, text.data(), chunk, &written, nullptr) ||
        written == 0) {
      return;
    }
    text.remove_prefix(written);
  }
}

}  // namespace platform
