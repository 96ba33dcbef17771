#pragma once

// The view layer: a bulletin (or any text screen of the BBS) as its callers
// see it, worked out once (here) and written out for the sysop's terminal
// (terminal.h), as an ANSI file (ansi.h) and as a web page (html.h). It uses
// only the text layer.
//
// How the BBS shows a text file on a caller's 80-column colour terminal:
// - every file starts in light grey (7) on black, at the top of a page;
// - a byte shows as its code page 437 glyph, bytes 1-31 and 127 included,
//   except CR and LF, which end lines, and Ctrl-Z (26), which ends the file;
//   CR LF is one line end, and so is a CR or a LF alone;
// - "|" and two decimal digits: 00-15 set the foreground colour, 16-23 the
//   background (dd - 16), 24-31 a bright background (8-15); any other two
//   digits show nothing and change nothing;
// - "`" and two hexadecimal digits (either case): an attribute byte, the
//   low four bits the foreground, bits 4-6 the background, bit 7 a bright
//   background;
// - "~SC" clears the screen (a new page), "~SP" is a pause, "~DA" shows
//   nothing; any other text shows as it stands;
// - a line wraps at 80 columns lazily, as callers' terminals do: a
//   character written in column 80 leaves the cursor waiting there, so a
//   line end right after it gives no empty row, and only a further
//   character goes on in column 1 of the next row.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace view {

inline constexpr int kColumns = 80;
inline constexpr uint8_t kStartForeground = 7;  // light grey
inline constexpr uint8_t kStartBackground = 0;  // black

struct Cell {
  uint8_t character = ' ';                // code page 437
  uint8_t foreground = kStartForeground;  // 0-15
  uint8_t background = kStartBackground;  // 0-15; 8-15 are bright
  bool operator==(const Cell&) const = default;
};

// A cell that shows nothing: a space on black, whatever its foreground.
inline bool ShowsNothing(const Cell& cell) {
  return cell.character == ' ' && cell.background == 0;
}

using Row = std::array<Cell, kColumns>;

// The number of cells up to the last that shows something (0-80): the
// cells after it show nothing and need not be written.
inline int VisibleWidth(const Row& row) {
  int width = kColumns;
  while (width > 0 && ShowsNothing(row[width - 1])) --width;
  return width;
}

// Where the cursor stood when a pause came: after `column` cells (0-80) of
// row `row`, which may be one past the last row when the pause follows a
// line end.
struct Pause {
  size_t row = 0;
  int column = 0;
  bool operator==(const Pause&) const = default;
};

// What the caller's screen shows between two clears. Rows beyond the
// screen's 25 scroll on the caller's terminal; a page keeps them all.
struct Page {
  // True when the page began with "~SC": the screen was cleared first.
  bool cleared = false;
  std::vector<Row> rows;
  std::vector<Pause> pauses;  // in the order they come
};

struct Rendering {
  std::vector<Page> pages;  // at least one
  // True when a visible cell has a bright background (8-15), which an ANSI
  // file shows only with iCE colours.
  bool brightBackground = false;
};

// A colour or display code of a file: three characters that show nothing.
struct DisplayCode {
  enum class Kind {
    kNone,       // no code starts here: the character shows as it stands
    kColour,     // "|" and two decimal digits
    kAttribute,  // "`" and two hexadecimal digits
    kClear,      // "~SC"
    kPause,      // "~SP"
    kNothing,    // "~DA"
  };
  Kind kind = Kind::kNone;
  size_t length = 0;  // 3, or 0 for kNone
  int value = 0;      // the colour number or the attribute byte
};

// The code that starts at bytes[at], if one does. This is the one place
// that tells a code from text: the rendering and the template checker's
// measure of a line both ask it.
DisplayCode DisplayCodeAt(std::string_view bytes, size_t at);

// The rendering of a file's bytes. Every byte sequence has one: nothing in
// the text can fail.
Rendering Render(std::string_view bytes);

// True when the page shows nothing at all (no rows, or only cells that show
// nothing). Such a page leaves no trace in a still picture of the bulletin.
bool PageShowsNothing(const Page& page);

// The bytes of a file that the BBS shows: those before the first Ctrl-Z.
std::string_view ShownBytes(std::string_view bytes);

}  // namespace view
