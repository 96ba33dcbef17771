#include "console/screen.h"

#include "console/run_end.h"
#include "platform/terminal.h"

namespace console {

Screen g_screen;

namespace {

bool InsideWindow(int column, int row) {
  const Screen& s = g_screen;
  return column >= 1 && row >= 1 &&
         column <= s.windowRight - s.windowLeft + 1 &&
         row <= s.windowBottom - s.windowTop + 1;
}

void BlankRow(int row, int left, int right) {
  for (int column = left; column <= right; ++column) {
    g_screen.cells[row - 1][column - 1] = Cell{' ', g_screen.colour};
  }
}

// Moves the window's rows up by one; its bottom row becomes blank in the
// current colour. Cells outside the window's columns stay.
void ScrollWindow() {
  Screen& s = g_screen;
  for (int row = s.windowTop; row < s.windowBottom; ++row) {
    for (int column = s.windowLeft; column <= s.windowRight; ++column) {
      s.cells[row - 1][column - 1] = s.cells[row][column - 1];
    }
  }
  BlankRow(s.windowBottom, s.windowLeft, s.windowRight);
}

// Column 1 of the next window row, scrolling when the cursor was on the
// window's last row.
void NextRow() {
  Screen& s = g_screen;
  s.cursorColumn = s.windowLeft;
  if (s.cursorRow >= s.windowBottom) {
    ScrollWindow();
    s.cursorRow = s.windowBottom;
  } else {
    ++s.cursorRow;
  }
}

}  // namespace

void ResetScreen() { g_screen = Screen(); }

void SetColour(uint8_t colour) { g_screen.colour = colour & 0x0f; }

void ClearScreen() {
  Screen& s = g_screen;
  s.windowTop = 1;
  s.windowBottom = kRows;
  s.windowLeft = 1;
  s.windowRight = kColumns;
  for (int row = 1; row <= kRows; ++row) BlankRow(row, 1, kColumns);
  s.cursorRow = 1;
  s.cursorColumn = 1;
}

void ClearWindow() {
  Screen& s = g_screen;
  for (int row = s.windowTop; row <= s.windowBottom; ++row) {
    BlankRow(row, s.windowLeft, s.windowRight);
  }
  s.cursorRow = s.windowTop;
  s.cursorColumn = s.windowLeft;
}

void SetWindow(int left, int top, int right, int bottom) {
  // A window that does not fit the screen is refused, as the console does;
  // the old window and cursor stay.
  if (left < 1 || top < 1 || right > kColumns || bottom > kRows ||
      left > right || top > bottom) {
    return;
  }
  Screen& s = g_screen;
  s.windowLeft = left;
  s.windowTop = top;
  s.windowRight = right;
  s.windowBottom = bottom;
  s.cursorRow = top;
  s.cursorColumn = left;
}

void GotoXY(int column, int row) {
  if (!InsideWindow(column, row)) return;
  g_screen.cursorColumn = g_screen.windowLeft + column - 1;
  g_screen.cursorRow = g_screen.windowTop + row - 1;
}

void Write(std::string_view characters) {
  Screen& s = g_screen;
  for (char c : characters) {
    s.cells[s.cursorRow - 1][s.cursorColumn - 1] =
        Cell{static_cast<uint8_t>(c), s.colour};
    // Filling the window's last column moves the cursor on at once, so a
    // row written to its end is followed by the next row (or a scroll).
    if (s.cursorColumn >= s.windowRight) {
      NextRow();
    } else {
      ++s.cursorColumn;
    }
  }
}

void WriteLineEnd() { NextRow(); }

void WriteLine(std::string_view characters) {
  Write(characters);
  WriteLineEnd();
}

int WhereX() { return g_screen.cursorColumn - g_screen.windowLeft + 1; }
int WhereY() { return g_screen.cursorRow - g_screen.windowTop + 1; }

void FlushScreen() {
  int error_number = platform::FlushTerminal(g_screen);
  if (error_number != 0) EndWithIoFailure(error_number);
}

}  // namespace console
