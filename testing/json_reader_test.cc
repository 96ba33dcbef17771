// The tests' JSON reader: it must take what a JSON parser takes and refuse
// what one refuses, or the checks of --json that rest on it prove nothing.

#include "testing/json_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(JsonReader, ReadsEveryKindOfValueAndDecodesTheEscapes) {
  // The spaces at both ends and the CR LF inside check that white space is skipped around values
  // as well as between members.
  const fixture::JsonValue document = fixture::ParseJson(
      " {\"a\": {\"b\": [1, -2.5e1, true, false, null]},\r\n"
      "  \"s\": \"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00fc\\u263A\\ud83d\\ude00\","
      "  \"e\": {}, \"z\": 0.25} ");
  ASSERT_TRUE(document.IsObject());
  // Keys keep the order of the document, not an alphabetical one.
  EXPECT_EQ((std::vector<std::string>{"a", "s", "e", "z"}), document.keys);
  const fixture::JsonValue* list = document.AtPath("a.b");
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(5u, list->items.size());
  EXPECT_EQ(1, list->items[0].number);
  EXPECT_EQ(-25, list->items[1].number);
  EXPECT_TRUE(list->items[2].boolean);
  EXPECT_EQ(fixture::JsonValue::Kind::kBoolean, list->items[3].kind);
  EXPECT_FALSE(list->items[3].boolean);
  EXPECT_EQ(fixture::JsonValue::Kind::kNull, list->items[4].kind);
  // The surrogate pair must come out as the one character U+1F600, and \/ as a plain slash.
  EXPECT_EQ("\"\\/\b\f\n\r\t\u00fc\u263a\U0001F600", document.Find("s")->text);
  EXPECT_TRUE(document.Find("e")->IsObject());
  EXPECT_EQ(0.25, document.AtPath("z")->number);
  // The three misses differ: a word used as an array index, a key the object lacks, and a step
  // into a string.
  EXPECT_EQ(nullptr, document.AtPath("a.b.c"));
  EXPECT_EQ(nullptr, document.AtPath("a.x"));
  EXPECT_EQ(nullptr, document.AtPath("s.x"));
}

TEST(JsonReader, RefusesWhatIsNotJson) {
  const std::string kNotJson[] = {
      "",
      "{",
      "{\"a\": 1,}",
      "[1 2]",
      "[1,]",
      "{\"a\" 1}",
      "{a: 1}",
      "{\"a\": 1, \"a\": 2}",
      "01",
      "1.",
      "1e",
      "-",
      "+1",
      ".5",
      "tru",
      "nul",
      "\"no end",
      "\"tab\there\"",
      "\"\\x\"",
      "\"\\u12g4\"",
      "\"\\ud83d\"",
      "\"\\ude00\"",
      "\"\\ud83d\\u0041\"",
      "{} {}",
      "1 // comment",
      "'single'",
      std::string(100, '['),
  };
  // Another exception type would fail too, such as one from substr past the end. The hundred
  // brackets pass the depth limit before the text runs out.
  for (const std::string& text : kNotJson) {
    EXPECT_THROW(fixture::ParseJson(text), fixture::JsonSyntaxError) << text;
  }
}

}  // namespace
