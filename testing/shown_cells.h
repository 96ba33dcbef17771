#pragma once

// Tests only: reading the cells back out of each output of a bulletin (an
// ANSI file, a web page, the text for a colour terminal, plain text), as a
// terminal, a browser or a reader would take them, without the program's
// own renderer, so that tests can check that the outputs show the same
// thing cell for cell.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

struct ShownCell {
  uint8_t character = ' ';  // code page 437
  int foreground = 7;
  int background = 0;
};

using ShownRow = std::array<ShownCell, 80>;
using ShownPage = std::vector<ShownRow>;
// The pages between clears; pages that show nothing are left out.
using ShownPages = std::vector<ShownPage>;

// An ANSI file as ANSI.SYS shows it: SGR 0, 1, 5, 30-37 and 40-47 (iCE
// colours: 5 is a bright background), CR LF line ends, a wrap as soon as
// column 80 is written, "ESC [ 2 J" a new page; the file ends at Ctrl-Z.
ShownPages CellsOfAnsi(std::string_view ansi);

// The text for a colour terminal as an xterm shows it: SGR 0, 30-37,
// 90-97, 40-47 and 100-107, "ESC [ K" (clears nothing that was written),
// "ESC [ H" and "ESC [ 2 J" a new page, CR LF line ends and a wrap that
// waits at column 80 for the next character. UTF-8 glyphs.
ShownPages CellsOfTerminal(std::string_view text);

// The screens of a page written by --html: each <pre class="screen">, its
// spans' classes fN and bN, the character references and the UTF-8 glyphs.
ShownPages CellsOfHtml(std::string_view html);

// Empty when both show the same: the same pages, rows and cells, where two
// cells that show nothing (a space on black) agree whatever their
// foreground. Otherwise where they first differ.
std::string Difference(const ShownPages& a, const ShownPages& b);

// The glyphs of the rows, each row's trailing spaces removed and a line
// feed after it, as plain text shows them.
std::string GlyphText(const ShownPages& pages);

}  // namespace fixture
