/*
 * Drives the code parser and the field maker over short hand-built lines, and checks the text a
 * code gives and the position the scan is left on. Field() does one round: CodeAt finds the code,
 * the state is stood on its last letter, and FieldForCode reads the fixture's four sources, which
 * a test fills whole, sets by hand or leaves at their defaults. The test framework builds a new
 * fixture for each test, so values set in one never reach another. The LongestField tests build
 * extreme sources of their own and hold the promised lengths against fields really made. One
 * further test covers the search for the next start character.
 */
#include "bulletin/codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/code_table.h"
#include "bulletin/field_format.h"
#include "bulletin/job.h"
#include "bulletin/names.h"
#include "bulletin/scan_state.h"
#include "platform/clock.h"
#include "testing/filled_statistics.h"
#include "testing/fixed_clock.h"

namespace bulletin {
namespace {

// The sources begin at their defaults, which the tests of empty forms and of nothing counted rely
// on. Filling them is therefore a step that a test takes itself, not part of the set-up.
class CodesTest : public ::testing::Test {
 protected:
  // Tests that change single values do so after this call, so that their own values stand over the
  // sample ones.
  void FillEverything() {
    fixture::FillStatistics(&stats_, &system_, &job_, &names_);
  }

  // Position is 1-based, as in ScanState, so 0 can only mean that the line had no code at the
  // asked place.
  struct Result {
    std::string field;
    int position;
  };
  // The field of the code that starts at 1-based position start of line,
  // and the position the scan stands on after it.
  Result Field(const std::string& line, int start = 1,
               const platform::LocalTime& now = fixture::Afternoon()) {
    // A new state for each call: text that an earlier code left in valueTexts cannot answer for a
    // source the test has changed since.
    ScanState state;
    state.line = line;
    // Parsed from state.line, not from the argument, because FieldForCode looks at that same line
    // for a "%" after the letter.
    const Code code = CodeAt(state.line, start);
    if (code.family == CodeFamily::kNone) {
      ADD_FAILURE() << "no code at " << start << " of \"" << line << '"';
      return {"", 0};
    }
    // FieldForCode expects the position of the code's last letter: "!VA" at 3 has length 3, so 3 +
    // 3 - 1 = 5.
    state.position = static_cast<uint16_t>(start + code.length - 1);
    // Old text in the field shows up a code that forgets to set it; an expected empty field would
    // otherwise pass without being made.
    state.field = "stale";
    FieldForCode(&state, code, CodeSources{stats_, system_, job_, names_}, now);
    return {state.field.str(), state.position};
  }

