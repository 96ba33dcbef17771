/*
 * Holds the code page 437 conversions against tables of written-out pairs: single bytes to glyphs,
 * whole texts in both directions, and the decoding of one UTF-8 character at a time. The two
 * directions are not inverses: byte 1 shows as ☺, but ☺ comes back as "?". Malformed UTF-8 must
 * neither stop a conversion nor swallow the bytes after it.
 */
#include "text/glyphs.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

TEST(Glyphs, FollowCodePage437) {
  struct Case {
    int code;
    const char* glyph;
  };
  const Case kCases[] = {
      {0, " "},   {1, "☺"},        {2, "☻"},   {7, "•"},   {13, "♪"},
      {27, "←"},  {31, "▼"},       {32, " "},  {65, "A"},  {126, "~"},
      {127, "⌂"}, {128, "Ç"},      {158, "₧"}, {159, "ƒ"}, {176, "░"},
      {179, "│"}, {191, "┐"},      {192, "└"}, {194, "┬"}, {195, "├"},
      {196, "─"}, {217, "┘"},      {218, "┌"}, {219, "█"}, {224, "α"},
      {225, "ß"}, {230, "µ"},      {249, "∙"}, {250, "·"}, {251, "√"},
      {254, "■"}, {255, "\u00A0"},
  };
  for (const Case& c : kCases) {
    EXPECT_STREQ(c.glyph, GlyphFor(static_cast<uint8_t>(c.code))) << c.code;
  }
}

TEST(Glyphs, TextsGoBetweenCodePage437AndUtf8) {
  // The byte 0xff gives U+00A0, so the expected text ends in a no-break space, not in code 32.
  EXPECT_EQ("Müller ─☺ ", Utf8FromCodePage437("M\x81ller \xc4\x01\xff"));
  struct Case {
    const char* utf8;
    const char* code_page_437;
  };
  const Case kCases[] = {
      {"TOPTEN.BUL", "TOPTEN.BUL"},
      {"Müller ─█ ", "M\x81ller \xc4\xdb\xff"},
      {"☺\x01\n\x7f", "????"},  // only 127-255 glyphs are taken back
      {"⌂", "\x7f"},
      {"€ 中", "? ?"},                             // not in the table
      {"\xc3 \xc0\xaf \xed\xa0\x80", "? ?? ???"},  // not UTF-8
  };
  // Each malformed byte costs its own "?": \xed\xa0\x80 fails at \xed, then at each of the two
  // continuation bytes, giving three.
  for (const Case& c : kCases) {
    EXPECT_EQ(c.code_page_437, CodePage437FromUtf8(c.utf8)) << c.utf8;
  }
}

TEST(Glyphs, NextUtf8CharacterTakesOnlyWellFormedSequences) {
  struct Case {
    std::string text;
    int32_t character;
    size_t length;
  };
  const Case kCases[] = {
      {"A", 'A', 1},
      {"\xc3\xbc", 0xfc, 2},
      {"\xe2\x94\x80", 0x2500, 3},
      {"\xf0\x9f\x98\x80", 0x1f600, 4},
      {"\xc3", -1, 1},  // cut short
      {"\xe2\x94", -1, 1},
      {"\x80", -1, 1},      // a continuation byte alone
      {"\xc0\x80", -1, 1},  // overlong
      {"\xe0\x80\x80", -1, 1},
      {"\xed\xa0\x80", -1, 1},      // a surrogate
      {"\xf4\x90\x80\x80", -1, 1},  // beyond U+10FFFF
      {"\xff", -1, 1},
  };
  for (const Case& c : kCases) {
    // Starting from 0, the index afterwards equals the bytes consumed, which is 1 for every
    // failure, however long the sequence.
    size_t at = 0;
    EXPECT_EQ(c.character, NextUtf8Character(c.text, &at)) << c.text;
    EXPECT_EQ(c.length, at) << c.text;
  }
}

}  // namespace
}  // namespace text
