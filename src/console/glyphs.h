#pragma once

// The glyphs of code page 437, the character set of the console, the
// templates and the bulletins, as UTF-8.

#include <cstdint>

namespace console {

// The UTF-8 glyph of a code page 437 byte: 32-126 as ASCII, code 0 as a
// space, 1-31 and 127 as their graphic glyphs, 128-255 as the standard
// table.
const char* GlyphFor(uint8_t character);

}  // namespace console
