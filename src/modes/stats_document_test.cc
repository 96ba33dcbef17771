/*
 * Table test of JsonString: what it escapes, and what, like a slash or an umlaut, passes
 * unchanged.
 */
#include "modes/stats_document.h"

#include <gtest/gtest.h>

#include <string>

namespace modes {
namespace {

TEST(JsonString, EscapesWhatJsonAndAScriptInAPageNeed) {
  struct Case {
    std::string text;
    std::string json;
  };
  // The control-character text gives its length, 8, because it holds a NUL, where a plain literal
  // would end.
  const Case kCases[] = {
      {"Ines Calloway", "\"Ines Calloway\""},
      {"\"Q\" \\ /", "\"\\\"Q\\\" \\\\ /\""},
      {"<Sysop> & Co", "\"\\u003cSysop\\u003e \\u0026 Co\""},
      {std::string("a\0b\x01\x1f\t\r\n", 8),
       "\"a\\u0000b\\u0001\\u001f\\t\\r\\n\""},
      {"\u2028\u2029 M\u00fcller \u2500",
       "\"\\u2028\\u2029 M\u00fcller \u2500\""},
      {"", "\"\""},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.json, JsonString(c.text)) << c.text;
}

}  // namespace
}  // namespace modes