  bbsdata::StatsTable stats_;
  bbsdata::SystemRecord system_;
  BulletinJob job_;
  NameTables names_;
};

// Every other byte value passes for text, whatever stands in the array
// beyond the line's end; the first start character is found at every place.
TEST(CodeStartTest, OnlyTheStartCharactersStopTheSearch) {
  // The loop runs over int, since a char counter could not reach 256 and the loop would not end.
  for (int other = 0; other < 256; ++other) {
    const char c = static_cast<char>(other);
    if (CanStartCode(c)) continue;
    // The lengths stand just below, at and just above 8, and go up to 255, the length of the text
    // the line is made from.
    for (int length : {1, 7, 8, 9, 17, 250, 255}) {
      // The whole text is first made of "!", then shortened, so a search that reads past the
      // line's end meets a start character and returns a wrong place.
      text::Text line(std::string(255, '!'));
      line.Truncate(length);
      for (int i = 1; i <= length; ++i) line.chars[i - 1] = c;
      // Nothing found is told by the place just after the line, so a line of 7 gives 8.
      ASSERT_EQ(length + 1, NextCodeStart(line, 1)) << other << " " << length;
      for (char start : {'!', '@', '#'}) {
        // Steps of three visit places 1, 4, 7 and so on; on the longest lines they fall on every
        // remainder modulo 8.
        for (int at = 1; at <= length; at += 3) {
          line.chars[at - 1] = start;
          ASSERT_EQ(at, NextCodeStart(line, 1)) << other << " " << at;
          // The place the search starts from counts too, so a start character right there is
          // found.
          ASSERT_EQ(at, NextCodeStart(line, at));
          if (at < length) {
            // From the next place on the line has no other start character. The last place is left
            // out, as the search would then begin beyond the line.
            ASSERT_EQ(length + 1, NextCodeStart(line, at + 1));
          }
          // Puts the plain byte back, so that the line holds just one start character when the
          // next place is tried.
          line.chars[at - 1] = c;
        }
      }
    }
  }
}

TEST_F(CodesTest, EveryCode) {
  FillEverything();
  // The edges of the counters' ranges, and a holder and a date of its own
  // for each letter, so that each code is seen to show its own entry.
  bbsdata::UserSection& u = stats_.user;
  // These go in after the sample values. 65535 fills 16 bits, 2147483647 is the largest int32_t
  // and 255 fills a byte, so a field made through a narrower or signed type would come out wrong.
  u.a = 65535;
  u.f = 2147483647;
  u.r = 255;
  // O has no place in this list because "!NO" is not a code: the hours of O are made from N and
  // have no holder of their own.
  for (char letter : std::string("ABCDEFGHIJKLMNPQRST")) {
    u.holders[bbsdata::HolderIndex(letter)] =
        std::string("Holder of ") + letter;
  }
  // B is absent for the same reason: "@DB" is not a code, as the share is worked out from A.
  for (char letter : std::string("ACDEFGHIJKL")) {
    // Character 4 is the second digit of the day, so A gives "01/0A/96". That is no real date,
    // which also shows that a date without a style letter is copied as it stands.
    std::string date = "01/02/96";
    date[4] = letter;
    stats_.history.dates[bbsdata::DateIndex(letter)] = date;
  }
  struct Case {
    const char* code;
    const char* field;
  };
  // Some fields are worked out from other counters: "!VO" is N in hours, 150 / 60 = 2.5, shown as
  // 3; "@VB" is 720 of a day's 1440 minutes, 50.0%; "#J" is Q against the system counter, 300 of
  // 100000, 0.3%.
  const Case kCases[] = {
      {"!VA", "65535"},
      {"!VB", "2"},
      {"!VC", "3"},
      {"!VD", "4.3"},
      {"!VE", "-5"},
      {"!VF", "2147483647"},
      {"!VG", "7"},
      {"!VH", "8"},
      {"!VI", "10.0"},
      {"!VJ", "10"},
      {"!VK", "11"},
      {"!VL", "0.0"},
      {"!VM", "13"},
      {"!VN", "150"},
      {"!VO", "3"},
      {"!VP", "16"},
      {"!VQ", "300"},
      {"!VR", "255"},
      {"!VS", "19"},
      {"!VT", "65"},
      {"!VU", "33"},
      {"!NA", "Holder of A"},
      {"!NB", "Holder of B"},
      {"!NC", "Holder of C"},
      {"!ND", "Holder of D"},
      {"!NE", "Holder of E"},
      {"!NF", "Holder of F"},
      {"!NG", "Holder of G"},
      {"!NH", "Holder of H"},
      {"!NI", "Holder of I"},
      {"!NJ", "Holder of J"},
      {"!NK", "Holder of K"},
      {"!NL", "Holder of L"},
      {"!NM", "Holder of M"},
      {"!NN", "Holder of N"},
      {"!NP", "Holder of P"},
      {"!NQ", "Holder of Q"},
      {"!NR", "Holder of R"},
      {"!NS", "Holder of S"},
      {"!NT", "Holder of T"},
      {"@VA", "720"},
      {"@VB", "50.0%"},
      {"@VC", "30"},
      {"@VD", "31"},
      {"@VE", "32"},
      {"@VF", "33"},
      {"@VG", "34"},
      {"@VH", "35"},
      {"@VI", "36"},
      {"@VJ", "37"},
      {"@VK", "-40"},
      {"@VL", "70000"},
      {"@DA", "01/0A/96"},
      {"@DC", "01/0C/96"},
      {"@DD", "01/0D/96"},
      {"@DE", "01/0E/96"},
      {"@DF", "01/0F/96"},
      {"@DG", "01/0G/96"},
      {"@DH", "01/0H/96"},
      {"@DI", "01/0I/96"},
      {"@DJ", "01/0J/96"},
      {"@DK", "01/0K/96"},
      {"@DL", "01/0L/96"},
      {"#A", "2"},
      {"#B", "1"},
      {"#C", "3"},
      {"#D", "12"},
      {"#E", "100000"},
      {"#F", "1:07p"},
      {"#G", "13:07"},
      {"#H", "07/03/1997"},
      {"#I", "Thursday"},
      {"#J", "0.3%"},
      {"#K", "10"},
      {"#L", "200"},
      {"#M", "03/04/95"},
  };
  for (const Case& c : kCases) {
    std::string code = c.code;
    Result upper = Field(code);
    EXPECT_EQ(c.field, upper.field) << code;
    EXPECT_EQ(static_cast<int>(code.size()), upper.position) << code;
    // The letters count in either case, and the code may stand anywhere.
    std::string lower = "x " + code + " y";
    // Starts at index 3, past the start character at index 2. Setting bit 0x20 makes a letter
    // small, but it would turn "@" into a backquote and the code would be lost.
    for (size_t i = 3; i < 2 + code.size(); ++i) lower[i] = lower[i] | 0x20;
    Result lower_result = Field(lower, 3);
    EXPECT_EQ(c.field, lower_result.field) << lower;
    EXPECT_EQ(2 + static_cast<int>(code.size()), lower_result.position)
        << lower;
  }
}

// The places of the rankings show as the plain codes show the maximum;
// place 1 is the maximum. A place without an entry gives an empty field.
TEST_F(CodesTest, PlacesSumsAndAverages) {
  // The sample sums are 100000 for A, 200001 for B and so on up the alphabet, which lets the
  // averages below be followed by hand.
  FillEverything();  // three places each
  struct Case {
    const char* code;
    const char* field;
  };
  // Averages divide by the 3 users or the 12 days: "!V/A" is 100000 / 3 = 33333.3 and "@V/L" is
  // 11010 / 12 = 917.5. "!V+D" is a ratio of sums, Q over A, 1700016 / 100000 = 17.0. "@V/B" sets
  // the minutes of A against 12 whole days, 1000 / 17280 = 5.8%. A leading zero in a place changes
  // nothing, and places 4 and 99 have no entry.
  const Case kCases[] = {
      {"!V1A", "1234"},     {"!V2A", "1233"},     {"!V3A", "1232"},
      {"!V4A", ""},         {"!V99A", ""},        {"!V03A", "1232"},
      {"!V1D", "4.3"},      {"!V2D", "3.3"},      {"!V3L", "-2.0"},
      {"!V1O", "3"},        {"!V2O", "2"},        {"!V1S", "19"},
      {"!V3S", "21"},       {"!V1T", "65"},       {"!V2E", "-6"},
      {"!N1A", "Ann"},      {"!N3T", "Tom 3"},    {"!N4A", ""},
      {"@V1A", "720"},      {"@V3A", "718"},      {"@V1B", "50.0%"},
      {"@V2B", "49.9%"},    {"@V4B", ""},         {"@V2K", "-41"},
      {"@D1A", "11/05/96"}, {"@D2L", "12/21/96"}, {"@D9A", ""},
      {"!V+A", "100000"},   {"!V+R", "1800017"},  {"!V+D", "17.0"},
      {"!V+I", "1.1"},      {"!V+L", "1.1"},      {"!V/A", "33333.3"},
      {"!V/N", "466671.0"}, {"@V+A", "1000"},     {"@V+C", "2001"},
      {"@V+L", "11010"},    {"@V/A", "83.3"},     {"@V/L", "917.5"},
      {"@V/B", "5.8%"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.field, Field(c.code).field) << c.code;
  }
  // Place 1 is the maximum the plain codes show.
  for (char letter : std::string("ABCDEFGHIJKLMNOPQRT")) {
    // O is among the letters although it has no ranking of its own: its places are those of N,
    // shown in hours. S is not, but the table above has its place 1.
    const std::string place = std::string("!V1") + letter;
    EXPECT_EQ(Field(std::string("!V") + letter).field, Field(place).field)
        << place;
  }
}

// Sums beyond 32 bits, negative averages, and nothing counted.
TEST_F(CodesTest, SumsOfNothingAndBeyondThirtyTwoBits) {
  bbsdata::UserSection& u = stats_.user;
  bbsdata::HistorySection& h = stats_.history;
  // With no users, no days and sums of 0, each average and ratio would divide by zero; they must
  // give a plain zero in their usual form instead.
  EXPECT_EQ("0", Field("!V+A").field);
  EXPECT_EQ("0.0", Field("!V/A").field);
  EXPECT_EQ("0.0", Field("!V+D").field) << "no calls at all";
  EXPECT_EQ("0", Field("@V+C").field);
  EXPECT_EQ("0.0", Field("@V/C").field);
  EXPECT_EQ("0.0%", Field("@V/B").field);
  u.countedUsers = 3;
  // The int64_t factor makes the product 64 bits wide; three ints multiplied as int would
  // overflow. 3 * 2147483647 = 6442450941, and divided by the 3 users it is 2147483647.0 again.
  u.totals['E' - 'A'] = int64_t{3} * 2147483647;
  // -7 over 3 users is -2.33, shown as -2.3. The sum for L is K over J, 10 / -4 = -2.5, so a
  // negative divisor must carry its sign into the field.
  u.totals['F' - 'A'] = -7;
  u.totals['J' - 'A'] = -4;
  u.totals['K' - 'A'] = 10;
  EXPECT_EQ("6442450941", Field("!V+E").field);
  EXPECT_EQ("2147483647.0", Field("!V/E").field);
  EXPECT_EQ("-2.3", Field("!V/F").field);
  EXPECT_EQ("-2.5", Field("!V+L").field);
  u.totals['F' - 'A'] = 0;
  EXPECT_EQ("0.0", Field("!V/F").field) << "no minus on 0";
  h.dayCount = 2;
  // 2160 minutes over two days: the average is 1080.0, and the share is 2160 of 2880, 75.0%.
  h.totals[bbsdata::DateIndex('A')] = 1440 + 720;
  EXPECT_EQ("75.0%", Field("@V/B").field);
  EXPECT_EQ("1080.0", Field("@V/A").field);
}

TEST_F(CodesTest, PercentSuffixOfTheSexCounts) {
  FillEverything();
  struct Case {
    const char* line;
    int start;  // of the code
    const char* field;
    int after;
  };
  // The position tells whether the "%" was consumed: "#A%" ends on 3, "#A %" on 2. In "#a%{5" the
  // scan stops on the "%", leaving the width code to be read next. After "#C" and "#J" the "%"
  // stays in the line as plain text, so their position is that of the letter.
  const Case kCases[] = {
      {"#A%", 1, "66.7%", 3},
      {"#B%", 1, "33.3%", 3},
      {"#a%{5", 1, "66.7%", 3},
      {"#A %", 1, "2", 2},
      {"#A", 1, "2", 2},
      {"x#B%y", 2, "33.3%", 4},
      // Only "#A" and "#B" take it.
      {"#C%", 1, "3", 2},
      {"#J%", 1, "0.3%", 2},
  };
  for (const Case& c : kCases) {
    Result r = Field(c.line, c.start);
    EXPECT_EQ(c.field, r.field) << c.line;
    EXPECT_EQ(c.after, r.position) << c.line;
  }
}

TEST_F(CodesTest, DerivedValuesAndShares) {
  bbsdata::UserSection& u = stats_.user;
  struct Case {
    int32_t n;
    const char* o;
  };
  // Minutes become whole hours, halves going away from zero: 89 is 1.48 and gives 1, 30 is 0.5 and
  // gives 1, -30 gives -1. A result of 0 has no minus.
  const Case kMinutes[] = {{150, "3"}, {89, "1"}, {0, "0"},
                           {30, "1"},  {29, "0"}, {-30, "-1"}};
  for (const Case& c : kMinutes) {
    // Only N is set; O has no field to fill, so the code must work it out anew from N.
    u.n = c.n;
    EXPECT_EQ(c.o, Field("!VO").field) << "N = " << c.n;
  }

  // With nobody counted.
  EXPECT_EQ("0", Field("!VU").field);
  EXPECT_EQ("0.0%", Field("#A%").field);
  EXPECT_EQ("0.0%", Field("#B%").field);
  u.countedUsers = 4;
  u.ageSum = 90;  // 22.5 rounds up
  EXPECT_EQ("23", Field("!VU").field);
  // The shares are of men and women together, not of countedUsers, which is still 4 here: 1 of 16
  // is 6.25%, shown as 6.3%, and 15 of 16 is 93.75%, shown as 93.8%. Each is rounded by itself, so
  // the two need not add up to 100.
  u.maleCount = 1;
  u.femaleCount = 15;
  EXPECT_EQ("6.3%", Field("#A%").field);
  EXPECT_EQ("93.8%", Field("#B%").field);
  // True counts beyond the signed 32-bit range.
  u.maleCount = 3000000000u;
  u.femaleCount = 1000000000u;
  u.countedUsers = 4000000000u;
  EXPECT_EQ("3000000000", Field("#A").field);
  EXPECT_EQ("4000000000", Field("#C").field);
  EXPECT_EQ("75.0%", Field("#A%").field);
  EXPECT_EQ("25.0%", Field("#B%").field);

  bbsdata::HistorySection& h = stats_.history;
  // A day has 1440 minutes, so a single one is 0.069%, which still shows as 0.1%.
  const struct {
    uint16_t a;
    const char* share;
  } kDay[] = {{720, "50.0%"}, {1440, "100.0%"}, {0, "0.0%"}, {1, "0.1%"}};
  for (const auto& c : kDay) {
    h.a = c.a;
    EXPECT_EQ(c.share, Field("@VB").field) << "A = " << c.a;
  }

  // A share of a system counter of 0 has nothing to divide by and shows as zero.
  EXPECT_EQ("0.0%", Field("#J").field) << "system counter 0";
  u.q = 300;
  system_.systemCounter = 100000;
  EXPECT_EQ("0.3%", Field("#J").field);
  // In floating point 0 / -100 is a negative zero, which would print with a minus; the field must
  // not have one.
  system_.systemCounter = -100;
  u.q = 0;
  EXPECT_EQ("0.0%", Field("#J").field) << "no minus on a zero share";
}

// A figure on a half, of each kind, which a binary real holds a little
// below the half: each rounds away from zero from its exact value.
TEST_F(CodesTest, HalvesRoundAwayFromZero) {
  bbsdata::UserSection& u = stats_.user;
  bbsdata::HistorySection& h = stats_.history;
  u.countedUsers = 20;
  u.totals['Q' - 'A'] = 17;  // 0.85 messages a caller
  u.totals['A' - 'A'] = 20;
  u.totals['K' - 'A'] = 39;  // 1.95 points spent a point earned
  u.totals['J' - 'A'] = 20;
  u.d = bbsdata::Fraction::Of(17, 20);
  u.i = bbsdata::Fraction::Of(39, 20);
  u.l = bbsdata::Fraction::Of(-39, 20);
  bbsdata::UserRanking& d = u.rankings[bbsdata::HolderIndex('D')];
  d.size = 2;
  d.places[0].value = u.d;
  // 34/40 equals 17/20 with other terms, so "!V1D" and "!V2D" must both show 0.9.
  d.places[1].value = bbsdata::Fraction::Of(34, 40);
  bbsdata::UserRanking& l = u.rankings[bbsdata::HolderIndex('L')];
  l.size = 1;
  l.places[0].value = bbsdata::Fraction::Of(39, 20);
  bbsdata::UserRanking& n = u.rankings[bbsdata::HolderIndex('N')];
  n.size = 1;
  n.places[0].value = 90;  // 1.5 hours
  // 990 over the 20 counted users is 49.5, shown as 50.
  u.ageSum = 990;          // 49.5 years
  u.maleCount = 1;         // 1 of 2000: 0.05%
  u.femaleCount = 1999;
  h.dayCount = 20;
  h.totals[bbsdata::DateIndex('C')] = 17;
  h.totals[bbsdata::DateIndex('A')] = 18;  // 0.0625% of 20 days' minutes
  // 18 / 1440 is 1.25%, shown as 1.3%, both for the maximum and for place 1 of the ranking below.
  h.a = 18;                                // 1.25% of a day
  h.rankings[bbsdata::DateIndex('A')].size = 1;
  h.rankings[bbsdata::DateIndex('A')].places[0].value = 18;
  system_.systemCounter = 8000;  // Q 10 of 8000: 0.125%
  u.q = 10;
  struct Case {
    const char* code;
    const char* field;
  };
  // The sign does not change the rounding: -1.95 gives "-2.0" in "!VL", as 1.95 gives "2.0" in
  // "!V1L".
  const Case kCases[] = {
      {"!VD", "0.9"},  {"!VI", "2.0"},  {"!VL", "-2.0"},  {"!V1D", "0.9"},
      {"!V2D", "0.9"}, {"!V1L", "2.0"}, {"!V/Q", "0.9"},  {"!V+D", "0.9"},
      {"!V+L", "2.0"}, {"@V/C", "0.9"}, {"!V1O", "2"},    {"!VU", "50"},
      {"#A%", "0.1%"}, {"@VB", "1.3%"}, {"@V1B", "1.3%"}, {"@V/B", "0.1%"},
      {"#J", "0.1%"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.field, Field(c.code).field) << c.code;
  }
}

TEST_F(CodesTest, ClockCodes) {
  struct Case {
    int hour, minute;
    const char* twelve;
    const char* twenty_four;
  };
  // In the twelve-hour form hour 0 is 12 with "a" and hour 12 is 12 with "p"; from 13 on 12 is
  // taken off. Hours have no leading zero in either form, minutes do, so 0:05 is "12:05a" and
  // "0:05".
  const Case kCases[] = {
      {0, 5, "12:05a", "0:05"},    {9, 30, "9:30a", "9:30"},
      {12, 0, "12:00p", "12:00"},  {0, 0, "12:00a", "0:00"},
      {11, 59, "11:59a", "11:59"}, {13, 7, "1:07p", "13:07"},
      {23, 59, "11:59p", "23:59"},
  };
  for (const Case& c : kCases) {
    platform::LocalTime now = fixture::Afternoon();
    now.hour = c.hour;
    now.minute = c.minute;
    EXPECT_EQ(c.twelve, Field("#F", 1, now).field);
    EXPECT_EQ(c.twenty_four, Field("#G", 1, now).field);
  }
  platform::LocalTime now = fixture::Afternoon();
  now.month = 12;
  now.day = 25;
  now.year = 2026;
  EXPECT_EQ("12/25/2026", Field("#H", 1, now).field);
  // Month and day below 10 are filled to two digits, unlike the hours above.
  now.month = 3;
  now.day = 7;
  now.year = 1997;
  EXPECT_EQ("03/07/1997", Field("#H", 1, now).field);
}

TEST_F(CodesTest, ThePeriodCodesShowTheBaseAndItsDaysOnlyWithAPeriod) {
  // Without a period both fields are empty. A "0" here would read as a period that began today,
  // which the last case shows is a value of its own.
  EXPECT_EQ("", Field("#N").field);
  EXPECT_EQ("", Field("#O").field);
  // The values after the flag are year, month and day of the base, then the days that "#O" shows.
  stats_.user.period = bbsdata::UserPeriod{true, 2026, 6, 8, 7};
  EXPECT_EQ("06/08/2026", Field("#N").field);
  EXPECT_EQ("7", Field("#O").field);
  // The first day of a store: the base is today's own snapshot.
  stats_.user.period = bbsdata::UserPeriod{true, 2026, 6, 15, 0};
  EXPECT_EQ("0", Field("#o").field);
}

TEST_F(CodesTest, UnsetValuesGiveTheirEmptyForms) {
  EXPECT_EQ("", Field("#I").field) << "Thursday has no name yet";
  // Weekdays count from Sunday as 0. Naming that one must leave Thursday's field empty, and the
  // name appears once the clock's weekday is 0.
  names_.weekdays[0] = "Sunday";
  EXPECT_EQ("", Field("#I").field);
  platform::LocalTime sunday = fixture::Afternoon();
  sunday.weekday = 0;
  EXPECT_EQ("Sunday", Field("#I", 1, sunday).field);
  // Numbers that were never set show as zero, while names and dates that were never set give an
  // empty field.
  EXPECT_EQ("0", Field("#K").field);
  EXPECT_EQ("0", Field("#L").field);
  EXPECT_EQ("", Field("#M").field);
  EXPECT_EQ("", Field("!NA").field);
  EXPECT_EQ("", Field("@DA").field);
  EXPECT_EQ("0", Field("!VS").field) << "S starts at 0";
  EXPECT_EQ("0.0", Field("!VD").field);
}

// The row codes: another counter of the user at a place, as "!V" shows
// it, and nothing for a place without an entry.
TEST_F(CodesTest, RowCodesShowAnotherCounterOfTheSameUser) {
  bbsdata::UserRanking& a = stats_.user.rankings[bbsdata::HolderIndex('A')];
  a.size = 2;
  a.places[0].value = 40;
  a.places[0].name = "Top Caller";
  bbsdata::HolderCounters& top = a.places[0].counters;
  // A B C R G H P Q, then E F J K M N.
  const uint16_t kWords[] = {40, 2, 3, 7, 8, 20, 10, 34};
  const int32_t kLongs[] = {-5, 6, 20, 39, 11, 150};
  // The arrays are filled in the order of the letters given above, so a change of that order in
  // HolderCounters must be made here too.
  std::copy(std::begin(kWords), std::end(kWords), top.words);
  std::copy(std::begin(kLongs), std::end(kLongs), top.longs);
  top.age = 49;
  // Place 2 gets a ranking value but no counters. "!R2AA" therefore shows 0, not 30: a row code
  // reads the counters kept with the place, even for the letter that ranks it.
  a.places[1].value = 30;
  // Copied once both places are set. N then has the same users, and "!R1OQ" finds them too, since
  // the places of O are those of N.
  stats_.user.rankings[bbsdata::HolderIndex('N')] = a;
  struct Case {
    const char* code;
    const char* field;
  };
  const Case kCases[] = {
      {"!R1AA", "40"},  {"!R1AQ", "34"},  {"!R1AR", "7"},   {"!R1AE", "-5"},
      {"!R1AD", "0.9"}, {"!R1AI", "2.5"}, {"!R1AL", "2.0"}, {"!R1AO", "3"},
      {"!R1AS", "49"},  {"!R01AB", "2"},  {"!r1aq", "34"},  {"!R2AA", "0"},
      {"!R3AA", ""},    {"!R1OQ", "34"},  {"!R1NN", "150"}, {"!R99TA", ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.field, Field(c.code).field) << c.code;
    EXPECT_EQ(static_cast<int>(std::string(c.code).size()),
              Field(c.code).position)
        << c.code;
  }
  // Not codes: no place, a place of 0 or 100, a counter without places, a
  // shown counter beyond S.
  for (const char* written : {"!RAQ", "!R0AQ", "!R100AQ", "!R1UA", "!R1AT",
                              "!R1AU", "!R1A", "!R1A1"}) {
    // CodeAt is asked directly, because Field() counts a line without a code as a failure.
    EXPECT_EQ(CodeFamily::kNone, CodeAt(text::Text(written), 1).family)
        << written;
  }
}

// A row code's longest field: a counter of any user, negative ones too.
TEST(LongestField, OfARowCodeIsReached) {
  bbsdata::StatsTable stats;
  bbsdata::UserRanking& a = stats.user.rankings[bbsdata::HolderIndex('A')];
  a.size = 2;
  // Two places are needed, as one user cannot hold the extremes of each counter: place 1 has the
  // lowest long values, with 10 digits and a minus, place 2 the highest.
  for (int place = 0; place < 2; ++place) {
    bbsdata::HolderCounters& c = a.places[place].counters;
    for (uint16_t& word : c.words) word = 65535;
    for (int32_t& counter : c.longs) {
      counter = place == 0 ? INT32_MIN : INT32_MAX;
    }
    // R stays within one byte, so its longest field has 3 digits and not 5.
    c.words[3] = 255;  // R
    c.age = 255;
  }
  // D is 65535 over 1, I too, L -2147483648 over 1.
  bbsdata::HolderCounters& second = a.places[1].counters;
  // Divisors of 1 give the longest ratios: 65535.0 for D and I, -2147483648.0 for L. At place 1
  // these ratios are equal numbers divided, just 1.0. The counters made small here still have
  // their longest values at place 1.
  second.words[0] = 1;          // A
  second.words[4] = 1;          // G
  second.longs[2] = 1;          // J
  second.longs[3] = INT32_MIN;  // K
  bbsdata::SystemRecord system;
  BulletinJob job;
  NameTables names;
  for (char letter : kRowCounterLetters) {
    int longest = 0;
    Code code;
    for (int place = 1; place <= 2; ++place) {
      ScanState state;
      state.line = std::string("!R") + std::to_string(place) + "A" + letter;
      code = CodeAt(state.line, 1);
      ASSERT_EQ(CodeFamily::kUserRowValue, code.family) << letter;
      state.position = static_cast<uint16_t>(code.length);
      FieldForCode(&state, code, CodeSources{stats, system, job, names},
                   fixture::Afternoon());
      longest = std::max(longest, state.field.size());
    }
    // Equality checks both ways: a promise that is too short fails, and so does one that no row
    // can reach.
    EXPECT_EQ(LongestField(code, false, 0).length, longest) << letter;
  }
}

}  // namespace
}  // namespace bulletin

