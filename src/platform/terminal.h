#pragma once

// Showing the console model to the sysop. On a terminal of at least 80 x 25
// every change is painted as it happens; anywhere else nothing is drawn
// while the program runs and the screen is written as plain text when the
// run ends.

#include <cstdint>
#include <string>

namespace console {
struct Screen;
}

namespace platform {

// Decides between live painting and the plain-text screen; with live
// painting, clears the terminal. Called once at start-up.
void BeginTerminal();

// Live painting only (no-ops otherwise): a cell changed, the whole screen
// changed, the cursor moved.
void PaintCell(const console::Screen& screen, int row, int column);
void PaintScreen(const console::Screen& screen);
void PaintCursor(const console::Screen& screen);

// At the end of the run: on a terminal, puts the cursor where the model's
// stands and resets the colour; otherwise writes the plain-text screen.
void FinishTerminal(const console::Screen& screen);

// The 25 lines of the plain-text screen, each with trailing spaces (and
// code 0 cells) removed and a line feed.
std::string PlainTextScreen(const console::Screen& screen);

// The UTF-8 glyph of a code page 437 byte.
const char* GlyphFor(uint8_t character);

// Writes a line to standard output (the report of an input/output failure).
void WriteStandardOutput(const std::string& text);

}  // namespace platform
