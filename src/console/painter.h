#pragma once

// Showing the screen model to the sysop. On a terminal of at least 80 x 24
// the model is painted as it changes, sending only the cells that differ
// from what the terminal shows; anywhere else (a pipe, a file, cron, a
// smaller terminal) nothing is drawn while the program runs and the screen
// is written as plain text when the run ends.
//
// On 24 rows the model's 25th row is left off: it lies below the text
// window, so nothing the program writes after its title ever lands there.

#include <string>

#include "console/screen.h"

namespace console {

class Painter {
 public:
  // Decides between live painting (standard output a terminal of at least
  // 80 columns and 24 rows, TERM not "dumb") and the plain-text screen
  // (cut to the terminal's width on a terminal narrower than 80 columns);
  // with live painting, switches the terminal's echo off. Writes nothing:
  // the first flush clears the terminal to black, so start-up cannot fail.
  void Begin();

  // True once Begin chose live painting (and Withdraw did not follow).
  bool live() const { return live_; }

  // For a run that shows no screen at all (its output is text of its own):
  // gives the terminal its modes back, and from now on nothing is painted
  // and no plain-text screen is written.
  void Withdraw();

  // Live painting: brings the terminal up to date with screen and leaves
  // its cursor where the model's cursor stands. Returns 0, or the errno of
  // a failed write (after which nothing more is painted). Does nothing
  // without live painting.
  int Flush(const Screen& screen);

  // At the end of the run: on a terminal, gives back its modes, paints
  // what is left, puts the cursor where the model's stands and resets the
  // colour (SGR 0); otherwise writes the plain-text screen to standard
  // output. Returns 0, or the errno of a failed write.
  int Finish(const Screen& screen);

 private:
  void MoveCursor(int row, int column);
  void SetForeground(int colour);
  void PaintChanges(const Screen& screen);
  int SendPending();

  bool live_ = false;
  int paintedRows_ = kRows;      // the rows a live terminal shows
  int plainWidth_ = kColumns;    // the columns of each plain-text line
  bool withdrawn_ = false;       // Withdraw: nothing is shown at all
  bool failed_ = false;          // a write failed: nothing more is painted
  Cell shown_[kRows][kColumns];  // what the terminal shows
  // The terminal's cursor, 1-based; column 0 means unknown (after the last
  // column of a row the terminal waits to wrap).
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  int colour_ = -1;      // the terminal's foreground colour; -1 unknown
  std::string pending_;  // bytes not yet written
};

// The rows a live terminal needs: the panel and the usage text end above
// the 25th row.
constexpr int kLiveRows = 24;

// The plain-text screen: each row's glyphs in UTF-8, cut to width cells,
// with trailing spaces (codes 32 and 0) removed, and a line feed; it ends
// with the last row that is not empty, so nothing at all for an empty
// screen.
std::string PlainTextScreen(const Screen& screen, int width = kColumns);

}  // namespace console
