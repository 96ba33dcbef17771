#include "platform/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// The terminal's modes as the run found them, while echo is switched off.
// Set before any interrupt handler is installed, read by the handler.
termios g_saved_modes;
volatile sig_atomic_t g_echo_switched_off = 0;
volatile sig_atomic_t g_modes_fd = STDOUT_FILENO;  // the terminal they are of

// False when the terminal is the controlling terminal of a session whose
// foreground is another process group: changing its modes from the
// background would stop the run (SIGTTOU).
bool MayChangeModes(int fd) {
  pid_t foreground = tcgetpgrp(fd);
  return foreground == -1 || foreground == getpgrp();
}

int WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = write(fd, data.data(), data.size());
    if (written >= 0) {
      data.remove_prefix(static_cast<size_t>(written));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd wait_for{fd, POLLOUT, 0};
      poll(&wait_for, 1, -1);
      continue;
    }
    return errno;
  }
  return 0;
}

}  // namespace

bool PaintableTerminal(int* columns, int* rows) {
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return false;
  return TerminalSize(columns, rows);
}

bool TerminalSize(int* columns, int* rows) {
  if (isatty(STDOUT_FILENO) != 1) return false;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return false;
  *columns = size.ws_col;
  *rows = size.ws_row;
  return true;
}

void SwitchEchoOff() {
  termios modes;
  if (!MayChangeModes(STDOUT_FILENO) || tcgetattr(STDOUT_FILENO, &modes) != 0) {
    return;
  }
  g_saved_modes = modes;
  g_modes_fd = STDOUT_FILENO;
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  if (tcsetattr(STDOUT_FILENO, TCSANOW, &modes) == 0) g_echo_switched_off = 1;
}

void RestoreTerminalModes() {
  if (g_echo_switched_off == 0) return;
  g_echo_switched_off = 0;
  if (MayChangeModes(g_modes_fd)) {
    tcsetattr(g_modes_fd, TCSANOW, &g_saved_modes);
  }
}

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool WaitForKey() {
  termios modes;
  if (!MayChangeModes(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &modes) != 0) {
    return false;
  }
  g_saved_modes = modes;
  g_modes_fd = STDIN_FILENO;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0) return false;
  g_echo_switched_off = 1;
  char key = 0;
  ssize_t got;
  do {
    got = read(STDIN_FILENO, &key, 1);
  } while (got < 0 && errno == EINTR);
  // The rest of what one key sent (an arrow's escape sequence) goes, so
  // that it does not answer the next pause or land in the shell.
  tcflush(STDIN_FILENO, TCIFLUSH);
  RestoreTerminalModes();
  return got == 1;
}

int WriteStandardOutput(std::string_view text) {
  return WriteAll(STDOUT_FILENO, text);
}

void WriteStandardError(std::string_view text) {
  WriteAll(STDERR_FILENO, text);
}

}  // namespace platform
