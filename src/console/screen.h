#pragma once

// The console as a model: 25 rows of 80 cells, each a character byte and a
// foreground colour 0-15 on black, a cursor, a current colour and a text
// window. Every console operation of the program acts on a Screen; the
// painter shows it on a terminal or writes it out as plain text when the
// run ends.

#include <cstdint>
#include <string_view>

#include "console/colours.h"

namespace console {

constexpr int kRows = 25;
constexpr int kColumns = 80;

struct Cell {
  uint8_t character = ' ';
  uint8_t colour = kLightGrey;
};

// A new Screen is the start state: blank cells in light grey, the whole
// screen as the window, the cursor at the top left.
struct Screen {
  Cell cells[kRows][kColumns];  // [row - 1][column - 1], screen coordinates
  int cursorRow = 1;            // screen row of the cursor, 1-based
  int cursorColumn = 1;         // screen column of the cursor, 1-based
  uint8_t colour = kLightGrey;  // current foreground colour
  int windowTop = 1, windowBottom = kRows;  // text window, screen rows
  int windowLeft = 1, windowRight = kColumns;
};

void SetColour(Screen& screen, uint8_t colour);
// Every cell becomes a space in the current colour; the window becomes the
// whole screen and the cursor goes to the top left.
void ClearScreen(Screen& screen);
// Every cell of the window becomes a space in the current colour; the
// cursor goes to the window's top left.
void ClearWindow(Screen& screen);
// Sets the window (screen coordinates) and puts the cursor at its top left.
// A window that does not fit the screen is refused: nothing changes.
void SetWindow(Screen& screen, int left, int top, int right, int bottom);
// Places the cursor at column, row within the window; a position outside
// the window leaves the cursor where it is.
void GotoXY(Screen& screen, int column, int row);
// Writes each byte as its glyph at the cursor, wrapping at the window's
// right edge and scrolling the window at its bottom.
void Write(Screen& screen, std::string_view characters);
// Moves the cursor to column 1 of the next window row, scrolling at the
// bottom.
void WriteLineEnd(Screen& screen);
void WriteLine(Screen& screen, std::string_view characters);

// Cursor position within the window.
int WhereX(const Screen& screen);
int WhereY(const Screen& screen);

}  // namespace console
