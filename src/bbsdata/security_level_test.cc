/*
 * Runs the parser over a table of texts and compares all three result fields, so a failed
 * conversion must also leave both numbers at 0.
 */
#include "bbsdata/security_level.h"

#include <gtest/gtest.h>

namespace bbsdata {
namespace {

TEST(ParseSecurityLevel, KeepsTheLowEightBitsOfWhatConverts) {
  struct Case {
    const char* text;
    bool isNumber;
    int32_t written;
    int level;
  };
  // 300 is 256 + 44, so 44 remains; $1FF is hexadecimal for 511, or 256 + 255, so 255 remains.
  const Case kCases[] = {
      {"10", true, 10, 10},
      {"255", true, 255, 255},
      {"256", true, 256, 0},
      {"300", true, 300, 44},
      {"-1", true, -1, 255},
      {"$1FF", true, 511, 255},
      {"2147483647", true, 2147483647, 255},
      // What does not convert sets no level.
      {"", false, 0, 0},
      {"2147483648", false, 0, 0},
      {"5X", false, 0, 0},
  };
  for (const Case& c : kCases) {
    const SecurityLevel parsed = ParseSecurityLevel(c.text);
    EXPECT_EQ(c.isNumber, parsed.isNumber) << c.text;
    EXPECT_EQ(c.written, parsed.written) << c.text;
    EXPECT_EQ(c.level, parsed.level) << c.text;
  }
}

}  // namespace
}  // namespace bbsdata
