#pragma once

// A rendering for the sysop's own terminal: the glyphs in UTF-8 and the
// colours as SGR 30-37 and 90-97 on backgrounds 40-47 and 100-107 (black
// wherever no code set one), or plain UTF-8 text without any code, for a
// mail or a log.

#include <string>
#include <string_view>
#include <vector>

#include "view/rendering.h"

namespace view {

// The text for a colour terminal. Every row ends with CR LF, also one of
// all 80 columns: terminals wait at the last column for the next
// character, so the line end gives no empty row. A page that began with a
// clear begins by clearing the terminal; the text ends with SGR 0.
//
// With prompts, the text is cut at the pauses: each piece but the last
// ends with a prompt at the cursor ("-- Pause: press any key --", cut to
// the columns left in its row), the sysop is to be asked for a key before
// the next piece is written, and the next piece begins by taking the
// prompt away again. Without prompts the pauses show nothing and there is
// one piece.
std::vector<std::string> TerminalText(const Rendering& rendering, bool prompts);

// The text without any code: the rows of each page that shows something,
// their glyphs in UTF-8 without trailing spaces, each with a line feed.
std::string PlainText(const Rendering& rendering);

}  // namespace view
