#pragma once

// Showing the console model to the sysop. On a terminal of at least 80 x 25
// the model is painted as it changes; anywhere else nothing is drawn while
// the program runs and the screen is written as plain text when the run
// ends.

#include <cstdint>
#include <string>

namespace console {
struct Screen;
}

namespace platform {

// Decides between live painting (standard output a terminal of at least
// 80 columns and 25 rows, TERM not "dumb") and the plain-text screen; with
// live painting, clears the terminal to black and switches its echo off.
// Called once at start-up.
void BeginTerminal();

// True once BeginTerminal chose live painting.
bool LiveTerminal();

// Live painting switches the terminal's echo off, so that keys typed during
// the run do not land in the panel; this gives the terminal back the modes
// it had (FinishTerminal calls it). Async-signal-safe, for the interrupt
// handler.
void RestoreTerminalModes();

// Live painting: brings the terminal up to date with screen, sending only
// the cells that differ from what it shows, and leaves its cursor where the
// model's cursor stands. Returns 0, or the errno of a failed write. Does
// nothing without live painting.
int FlushTerminal(const console::Screen& screen);

// At the end of the run: on a terminal, paints what is left, puts the
// cursor where the model's stands and resets the colour (SGR 0); otherwise
// writes the plain-text screen to standard output. Returns 0, or the errno
// of a failed write.
int FinishTerminal(const console::Screen& screen);

// The 25 lines of the plain-text screen: each row's glyphs in UTF-8 with
// trailing spaces (codes 32 and 0) removed, and a line feed.
std::string PlainTextScreen(const console::Screen& screen);

// The UTF-8 glyph of a code page 437 byte: code 0 as a space, 1-31 and 127
// as their graphic glyphs.
const char* GlyphFor(uint8_t character);

// Writes text to standard output (live painting: at the terminal's cursor,
// in the default colour). Returns 0, or the errno of a failed write.
int WriteStandardOutput(const std::string& text);
// The same to standard error, where a report goes that standard output
// could not take.
void WriteStandardError(const std::string& text);

}  // namespace platform
