#pragma once

// A rendering as one self-contained HTML5 page: inline CSS, no script and
// nothing fetched from elsewhere. Each page of the rendering that shows
// something is a block of 80 columns of a monospace font on black, its
// glyphs as Unicode characters and its colours those of the palette; the
// characters that HTML gives a meaning to are written as references, so
// that no text of the bulletin (a name like "<Sysop> & Co") can become
// markup.

#include <string>
#include <string_view>

#include "view/rendering.h"

namespace view {

// title: UTF-8 (what is not well-formed UTF-8, and control characters,
// show as U+FFFD).
std::string HtmlPage(const Rendering& rendering, std::string_view title);

// Appends utf8 with the characters that HTML gives a meaning to (& < > "
// ') written as references, so that it stays text in an element or an
// attribute.
void AppendHtmlEscaped(std::string* out, std::string_view utf8);

// title as well-formed UTF-8 without control characters (what is not
// shows as U+FFFD).
std::string CleanTitle(std::string_view title);

}  // namespace view
