#include "console/screen.h"

namespace console {

namespace {

bool InsideWindow(const Screen& s, int column, int row) {
  return column >= 1 && row >= 1 &&
         column <= s.windowRight - s.windowLeft + 1 &&
         row <= s.windowBottom - s.windowTop + 1;
}

void BlankRow(Screen& s, int row, int left, int right) {
  for (int column = left; column <= right; ++column) {
    s.cells[row - 1][column - 1] = Cell{' ', s.colour};
  }
}

// Moves the window's rows up by one; its bottom row becomes blank in the
// current colour. Cells outside the window's columns stay.
void ScrollWindow(Screen& s) {
  for (int row = s.windowTop; row < s.windowBottom; ++row) {
    for (int column = s.windowLeft; column <= s.windowRight; ++column) {
      s.cells[row - 1][column - 1] = s.cells[row][column - 1];
    }
  }
  BlankRow(s, s.windowBottom, s.windowLeft, s.windowRight);
}

// Column 1 of the next window row, scrolling when the cursor was on the
// window's last row.
void NextRow(Screen& s) {
  s.cursorColumn = s.windowLeft;
  if (s.cursorRow >= s.windowBottom) {
    ScrollWindow(s);
    s.cursorRow = s.windowBottom;
  } else {
    ++s.cursorRow;
  }
}

}  // namespace

void SetColour(Screen& s, uint8_t colour) { s.colour = colour & 0x0f; }

void ClearScreen(Screen& s) {
  s.windowTop = 1;
  s.windowBottom = kRows;
  s.windowLeft = 1;
  s.windowRight = kColumns;
  for (int row = 1; row <= kRows; ++row) BlankRow(s, row, 1, kColumns);
  s.cursorRow = 1;
  s.cursorColumn = 1;
}

void ClearWindow(Screen& s) {
  for (int row = s.windowTop; row <= s.windowBottom; ++row) {
    BlankRow(s, row, s.windowLeft, s.windowRight);
  }
  s.cursorRow = s.windowTop;
  s.cursorColumn = s.windowLeft;
}

void SetWindow(Screen& s, int left, int top, int right, int bottom) {
  // A window that does not fit the screen is refused, as the console does;
  // the old window and cursor stay.
  if (left < 1 || top < 1 || right > kColumns || bottom > kRows ||
      left > right || top > bottom) {
    return;
  }
  s.windowLeft = left;
  s.windowTop = top;
  s.windowRight = right;
  s.windowBottom = bottom;
  s.cursorRow = top;
  s.cursorColumn = left;
}

void GotoXY(Screen& s, int column, int row) {
  if (!InsideWindow(s, column, row)) return;
  s.cursorColumn = s.windowLeft + column - 1;
  s.cursorRow = s.windowTop + row - 1;
}

void Write(Screen& s, std::string_view characters) {
  for (char c : characters) {
    s.cells[s.cursorRow - 1][s.cursorColumn - 1] =
        Cell{static_cast<uint8_t>(c), s.colour};
    // Filling the window's last column moves the cursor on at once, so a
    // row written to its end is followed by the next row (or a scroll).
    if (s.cursorColumn >= s.windowRight) {
      NextRow(s);
    } else {
      ++s.cursorColumn;
    }
  }
}

void WriteLineEnd(Screen& s) { NextRow(s); }

void WriteLine(Screen& s, std::string_view characters) {
  Write(s, characters);
  WriteLineEnd(s);
}

int WhereX(const Screen& s) { return s.cursorColumn - s.windowLeft + 1; }
int WhereY(const Screen& s) { return s.cursorRow - s.windowTop + 1; }

}  // namespace console
