#include "check/shown_width.h"

#include <gtest/gtest.h>

#include <string>

namespace check {
namespace {

TEST(ShownWidth, ColourAndLeadInCodesTakeNoColumn) {
  struct Case {
    std::string line;
    int columns;
  };
  const Case kCases[] = {
      {"", 0},           {"abc", 3},  {"|15abc`0Fd~SCe~SP~DA", 5},
      {"|00|31|99", 0},  // every "|dd" shows nothing, a colour or not
      {"`ff`A0", 0},     {"|1", 2},   {"|1A", 3},
      {"`0G", 3},        {"|123", 1},  // "|12", then "3"
      {"~S", 2},         {"~sc", 3},   // the lead-in codes are upper case
      {"\t\x01\xc4", 3},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.columns, ShownWidth(c.line)) << c.line;
  }
}

}  // namespace
}  // namespace check
