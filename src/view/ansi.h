#pragma once

// A rendering as an ANSI file, for callers' terminals, ANSI viewers and art
// tools: code page 437 bytes, CR LF line ends, the colours as "ESC [ ... m"
// with 0 (reset), 1 (bright foreground), 5 (bright background: iCE
// colours), 30-37 and 40-47; a page that began with a clear begins with
// "ESC [ 2 J ESC [ H". Pages that show nothing are left out. A row's
// trailing cells that show nothing are not written, and a row of all 80
// columns needs no line end: the terminal's wrap takes the cursor on, the
// same on terminals that wrap at once and on those that wait. The cells
// of the five control bytes that terminals act on (BEL, BS, TAB, FF, ESC)
// hold "?": their glyphs cannot be sent as they stand.
//
// The file ends with Ctrl-Z and a 128-byte SAUCE record, little-endian:
// "SAUCE", "00", title (35), author (20) and group (20) padded with spaces,
// the date CCYYMMDD, the size before the Ctrl-Z (4), data type 1 and file
// type 1 (an ANSI character file), 80 columns (2), the number of rows (2),
// two zero words, no comment lines, flags (bit 0: iCE colours, set when a
// bright background shows), and the font "IBM VGA" padded with zero bytes
// (22).

#include <string>
#include <string_view>

#include "view/rendering.h"

namespace view {

struct SauceDate {
  int year = 0;  // four digits
  int month = 0;
  int day = 0;
};

// title: code page 437, cut to 35 characters.
std::string AnsiFile(const Rendering& rendering, std::string_view title,
                     const SauceDate& date);

// The size of the SAUCE record at the end of every ANSI file.
inline constexpr size_t kSauceSize = 128;

}  // namespace view
