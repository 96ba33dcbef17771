#include "bulletin/field_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bulletin/names.h"
#include "bulletin/scan_state.h"

namespace bulletin {
namespace {

class FieldFormatTest : public ::testing::Test {
 protected:
  // A scan state standing on the last character of a code at the front of
  // line: code_length characters long, its field already set.
  static ScanState At(const std::string& line, int code_length,
                      const std::string& field) {
    ScanState state;
    state.line = line;
    state.position = static_cast<uint16_t>(code_length);
    state.field = field;
    state.output = "<";
    return state;
  }

  NameTables names_;
};

TEST_F(FieldFormatTest, DateStyles) {
  names_.months[7] = "July";
  names_.months[11] = "November";
  struct Case {
    const char* line;
    const char* date;
    const char* field;
    int position;  // after the style
  };
  const Case kCases[] = {
      {"@DAD", "11/05/96", "5", 4},
      {"@DAM", "11/05/96", "11", 4},
      {"@DAY", "11/05/96", "96", 4},
      {"@DAT", "11/05/96", "November", 4},
      {"@DAt", "11/05/96", "November", 4},
      {"@DAd", "11/17/96", "17", 4},
      {"#HD", "07/03/1997", "3", 3},
      {"#HM", "07/03/1997", "7", 3},
      {"#HY", "07/03/1997", "1997", 3},
      {"#HT", "07/03/1997", "July", 3},
      {"#HT{3", "07/03/1997", "July", 3},
      // Month 3 has no name yet: T gives an empty field.
      {"#HT", "03/07/1997", "", 3},
      // Not a month number: T leaves the field as it is.
      {"#MT", "13/01/97", "13/01/97", 3},
      {"#MT", "xx/01/97", "xx/01/97", 3},
      {"#MD", "00/00/00", "0", 3},
      // Any other letter is text for the scan; nothing after the code.
      {"@DAX", "11/05/96", "11/05/96", 3},
      {"@DA", "11/05/96", "11/05/96", 3},
      {"@DA{2", "11/05/96", "11/05/96", 3},
      // Y only knows 8 and 10 characters, but takes its letter anyway.
      {"#MY", "1/5/1996", "96", 3},
      {"#MY", "01/05/199", "01/05/199", 3},
      {"#MY", "", "", 3},
      // Dates too short for the style read nothing beyond themselves.
      {"#MD", "", "", 3},
      {"#MD", "11/0", "", 3},
      {"#MD", "11/05", "5", 3},
      {"#MM", "", "", 3},
      {"#MM", "1", "", 3},
      {"#MM", "1/", "1/", 3},
      {"#MT", "", "", 3},
      {"#MT", "7", "", 3},
      {"@DAT", "", "", 4},
  };
  for (const Case& c : kCases) {
    int code = std::string(c.line)[0] == '#' ? 2 : 3;
    ScanState state = At(c.line, code, c.date);
    ApplyDateStyle(&state, names_);
    EXPECT_EQ(c.field, state.field.str()) << c.line << " on " << c.date;
    EXPECT_EQ(c.position, state.position) << c.line << " on " << c.date;
    EXPECT_EQ("<", state.output.str()) << "a date style writes no output";
  }
}

TEST_F(FieldFormatTest, WidthCodes) {
  struct Case {
    const char* line;
    const char* field;
    const char* output;
    int position;
  };
  const Case kCases[] = {
      {"!VA{5", "42", "<42   ", 5},
      {"!VA{05", "42", "<42   ", 6},
      {"!VA{1", "42", "<4", 5},
      {"!VA{0", "42", "<", 5},
      {"!VA{2", "42", "<42", 5},
      {"!VA{99", "x", nullptr, 6},
      {"!VA{123", "42", "<42          ", 6},  // then "3" is text
      {"!VA{5}", "42", "<42   ", 5},          // "}" is text
      {"!VA{", "42", "<42", 3},
      {"!VA{x", "42", "<42", 3},
      {"!VA", "42", "<42", 3},
      {"!VA 5", "42", "<42", 3},
      {"!NA{20", "A rather long user name", "<A rather long user n", 6},
      // "{>": spaces in front, a longer field cut at its end all the same.
      {"!VA{>6", "1537", "<  1537", 6},
      {"!VA{>06", "1537", "<  1537", 7},
      {"!VA{>2", "1537", "<15", 6},
      {"!VA{>0", "1537", "<", 6},
      {"!VA{>4", "1537", "<1537", 6},
      {"!VA{>123", "42", "<          42", 7},  // then "3" is text
      {"!VA{>", "42", "<42", 3},               // no digit: text
      {"!VA{>x", "42", "<42", 3},
      {"!VA{<5", "42", "<42", 3},
      {"!VA>5", "42", "<42", 3},
      {"!NA{>8", "", "<        ", 6},  // an empty place is padded too
  };
  for (const Case& c : kCases) {
    ScanState state = At(c.line, 3, c.field);
    ApplyWidthCode(&state);
    std::string want = c.output ? c.output : "<x" + std::string(98, ' ');
    EXPECT_EQ(want, state.output.str()) << c.line;
    EXPECT_EQ(c.position, state.position) << c.line;
  }
}

TEST_F(FieldFormatTest, WidthCodeAppendsOnlyWhatFits) {
  ScanState state = At("!VA{10", 3, "value");
  state.output = std::string(250, '.');
  ApplyWidthCode(&state);
  EXPECT_EQ(std::string(250, '.') + "value", state.output.str());
}

TEST_F(FieldFormatTest, DateStyleThenWidth) {
  ScanState state = At("@DAY{2", 3, "11/05/96");
  ApplyDateStyle(&state, names_);
  ApplyWidthCode(&state);
  EXPECT_EQ("<96", state.output.str());
  EXPECT_EQ(6, state.position);
}

TEST(PercentText, Table) {
  struct Case {
    int64_t part, whole;
    const char* text;
  };
  const Case kCases[] = {
      {0, 0, "0.0%"},
      {5, 0, "0.0%"},
      {720, 1440, "50.0%"},
      {1440, 1440, "100.0%"},
      {0, 1440, "0.0%"},
      {2, 3, "66.7%"},
      {1, 16, "6.3%"},
      {1, 3, "33.3%"},
      {300, 100000, "0.3%"},
      {3, 2, "150.0%"},
      {-1, 4, "-25.0%"},
      // A zero share never shows a minus sign, even over a negative whole.
      {0, -100, "0.0%"},
      // Counts beyond the signed 32-bit range are taken at their value.
      {3000000000LL, 4000000000LL, "75.0%"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.text, PercentText(c.part, c.whole).str())
        << c.part << " of " << c.whole;
  }
}

TEST(TwoDigitText, Table) {
  struct Case {
    uint16_t value;
    const char* text;
  };
  const Case kCases[] = {
      {0, "00"}, {7, "07"}, {12, "12"}, {123, "123"}, {65535, "65535"}};
  for (const Case& c : kCases) {
    EXPECT_EQ(c.text, TwoDigitText(c.value).str()) << c.value;
  }
}

}  // namespace
}  // namespace bulletin
