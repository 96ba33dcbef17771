#pragma once

// The glyphs of code page 437, the character set of the console, the
// templates and the bulletins, as UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// The UTF-8 glyph of a code page 437 byte: 32-126 as ASCII, code 0 as a
// space, 1-31 and 127 as their graphic glyphs, 128-255 as the standard
// table.
const char* GlyphFor(uint8_t character);

// A code page 437 text (a name, a date, a path) as UTF-8, each byte as its
// glyph.
std::string Utf8FromCodePage437(std::string_view text);

// The character of a UTF-8 text that starts at *at, whose index then moves
// past it; a byte that starts no well-formed character (a stray
// continuation byte, a cut or overlong sequence, a surrogate, beyond
// U+10FFFF) gives -1 and moves on by that one byte. *at must be inside text.
int32_t NextUtf8Character(std::string_view text, size_t* at);

// A UTF-8 text in code page 437, for a field that takes printable
// characters only: ASCII 32-126 stays as it is, a glyph of the bytes
// 127-255 becomes that byte, and anything else (a control character, a
// glyph that only the bytes 1-31 show, a character outside the table, each
// byte that is not well-formed UTF-8) becomes "?".
std::string CodePage437FromUtf8(std::string_view text);

}  // namespace text
