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

}  // namespace fixture
