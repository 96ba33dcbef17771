#include "text/byte_search.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

// The first of the three characters, at every place of a text that spans
// several words, with a lookalike byte (one bit apart, or with the high
// bit set) before it.
TEST(ByteSearchTest, FindsTheFirstOfThreeCharactersAtEveryPlace) {
  for (char wanted : {'!', '@', '#'}) {
    for (int length = 0; length <= 40; ++length) {
      for (int at = 0; at <= length; ++at) {
        const size_t end = static_cast<size_t>(length);
        const size_t first = static_cast<size_t>(at);
        std::string s(end, '"');
        for (size_t i = 0; i < first; ++i) {
          s[i] = i % 3 == 0 ? '\xA1' : i % 3 == 1 ? '\xC0' : '\x33';
        }
        if (first < end) s[first] = wanted;
        // Another one later must not count first.
        if (first + 1 < end) s[first + 1] = '!';
        EXPECT_EQ(at, FindAnyOf(s.data(), 0, length, '!', '@', '#'))
            << wanted << " at " << at << " of " << length;
      }
    }
  }
}

TEST(ByteSearchTest, StartsAtFromAndStopsAtTheEnd) {
  const std::string s = "#abcdefgh#ijklmnop#qr";
  EXPECT_EQ(0, FindAnyOf(s.data(), 0, 21, '#', '#', '#'));
  EXPECT_EQ(9, FindAnyOf(s.data(), 1, 21, '#', '#', '#'));
  EXPECT_EQ(18, FindAnyOf(s.data(), 10, 21, '#', '#', '#'));
  // A match beyond n is none.
  EXPECT_EQ(17, FindAnyOf(s.data(), 10, 17, '#', '#', '#'));
  EXPECT_EQ(21, FindAnyOf(s.data(), 21, 21, '#', '#', '#'));
  // Code 0 is a character like any other.
  const std::string zeros(20, '\0');
  EXPECT_EQ(20, FindAnyOf(zeros.data(), 0, 20, '|', '`', '`'));
  EXPECT_EQ(3, FindAnyOf(zeros.data(), 3, 20, '\0', '`', '`'));
}

}  // namespace
}  // namespace text
