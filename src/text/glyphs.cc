/*
 * Converts between code page 437 bytes and UTF-8 by one table of 256 glyphs. Going to UTF-8 is a
 * direct lookup by byte. Going back decodes one character at a time with NextUtf8Character and
 * searches the upper part of the table for its bytes, so it is slower and does not restore every
 * byte.
 */
#include "text/glyphs.h"

#include <cstddef>

namespace text {
namespace {

// The code page 437 glyph of every byte, as UTF-8.
const char* const kGlyphs[256] = {
    " ", "☺", "☻",  "♥", "♦",  "♣", "♠", "•",
    "◘", "○", "◙",  "♂", "♀",  "♪", "♫", "☼",  // 00
    "►", "◄", "↕",  "‼", "¶",  "§", "▬", "↨",
    "↑", "↓", "→",  "←", "∟",  "↔", "▲", "▼",  // 10
    " ", "!", "\"", "#", "$",  "%", "&", "'",
    "(", ")", "*",  "+", ",",  "-", ".", "/",  // 20
    "0", "1", "2",  "3", "4",  "5", "6", "7",
    "8", "9", ":",  ";", "<",  "=", ">", "?",  // 30
    "@", "A", "B",  "C", "D",  "E", "F", "G",
    "H", "I", "J",  "K", "L",  "M", "N", "O",  // 40
    "P", "Q", "R",  "S", "T",  "U", "V", "W",
    "X", "Y", "Z",  "[", "\\", "]", "^", "_",  // 50
    "`", "a", "b",  "c", "d",  "e", "f", "g",
    "h", "i", "j",  "k", "l",  "m", "n", "o",  // 60
    "p", "q", "r",  "s", "t",  "u", "v", "w",
    "x", "y", "z",  "{", "|",  "}", "~", "⌂",  // 70
    "Ç", "ü", "é",  "â", "ä",  "à", "å", "ç",
    "ê", "ë", "è",  "ï", "î",  "ì", "Ä", "Å",  // 80
    "É", "æ", "Æ",  "ô", "ö",  "ò", "û", "ù",
    "ÿ", "Ö", "Ü",  "¢", "£",  "¥", "₧", "ƒ",  // 90
    "á", "í", "ó",  "ú", "ñ",  "Ñ", "ª", "º",
    "¿", "⌐", "¬",  "½", "¼",  "¡", "«", "»",  // A0
    "░", "▒", "▓",  "│", "┤",  "╡", "╢", "╖",
    "╕", "╣", "║",  "╗", "╝",  "╜", "╛", "┐",  // B0
    "└", "┴", "┬",  "├", "─",  "┼", "╞", "╟",
    "╚", "╔", "╩",  "╦", "╠",  "═", "╬", "╧",  // C0
    "╨", "╤", "╥",  "╙", "╘",  "╒", "╓", "╫",
    "╪", "┘", "┌",  "█", "▄",  "▌", "▐", "▀",  // D0
    "α", "ß", "Γ",  "π", "Σ",  "σ", "µ", "τ",
    "Φ", "Θ", "Ω",  "δ", "∞",  "φ", "ε", "∩",  // E0
    "≡", "±", "≥",  "≤", "⌠",  "⌡", "÷", "≈",
    "°", "∙", "·",  "√", "ⁿ",  "²", "■", "\u00A0",  // F0
};

}  // namespace

const char* GlyphFor(uint8_t character) { return kGlyphs[character]; }

std::string Utf8FromCodePage437(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  // The cast matters where char is signed: byte 0x82 would otherwise be a negative index.
  for (char c : text) utf8 += kGlyphs[static_cast<uint8_t>(c)];
  return utf8;
}

// Returns the code point at *at and moves *at past it. Malformed input gives -1 and moves one byte
// only, so decoding resumes at the very next byte. Example: C3 A9 gives 3, then (3 << 6) | 0x29 =
// 0xE9. At the end of the text it returns 0 and still advances, so callers check *at first.
int32_t NextUtf8Character(std::string_view text, size_t* at) {
  // Reading past the end yields 0, which is no continuation byte, so a sequence cut short is
  // rejected like a malformed one.
  const auto byte = [&text](size_t i) {
    return i < text.size() ? static_cast<uint8_t>(text[i]) : uint8_t{0};
  };
  const uint8_t lead = byte(*at);
  int length = 0;
  int32_t character = 0;
  int32_t smallest = 0;  // below it, the sequence is overlong
  if (lead < 0x80) {
    ++*at;
    return lead;
  } else if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    character = lead & 0x1f;
    smallest = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    character = lead & 0x0f;
    smallest = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    character = lead & 0x07;
    smallest = 0x10000;
  } else {
    ++*at;
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    const uint8_t next = byte(*at + i);
    if ((next & 0xc0) != 0x80) {
      ++*at;
      return -1;
    }
    character = (character << 6) | (next & 0x3f);
  }
  // Rejects overlong forms, such as E0 80 80 for 0, codes above the Unicode range, and surrogates.
  if (character < smallest || character > 0x10ffff ||
      (character >= 0xd800 && character <= 0xdfff)) {
    ++*at;
    return -1;
  }
  *at += length;
  return character;
}

// Gives one byte for each decoded character and "?" for each that has no match, including each
// malformed byte and control codes such as a line feed.
std::string CodePage437FromUtf8(std::string_view text) {
  std::string bytes;
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = at;
    const int32_t character = NextUtf8Character(text, &at);
    if (character >= 32 && character < 127) {
      bytes += static_cast<char>(character);
      continue;
    }
    char code = '?';
    if (character >= 127) {
      const std::string_view glyph = text.substr(start, at - start);
      // Starts at 127, so the glyphs of codes 1 to 31 are not found: "☺" becomes "?", while "√"
      // becomes 0xFB.
      for (int c = 127; c < 256; ++c) {
        if (glyph == kGlyphs[c]) {
          code = static_cast<char>(c);
          break;
        }
      }
    }
    bytes += code;
  }
  return bytes;
}

}  // namespace text
