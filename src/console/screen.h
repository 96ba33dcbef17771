#pragma once

// The console as a model: 25 rows of 80 cells, each a character byte and a
// foreground colour 0-15 on black, a cursor, a current colour and a text
// window. Every console operation of the program acts on this model; the
// platform layer paints a terminal from it or writes it out as plain text
// when the run ends.

#include <cstdint>
#include <string_view>

namespace console {

constexpr int kRows = 25;
constexpr int kColumns = 80;

struct Cell {
  uint8_t character = ' ';
  uint8_t colour = 7;
};

struct Screen {
  Cell cells[kRows][kColumns];  // [row - 1][column - 1], screen coordinates
  int cursorRow = 1;            // screen row of the cursor, 1-based
  int cursorColumn = 1;         // screen column of the cursor, 1-based
  uint8_t colour = 7;           // current foreground colour
  int windowTop = 1, windowBottom = kRows;  // text window, screen rows
  int windowLeft = 1, windowRight = kColumns;
};

extern Screen g_screen;

// Back to the start state: blank cells in colour 7, the whole screen as the
// window, the cursor at the top left. Every test fixture calls it.
void ResetScreen();

void SetColour(uint8_t colour);
// Every cell becomes a space in the current colour; the window becomes the
// whole screen and the cursor goes to the top left.
void ClearScreen();
// Every cell of the window becomes a space in the current colour; the
// cursor goes to the window's top left.
void ClearWindow();
// Sets the window (screen coordinates) and puts the cursor at its top left.
void SetWindow(int left, int top, int right, int bottom);
// Places the cursor at column, row within the window; a position outside
// the window leaves the cursor where it is.
void GotoXY(int column, int row);
// Writes each byte as its glyph at the cursor, wrapping at the window's
// right edge and scrolling the window at its bottom.
void Write(std::string_view characters);
// Moves the cursor to column 1 of the next window row, scrolling at the
// bottom.
void WriteLineEnd();
void WriteLine(std::string_view characters);

// Cursor position within the window.
int WhereX();
int WhereY();

// Shows every change made so far on the terminal (nothing to do when the
// screen is written out as plain text at the end). The panel operations
// call it when they are done, so a sysop sees each step before the program
// goes on reading. A failed console write ends the run as an unexpected
// input/output failure.
void FlushScreen();

}  // namespace console
