#pragma once

// Tests only: reading the screen model as text, cell by cell.

#include <sstream>
#include <string>

#include "console/screen.h"

namespace fixture {

// Screen row (1-based) from column first to last, each cell's character
// byte as it stands.
inline std::string RowText(const console::Screen& screen, int row,
                           int first = 1, int last = console::kColumns) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    text += static_cast<char>(screen.cells[row - 1][column - 1].character);
  }
  return text;
}

// Screen row (1-based), without trailing blanks.
inline std::string ModelRow(const console::Screen& screen, int row) {
  std::string text = RowText(screen, row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The status line after the panel was drawn: its colour, a space and its
// text without trailing blanks ("11 Reading ..."). It lies at columns
// 10-78 of window row 13, the window starting on screen row 4.
inline std::string StatusLine(const console::Screen& screen) {
  constexpr int kRow = 4 + 13 - 1;
  std::string text = RowText(screen, kRow, 10, 78);
  text.erase(text.find_last_not_of(' ') + 1);
  return std::to_string(screen.cells[kRow - 1][9].colour) + " " + text;
}

// Line row (1-based) of a plain-text screen; empty past its end.
inline std::string ScreenLine(const std::string& screen, int row) {
  std::istringstream in(screen);
  std::string line;
  for (int i = 1; i <= row; ++i) {
    if (!std::getline(in, line)) return "";
  }
  return line;
}

// What a live terminal was sent (escape sequences and all): the last
// cursor move ("\x1b[18;1H"), empty when there is none.
inline std::string LastCursorMove(const std::string& painted) {
  size_t end = painted.rfind('H');
  while (end != std::string::npos) {
    size_t start = painted.rfind("\x1b[", end);
    if (start == std::string::npos) return "";
    std::string move = painted.substr(start, end + 1 - start);
    if (move.find_first_not_of("0123456789;", 2) == move.size() - 1) {
      return move;
    }
    end = end == 0 ? std::string::npos : painted.rfind('H', end - 1);
  }
  return "";
}

// The last colour (SGR) sequence sent before the last text on a live
// terminal ("\x1b[91m"), empty when there is none.
inline std::string ColourBefore(const std::string& painted,
                                const std::string& text) {
  size_t at = painted.rfind(text);
  if (at == std::string::npos) return "";
  size_t end = painted.rfind('m', at);
  while (end != std::string::npos) {
    size_t start = painted.rfind("\x1b[", end);
    if (start == std::string::npos) return "";
    std::string sgr = painted.substr(start, end + 1 - start);
    if (sgr.find_first_not_of("0123456789;", 2) == sgr.size() - 1) return sgr;
    end = end == 0 ? std::string::npos : painted.rfind('m', end - 1);
  }
  return "";
}

}  // namespace fixture