namespace bulletin {
namespace {

// Each code's longest field, which the template checker measures lines by
// and warns of width codes below: the field never grows beyond it, and the
// counters' extremes reach it.
TEST(LongestField, IsReachedAndNeverExceeded) {
  // 40 characters are more than the 36 a holder keeps and the 20 a template's name keeps, so the
  // assignments below fill each to its limit.
  const std::string kFull(40, 'N');
  // Makes the sources for one of three variants, since a share and its counts cannot be longest
  // together. Variant 0 gives counts of 10 digits but shares of 50.0%; the other two give one
  // user, whose share is 100.0% for "#A" or "#B". One user also lets the average age reach 255.
  auto extremes = [&](int variant) {
    bbsdata::StatsTable stats;
    bbsdata::UserSection& u = stats.user;
    u.countedUsers = variant == 0 ? 4294967295u : 1;
    // Variants 1 and 2 make #A% and #B% 100.0%.
    u.maleCount = variant == 0 ? 4294967295u : (variant == 1 ? 1 : 0);
    u.femaleCount = variant == 0 ? 4294967295u : (variant == 1 ? 0 : 1);
    u.ageSum = 255;  // !VU: one user of 255
    u.a = u.b = u.c = u.g = u.h = u.p = u.q = 65535;
    u.d = u.i = 65535;  // 65535 over 1
    // The quotient is 2147483648, one more than an int32_t can hold; as a fraction it is kept
    // whole and shows with its full ten digits.
    u.l = bbsdata::Fraction::Of(INT32_MIN, -1);
    u.e = u.f = u.j = u.k = u.m = u.n = 2147483647;
    u.r = u.s = u.t = 255;
    for (text::NameText& holder : u.holders) holder = kFull;
    u.period = bbsdata::UserPeriod{true, 2099, 12, 31, 2147483647};
    bbsdata::HistorySection& h = stats.history;
    h.a = 65535;
    for (uint16_t& value : h.c_to_j) value = 65535;
    h.k = h.l = h.dayCount = 2147483647;
    for (text::DateText& date : h.dates) date = "12/31/99";
    return stats;
  };
  NameTables names;
  for (text::LabelText& month : names.months) month = kFull;
  for (text::LabelText& day : names.weekdays) day = kFull;
  BulletinJob job;
  job.lowSecurityLevel = job.highSecurityLevel = 255;
  job.dateToIgnore = "12/31/99";
  // Afternoon hours of two digits, which give the longest time in the twelve-hour form: "11:59p"
  // and "12:59p". Month, day and year have all their digits too.
  const platform::LocalTime kClocks[] = {
      fixture::TimeAt(2099, 12, 31, 23, 59, 0, 6),
      fixture::TimeAt(2099, 12, 31, 12, 59, 0, 6)};

  for (int family = 0; family < kFamilyCount; ++family) {
    const CodeFamilyInfo& info = kCodeFamilies[family];
    // The places, sums, averages and charts have tests of their own.
    if (info.selector != Selector::kNone) continue;
    if (info.kind == 'B' || info.kind == 'S') continue;
    for (char letter : info.letters) {
      std::string written(1, info.start);
      // A kind of 0 means a family whose codes are just the start character and a letter, such as
      // "#A".
      if (info.kind != 0) written += info.kind;
      written += letter;
      text::Text plain(written);
      const Code code = CodeAt(plain, 1);
      // The bare code comes first; the "%" and the style letters follow only for codes that take
      // them.
      std::vector<std::string> suffixes = {""};
      if (TakesPercentSign(code)) suffixes.push_back("%");
      if (TakesDateStyle(code)) {
        for (const char* style : {"D", "M", "T", "Y"})
          suffixes.push_back(style);
      }
      for (const std::string& suffix : suffixes) {
        const bool percent = suffix == "%";
        const char style = percent || suffix.empty() ? 0 : suffix[0];
        const FieldReach reach = LongestField(code, percent, style);
        int longest = 0;
        for (int variant = 0; variant < 3; ++variant) {
          // The system counter's extremes: its lowest for #E, -1 for the
          // share of #J.
          for (int32_t counter : {-2147483647 - 1, -1}) {
            for (const platform::LocalTime& now : kClocks) {
              const bbsdata::StatsTable stats = extremes(variant);
              bbsdata::SystemRecord system;
              // The lowest value gives "#E" 10 digits and a minus. For "#J" a small divisor is
              // longest: 65535 against -1 is -6553500.0%.
              system.systemCounter = counter;
              ScanState state;
              state.line = written + suffix;
              state.position = static_cast<uint16_t>(code.length);
              FieldForCode(&state, code, CodeSources{stats, system, job, names},
                           now);
              // FieldForCode makes the whole date and leaves a style letter unread; this step cuts
              // the date to the asked part and moves the position over the letter. The check
              // below, that the scan stands on the line's end, needs it.
              if (TakesDateStyle(code)) ApplyDateStyle(&state, names);
              EXPECT_EQ(state.line.size(), state.position) << written + suffix;
              // Checked for each combination, so that a failure names the very field that is too
              // long.
              EXPECT_LE(state.field.size(), reach.length)
                  << written + suffix << ": " << state.field.str();
              if (state.field.size() > longest) longest = state.field.size();
            }
          }
        }
        // The longest field may come from any variant, counter or clock, so the promise can be
        // compared for equality only after all of them.
        EXPECT_EQ(reach.length, longest) << written + suffix;
      }
    }
  }
}

}  // namespace
}  // namespace bulletin
