/*
 * Checks short texts at the edges of their capacity and of their 1-based positions. Texts that are
 * too long are cut without an error, and positions out of range are clamped or ignored, so the
 * tests compare the whole resulting text, not a status. The in-place editing functions and the
 * upper-casing of single characters are covered too.
 */
#include "text/short_string.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

TEST(ShortString, AssignmentKeepsTheFirstCapacityCharacters) {
  const std::string long_text = std::string(100, 'x') + "tail";
  PathText path(long_text);
  EXPECT_EQ(79, path.size());
  EXPECT_EQ(std::string(79, 'x'), path.str());
  ShortString<1> one("ab");
  EXPECT_EQ("a", one.view());
}

// Short texts are copied by blocks that overlap within the text; every
// length, and a text assigned a view of itself, comes out whole.
TEST(ShortString, CopiesEveryLengthAndViewsOfItself) {
  std::string source;
  // 80 different characters, so that a block copied to the wrong place changes the result.
  for (int i = 0; i < 80; ++i) source += static_cast<char>('!' + i);
  // The lengths cross each size at which MoveBytes changes its method: 4, 8, 16 and above 32.
  for (size_t n = 0; n <= 70; ++n) {
    SCOPED_TRACE(n);
    Text copy(std::string_view(source).substr(0, n));
    EXPECT_EQ(source.substr(0, n), copy.str());
    Text appended("ab");
    appended.Append(std::string_view(source).substr(5, n));
    EXPECT_EQ("ab" + source.substr(5, n), appended.str());
    Text shifted(source.substr(0, 70));
    // The view points into the text being assigned. From n = 36 on, source and destination
    // overlap, which works only because all bytes are loaded before the first is stored.
    shifted = shifted.view().substr(70 - n);  // the last n characters
    EXPECT_EQ(source.substr(70 - n, n), shifted.str());
  }
}

TEST(ShortString, CodeZeroIsAnOrdinaryCharacter) {
  // The length 3 is needed, or the string would end at the zero byte.
  std::string with_zero("a\0b", 3);
  Text t(with_zero);
  EXPECT_EQ(3, t.size());
  EXPECT_EQ('\0', t.At(2));
}

TEST(ShortString, JoiningCutsTo255) {
  Text joined = Join(std::string(200, 'a'), std::string(200, 'b'));
  EXPECT_EQ(std::string(200, 'a') + std::string(55, 'b'), joined.str());
}

TEST(Substring, ClampsStartAndCount) {
  struct Case {
    int start, count;
    const char* want;
  };
  // A start below 1 moves to 1 without shortening the count: -3 with count 3 still gives three
  // characters.
  const Case kCases[] = {{7, 2, ""},      {0, 2, "ab"}, {1, -1, ""},
                         {2, 99, "bcde"}, {5, 1, "e"},  {6, 1, ""},
                         {-3, 3, "abc"}};
  for (const Case& c : kCases) {
    EXPECT_EQ(c.want, Substring("abcde", c.start, c.count).str())
        << "start " << c.start << " count " << c.count;
  }
}

TEST(DeleteRange, Table) {
  struct Case {
    int start, count;
    const char* want;
  };
  // Start 0 with count 2 removes "ab", the full count from position 1. Count 999 reaches past the
  // end, so nothing follows the first two characters.
  const Case kCases[] = {{2, 2, "ade"},    {6, 1, "abcde"}, {2, 0, "abcde"},
                         {2, -1, "abcde"}, {3, 999, "ab"},  {0, 2, "cde"},
                         {256, 1, "abcde"}};
  for (const Case& c : kCases) {
    Text s("abcde");
    DeleteRange(s, c.start, c.count);
    EXPECT_EQ(c.want, s.str()) << "start " << c.start << " count " << c.count;
  }
}

TEST(InsertText, InsertsAndCutsToTheCapacity) {
  const std::string full_text = std::string(254, 'a') + "z";
  Text full(full_text);
  // The text is full, so the inserted space pushes out the final "z".
  InsertText(" ", full, 1);
  EXPECT_EQ(" " + std::string(254, 'a'), full.str());

  Text unchanged(std::string(255, 'a'));
  InsertText(" ", unchanged, 256);
  EXPECT_EQ(std::string(255, 'a'), unchanged.str());

  ShortString<5> small("abcd");
  // "abXYcd" is cut to five characters and loses the "d"; the next insertion, at 0 taken as 1,
  // pushes out the "c".
  InsertText("XY", small, 3);
  EXPECT_EQ("abXYc", small.str());
  InsertText("!", small, 0);
  EXPECT_EQ("!abXY", small.str());
  Text tail("ab");
  InsertText("cd", tail, 9);
  EXPECT_EQ("abcd", tail.str());
}

TEST(UpperCaseChar, OnlyAsciiLettersChange) {
  EXPECT_EQ('A', UpperCaseChar('a'));
  EXPECT_EQ('Z', UpperCaseChar('z'));
  EXPECT_EQ('{', UpperCaseChar('{'));
  EXPECT_EQ('`', UpperCaseChar('`'));
  // Codes from 128 on stay as they are, accented letters of code page 437 such as 0x81 (ü)
  // included.
  for (int c = 128; c < 256; ++c) {
    EXPECT_EQ(static_cast<char>(c), UpperCaseChar(static_cast<char>(c))) << c;
  }
}

}  // namespace
}  // namespace text
