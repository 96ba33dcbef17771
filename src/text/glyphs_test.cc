#include "text/glyphs.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace text
