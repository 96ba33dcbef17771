#include "platform/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console/screen.h"

namespace platform {

namespace {

// The code page 437 glyph of every byte, as UTF-8.
const char* const kGlyphs[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",  // 00
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",  // 10
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",  // 20
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",  // 30
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",  // 40
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",  // 50
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",  // 60
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",  // 70
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",  // 80
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",  // 90
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",  // A0
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",  // B0
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",  // C0
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",  // D0
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",  // E0
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0",  // F0
};

// What the terminal shows, so that a flush sends only the cells that
// changed. Row and column of the terminal's cursor are 1-based; column 0
// means unknown (after the last column of a row the terminal waits to wrap).
struct TerminalState {
  bool live = false;
  bool failed = false;  // a write failed: nothing more is painted
  console::Cell shown[console::kRows][console::kColumns];
  int cursorRow = 0;
  int cursorColumn = 0;
  int colour = -1;
  std::string pending;  // bytes not yet written
};

TerminalState g_terminal;

// The terminal's modes as the run found them, while echo is switched off.
// Kept apart from g_terminal so that the interrupt handler reads only
// these two, set before any handler is installed.
termios g_saved_modes;
volatile sig_atomic_t g_echo_switched_off = 0;

// False when the terminal is the controlling terminal of a session whose
// foreground is another process group: changing its modes from the
// background would stop the run (SIGTTOU).
bool MayChangeModes() {
  pid_t foreground = tcgetpgrp(STDOUT_FILENO);
  return foreground == -1 || foreground == getpgrp();
}

// Keys typed while the panel is painted would land in it, and the painter,
// which sends only what changed, would never wipe them. Line editing and
// Ctrl-C stay as they are; what is typed waits for the shell.
void SwitchEchoOff() {
  termios modes;
  if (!MayChangeModes() || tcgetattr(STDOUT_FILENO, &modes) != 0) return;
  g_saved_modes = modes;
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  if (tcsetattr(STDOUT_FILENO, TCSANOW, &modes) == 0) g_echo_switched_off = 1;
}

// Writes all of data to fd, waiting while a non-blocking terminal is full.
// Returns 0 or the errno of the failure.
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

bool IsBlank(uint8_t character) { return character == ' ' || character == 0; }

// A blank shows the same in every colour: all backgrounds are black.
bool ShowsSame(const console::Cell& a, const console::Cell& b) {
  if (IsBlank(a.character) && IsBlank(b.character)) return true;
  return a.character == b.character && a.colour == b.colour;
}

void MoveCursor(int row, int column) {
  if (g_terminal.cursorRow == row && g_terminal.cursorColumn == column) return;
  g_terminal.pending += "\x1b[";
  g_terminal.pending += std::to_string(row);
  g_terminal.pending += ';';
  g_terminal.pending += std::to_string(column);
  g_terminal.pending += 'H';
  g_terminal.cursorRow = row;
  g_terminal.cursorColumn = column;
}

// The 16 console colours as SGR 30-37 and 90-97; the background stays
// black (40). The console numbers blue as 1 and red as 4, the SGR codes the
// other way round, so each colour has its code.
void SetForeground(int colour) {
  static const int kSgrCodes[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                                    90, 94, 92, 96, 91, 95, 93, 97};
  if (g_terminal.colour == colour) return;
  int code = kSgrCodes[colour & 0x0f];
  g_terminal.pending += "\x1b[";
  g_terminal.pending += std::to_string(code);
  g_terminal.pending += 'm';
  g_terminal.colour = colour;
}

// Adds the changed cells and the cursor's place to the pending bytes.
void PaintChanges(const console::Screen& screen) {
  bool hidden = false;
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kColumns; ++column) {
      const console::Cell& cell = screen.cells[row - 1][column - 1];
      console::Cell& shown = g_terminal.shown[row - 1][column - 1];
      if (ShowsSame(cell, shown)) continue;
      if (!hidden) {
        // The cursor stays out of sight while it jumps about.
        g_terminal.pending += "\x1b[?25l";
        hidden = true;
      }
      MoveCursor(row, column);
      SetForeground(cell.colour & 0x0f);
      g_terminal.pending += kGlyphs[cell.character];
      shown = cell;
      g_terminal.cursorColumn =
          column == console::kColumns ? 0 : column + 1;
    }
  }
  MoveCursor(screen.cursorRow, screen.cursorColumn);
  if (hidden) g_terminal.pending += "\x1b[?25h";
}

int SendPending() {
  int error_number = WriteAll(STDOUT_FILENO, g_terminal.pending);
  g_terminal.pending.clear();
  if (error_number != 0) g_terminal.failed = true;
  return error_number;
}

}  // namespace

void BeginTerminal() {
  g_terminal = TerminalState();
  if (isatty(STDOUT_FILENO) != 1) return;
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return;
  if (size.ws_col < console::kColumns || size.ws_row < console::kRows) return;
  g_terminal.live = true;
  SwitchEchoOff();
  // Black background, light grey, cleared. The first flush sends it, so
  // start-up itself never writes and cannot fail.
  g_terminal.pending = "\x1b[0;37;40m\x1b[H\x1b[2J";
  for (auto& row : g_terminal.shown) {
    for (console::Cell& cell : row) cell = console::Cell{' ', 7};
  }
  g_terminal.cursorRow = 1;
  g_terminal.cursorColumn = 1;
  g_terminal.colour = 7;
}

bool LiveTerminal() { return g_terminal.live; }

void RestoreTerminalModes() {
  if (g_echo_switched_off == 0) return;
  g_echo_switched_off = 0;
  if (MayChangeModes()) tcsetattr(STDOUT_FILENO, TCSANOW, &g_saved_modes);
}

int FlushTerminal(const console::Screen& screen) {
  if (!g_terminal.live || g_terminal.failed) return 0;
  PaintChanges(screen);
  if (g_terminal.pending.empty()) return 0;
  return SendPending();
}

int FinishTerminal(const console::Screen& screen) {
  if (!g_terminal.live) {
    return WriteAll(STDOUT_FILENO, PlainTextScreen(screen));
  }
  RestoreTerminalModes();
  if (g_terminal.failed) {
    // One last try to leave the terminal usable; the failure that stopped
    // the painting has been reported already.
    WriteAll(STDOUT_FILENO, "\x1b[0m\x1b[?25h");
    return 0;
  }
  PaintChanges(screen);
  g_terminal.pending += "\x1b[0m\x1b[?25h";
  return SendPending();
}

std::string PlainTextScreen(const console::Screen& screen) {
  std::string text;
  for (const auto& row : screen.cells) {
    int end = console::kColumns;
    while (end > 0 && IsBlank(row[end - 1].character)) --end;
    for (int column = 0; column < end; ++column) {
      text += kGlyphs[row[column].character];
    }
    text += '\n';
  }
  return text;
}

const char* GlyphFor(uint8_t character) { return kGlyphs[character]; }

int WriteStandardOutput(const std::string& text) {
  return WriteAll(STDOUT_FILENO, text);
}

void WriteStandardError(const std::string& text) {
  WriteAll(STDERR_FILENO, text);
}

}  // namespace platform
