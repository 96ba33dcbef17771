#include "bbsdata/user_stats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bbsdata/bbs_test_fixture.h"
#include "bbsdata/stats_table.h"
#include "run/settings.h"
#include "testing/record_writer.h"

namespace bbsdata {
namespace {

using fixture::UserFields;

UserFields User(const std::string& name, const std::string& birth_date = "") {
  UserFields u;
  u.name = name;
  u.birthDate = birth_date;
  return u;
}

std::string Holder(char letter) {
  return g_stats.user.holders[HolderIndex(letter)].str();
}

class GatherUserStatsTest : public BbsTest {};

TEST_F(GatherUserStatsTest, AnEmptyFileCountsNobodyAndLeavesTheYoungestAtZero) {
  g_stats.user.countedUsers = 9;
  WriteUsers({});
  GatherUserStats();
  const UserSection& s = g_stats.user;
  EXPECT_EQ(0u, s.countedUsers);
  EXPECT_EQ(0, s.ageSum);
  EXPECT_EQ(0, s.s);
  EXPECT_EQ(0, s.t);
  EXPECT_TRUE(g_stats.user.holders[HolderIndex('S')].empty());
  EXPECT_EQ("11 Reading Kestrane user file (USERS.DAT)", Status());
}

TEST_F(GatherUserStatsTest, FiltersByFlagsAndSecurityLevels) {
  struct Case {
    uint8_t low, high, level, flags;
    bool counted;
  };
  const Case kCases[] = {
      {0, 0, 0, 0, false},    {0, 0, 1, 0, true},    {0, 0, 255, 0, true},
      {10, 0, 10, 0, false},  {10, 0, 11, 0, true},  {10, 20, 19, 0, true},
      {10, 20, 20, 0, false}, {10, 20, 11, 0, true}, {0, 1, 0, 0, false},
      {0, 1, 1, 0, false},    {0, 1, 200, 0, false}, {0, 0, 50, 4, true},
      {0, 0, 50, 0xfc, true}, {0, 0, 255, 1, false}, {0, 0, 255, 2, false},
      {0, 0, 255, 3, false},  {0, 0, 50, 0x81, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "low " << int{c.low} << " high "
                                    << int{c.high} << " level " << int{c.level}
                                    << " flags " << int{c.flags});
    run::g_job.lowSecurityLevel = c.low;
    run::g_job.highSecurityLevel = c.high;
    UserFields u = User("ANN", "01/01/90");
    u.securityLevel = c.level;
    u.flags = c.flags;
    u.a = 5;
    WriteUsers({u});
    GatherUserStats();
    EXPECT_EQ(c.counted ? 1u : 0u, g_stats.user.countedUsers);
    EXPECT_EQ(c.counted ? 5 : 0, g_stats.user.a);
  }
}

TEST_F(GatherUserStatsTest, CountsSexLettersInEitherCase) {
  std::vector<UserFields> users;
  for (char sex : {'M', 'm', 'F', 'f', 'f', ' ', 'X', '\0'}) {
    users.push_back(User("U"));
    users.back().sex = sex;
  }
  WriteUsers(users);
  GatherUserStats();
  EXPECT_EQ(8u, g_stats.user.countedUsers);
  EXPECT_EQ(2u, g_stats.user.maleCount);
  EXPECT_EQ(3u, g_stats.user.femaleCount);
}

TEST_F(GatherUserStatsTest, StrictlyGreaterValuesTakeTheMaximaAndTiesKeepTheFirst) {
  UserFields ann = User("ANN");
  ann.a = 4, ann.b = 7, ann.c = 7, ann.e = 7, ann.f = 7, ann.g = 2, ann.h = 3;
  ann.j = 4, ann.k = 10, ann.m = 7, ann.n = 7, ann.p = 7, ann.q = 10;
  ann.r = 7;
  UserFields bob = ann;  // ties everywhere but these
  bob.name = "BOB";
  bob.b = 8, bob.e = -1, bob.f = 8, bob.h = 6, bob.n = 8, bob.r = 8;
  UserFields cal = User("CAL");  // unsigned words, a negative long
  cal.c = 65535;
  cal.m = -5;
  UserFields dan = User(std::string(36, 'D') + "TAIL");  // cut to 36
  dan.p = 9;
  WriteUsers({ann, bob, cal, dan});
  GatherUserStats();
  const UserSection& s = g_stats.user;
  EXPECT_EQ(4, s.a);
  EXPECT_EQ(8, s.b);
  EXPECT_EQ(65535, s.c);
  EXPECT_DOUBLE_EQ(2.5, s.d);  // 10 / 4
  EXPECT_EQ(7, s.e);
  EXPECT_EQ(8, s.f);
  EXPECT_EQ(2, s.g);
  EXPECT_EQ(6, s.h);
  EXPECT_DOUBLE_EQ(3.0, s.i);  // 6 / 2
  EXPECT_EQ(4, s.j);
  EXPECT_EQ(10, s.k);
  EXPECT_DOUBLE_EQ(2.5, s.l);  // 10 / 4
  EXPECT_EQ(7, s.m);
  EXPECT_EQ(8, s.n);
  EXPECT_EQ(9, s.p);
  EXPECT_EQ(10, s.q);
  EXPECT_EQ(8, s.r);
  const std::string expected_holders = "ABCDEFGHIJKLMNPQR";
  const std::string holders = "ABCAAB" "ABBAAAAB" "DAB";
  for (size_t i = 0; i < expected_holders.size(); ++i) {
    char letter = expected_holders[i];
    std::string want = holders[i] == 'A'   ? "ANN"
                       : holders[i] == 'B' ? "BOB"
                       : holders[i] == 'C' ? "CAL"
                                           : std::string(36, 'D');
    EXPECT_EQ(want, Holder(letter)) << "statistic " << letter;
  }
}

TEST_F(GatherUserStatsTest, ZerosNegativesAndNegativeRatiosNeverHold) {
  UserFields u = User("ZED", "06/15/90");
  u.e = -1, u.f = -2, u.j = -4, u.k = 10, u.m = -2147483647 - 1, u.n = -3;
  u.h = 0, u.g = 5;  // ratio I 0.0
  u.q = 9;           // ratio D with divisor 0
  WriteUsers({u});
  GatherUserStats();
  const UserSection& s = g_stats.user;
  EXPECT_EQ(1u, s.countedUsers);
  EXPECT_EQ(0.0, s.d);
  EXPECT_EQ(0, s.e);
  EXPECT_EQ(0, s.f);
  EXPECT_EQ(0.0, s.i);
  EXPECT_EQ(0, s.j);
  EXPECT_EQ(0.0, s.l);  // -2.5
  EXPECT_EQ(0, s.m);
  EXPECT_EQ(0, s.n);
  for (char letter : std::string("ACDEFHIJLMNPR")) {
    EXPECT_EQ("", Holder(letter)) << "statistic " << letter;
  }
  EXPECT_EQ("ZED", Holder('G'));
  EXPECT_EQ("ZED", Holder('K'));
  EXPECT_EQ("ZED", Holder('Q'));
}

// The pass settles most users with one comparison of all counters at once;
// a later user who beats a single maximum, whichever, still takes it.
TEST_F(GatherUserStatsTest, ALaterUserWhoBeatsOneMaximumTakesIt) {
  struct Counter {
    char letter;
    void (*set)(UserFields* u, int value);
  };
  const Counter kCounters[] = {
      {'A', [](UserFields* u, int v) { u->a = static_cast<uint16_t>(v); }},
      {'B', [](UserFields* u, int v) { u->b = static_cast<uint16_t>(v); }},
      {'C', [](UserFields* u, int v) { u->c = static_cast<uint16_t>(v); }},
      {'E', [](UserFields* u, int v) { u->e = v; }},
      {'F', [](UserFields* u, int v) { u->f = v; }},
      {'G', [](UserFields* u, int v) { u->g = static_cast<uint16_t>(v); }},
      {'H', [](UserFields* u, int v) { u->h = static_cast<uint16_t>(v); }},
      {'J', [](UserFields* u, int v) { u->j = v; }},
      {'K', [](UserFields* u, int v) { u->k = v; }},
      {'M', [](UserFields* u, int v) { u->m = v; }},
      {'N', [](UserFields* u, int v) { u->n = v; }},
      {'P', [](UserFields* u, int v) { u->p = static_cast<uint16_t>(v); }},
      {'Q', [](UserFields* u, int v) { u->q = static_cast<uint16_t>(v); }},
      {'R', [](UserFields* u, int v) { u->r = static_cast<uint8_t>(v); }},
  };
  for (const Counter& beaten : kCounters) {
    SCOPED_TRACE(beaten.letter);
    // The first user holds 200 everywhere (40000 in the unsigned words, so
    // that their high bit is set), the second is below it everywhere but
    // one counter.
    UserFields first = User("FIRST");
    UserFields second = User("SECOND");
    for (const Counter& c : kCounters) {
      bool word = c.letter == 'A' || c.letter == 'B' || c.letter == 'C' ||
                  c.letter == 'G' || c.letter == 'H' || c.letter == 'P' ||
                  c.letter == 'Q';
      c.set(&first, word ? 40000 : 200);
      c.set(&second, c.letter == beaten.letter ? (word ? 40001 : 201) : 1);
    }
    WriteUsers({first, second});
    GatherUserStats();
    for (const Counter& c : kCounters) {
      EXPECT_EQ(c.letter == beaten.letter ? "SECOND" : "FIRST", Holder(c.letter))
          << "statistic " << c.letter;
    }
  }
}

TEST(UserRatio, DividesThePairsAndGivesZeroForAZeroDivisor) {
  struct Case {
    char ratio;
    uint16_t a, q, g, h;
    int32_t j, k;
    double expected;
  };
  const Case kCases[] = {
      {'D', 4, 10, 0, 0, 0, 0, 2.5},     {'D', 0, 9, 0, 0, 0, 0, 0.0},
      {'D', 65535, 65535, 0, 0, 0, 0, 1.0},
      {'I', 0, 0, 4, 1, 0, 0, 0.25},     {'I', 0, 0, 0, 7, 0, 0, 0.0},
      {'L', 0, 0, 0, 0, -4, 10, -2.5},   {'L', 0, 0, 0, 0, 0, 5, 0.0},
      {'L', 0, 0, 0, 0, 3, 0, 0.0},
  };
  for (const Case& c : kCases) {
    UserRecord u;
    u.counterA = c.a, u.counterQ = c.q, u.counterG = c.g, u.counterH = c.h;
    u.counterJ = c.j, u.counterK = c.k;
    EXPECT_DOUBLE_EQ(c.expected, UserRatio(u, c.ratio)) << c.ratio;
  }
}

struct AgeCase {
  const char* birth;  // the eight stored positions
  int year, month, day;
  int age;
};

const AgeCase kAgeCases[] = {
    {"12/25/70", 2026, 12, 24, 55},  // birthday not yet reached
    {"12/25/70", 2026, 12, 25, 56},  // the birthday counts as reached
    {"12/25/70", 1996, 12, 24, 25},  {"12/25/70", 1996, 12, 25, 26},
    {"13/01/70", 1996, 6, 15, 25},   // month 13 lies after June
    {"05/01/96", 2026, 6, 15, 30},   // a year above the current one
    {"01/01/99", 2000, 6, 15, 1},    {"06/15/26", 2026, 6, 15, 0},
    {"12/25/26", 2026, 12, 24, 99},  // later this year: below 0
    {"\0\0\0\0\0\0\0\0", 1996, 6, 15, 96},
    {"\0\0\0\0\0\0\0\0", 2026, 6, 15, 26},
    {"1/5/70\0\0", 2026, 6, 15, 26},  // "1/", "/7" and two zero bytes
    {" 5/ 9/70", 2026, 5, 8, 55},     // a leading blank is skipped
    {"5 /9 /70", 2026, 5, 8, 56},     // a trailing one is not
    {"AB/CD/EF", 2026, 6, 15, 26},
    {"-1/01/70", 2026, 1, 1, 56},
    {"06/15/-5", 2026, 6, 15, 31},
    {"99/99/99", 2026, 6, 15, 26},    // digits beyond any calendar
    {"06:15:70", 2026, 6, 15, 56},    // the separators are not read
    {"0:/15/70", 2026, 6, 15, 56},    // a colon just above the digits
};

TEST(UserAge, AgesTwoDigitYearsAcrossTheCentury) {
  for (const AgeCase& c : kAgeCases) {
    UserRecord user;
    std::memcpy(user.birthDate, c.birth, 8);
    user.birthDateLength = 0;  // the pieces are read whatever the length
    platform::LocalTime today;
    today.year = c.year, today.month = c.month, today.day = c.day;
    EXPECT_EQ(c.age, UserAge(user, today))
        << std::string(c.birth, 8) << " on " << c.month << "/" << c.day << "/"
        << c.year;
  }
}

// The pass ages birth dates of digits by a quicker way than other ones;
// both give the ages UserAge gives.
TEST_F(GatherUserStatsTest, AgesEveryBirthDateAsUserAgeDoes) {
  for (const AgeCase& c : kAgeCases) {
    SCOPED_TRACE(std::string(c.birth, 8));
    SetToday(c.year, c.month, c.day);
    WriteUsers({User("U", std::string(c.birth, 8))});
    GatherUserStats();
    EXPECT_EQ(c.age, g_stats.user.ageSum);
    EXPECT_EQ(c.age, g_stats.user.t);
  }
}

TEST_F(GatherUserStatsTest, AgesGiveTheSumTheYoungestAndTheOldest) {
  SetToday(2026, 6, 15);
  WriteUsers({User("THIRTY", "01/01/96"), User("TWENTY", "01/01/06"),
              User("ALSO TWENTY", "02/02/06"), User("FORTY", "01/01/86"),
              User("ALSO FORTY", "01/01/86")});
  GatherUserStats();
  const UserSection& s = g_stats.user;
  EXPECT_EQ(150, s.ageSum);
  EXPECT_EQ(20, s.s);
  EXPECT_EQ("TWENTY", Holder('S'));
  EXPECT_EQ(40, s.t);
  EXPECT_EQ("FORTY", Holder('T'));
}

TEST_F(GatherUserStatsTest, AYoungestWithoutANameLeavesTheYoungestAtZero) {
  WriteUsers({User("OLD", "01/01/80"), User("", "01/01/20")});
  GatherUserStats();
  EXPECT_EQ(0, g_stats.user.s);
  EXPECT_EQ("", Holder('S'));
  EXPECT_EQ(46, g_stats.user.t);
}

TEST_F(GatherUserStatsTest, TheAgeUsesTheClock) {
  WriteUsers({User("ANN", "12/25/70")});
  SetToday(2026, 12, 24);
  GatherUserStats();
  EXPECT_EQ(55, g_stats.user.t);
  SetToday(2026, 12, 25);
  GatherUserStats();
  EXPECT_EQ(56, g_stats.user.t);
}

TEST_F(GatherUserStatsTest, AFileEndingInsideARecordIsAReadingError) {
  UserFields u = User("ANN");
  u.a = 3;
  std::string two = fixture::UsersFileBytes({u, u});
  struct Case {
    std::string bytes;
    uint32_t processed;
  };
  const Case kCases[] = {
      {two + std::string(100, 'x'), 2},
      {std::string(100, 'x'), 0},
      {two.substr(0, kUserRecordSize + 693), 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bytes.size());
    Write("USERS.DAT", c.bytes);
    EXPECT_EQ(0, ExitCodeOf([] { GatherUserStats(); }));
    // The whole records were processed before the end.
    EXPECT_EQ(c.processed, g_stats.user.countedUsers);
    EXPECT_EQ("12 Error reading from USERS.DAT.", Status());
  }
}

TEST_F(GatherUserStatsTest, AMissingFileIsAnOpeningError) {
  g_stats.user.countedUsers = 4;
  EXPECT_EQ(0, ExitCodeOf([] { GatherUserStats(); }));
  EXPECT_EQ(4u, g_stats.user.countedUsers);  // the section is untouched
  EXPECT_EQ("12 Error opening USERS.DAT.", Status());
}

TEST_F(GatherUserStatsTest, ASecondPassReplacesTheUserSectionOnly) {
  UserFields low = User("LOW", "01/01/70");
  low.securityLevel = 5;
  low.sex = 'F';
  low.a = 50, low.e = 50;
  UserFields high = User("HIGH", "01/01/90");
  high.securityLevel = 20;
  high.a = 10;
  WriteUsers({low, high});
  g_stats.history.dayCount = 12;
  GatherUserStats();
  EXPECT_EQ(2u, g_stats.user.countedUsers);
  EXPECT_EQ("LOW", Holder('A'));

  run::g_job.lowSecurityLevel = 10;
  GatherUserStats();
  const UserSection& s = g_stats.user;
  EXPECT_EQ(1u, s.countedUsers);
  EXPECT_EQ(1u, s.maleCount);
  EXPECT_EQ(0u, s.femaleCount);
  EXPECT_EQ(36, s.ageSum);
  EXPECT_EQ(10, s.a);
  EXPECT_EQ("HIGH", Holder('A'));
  EXPECT_EQ(0, s.e);
  EXPECT_EQ("", Holder('E'));
  EXPECT_EQ(36, s.s);
  EXPECT_EQ(36, s.t);
  EXPECT_EQ(12, g_stats.history.dayCount);
}

TEST_F(GatherUserStatsTest, OversizedLengthBytesStayInsideTheRecord) {
  UserFields u = User(std::string(231, 'W'), "06/15/96");
  u.nameLength = 255;
  u.birthDateLength = 255;
  u.a = 1;
  WriteUsers({u});
  GatherUserStats();
  EXPECT_EQ(std::string(36, 'W'), Holder('A'));
  EXPECT_EQ(30, g_stats.user.t);
}

// Counts past 65,535 must not wrap: with 16-bit counts a large BBS would
// show a few thousand users and an average age in the thousands.
TEST_F(GatherUserStatsTest, CountsDoNotWrapOnALargeBbs) {
  const int kUsers = 65536 + 65536 + 10;
  std::vector<UserFields> users(kUsers, User("U", "06/15/96"));
  for (int i = 0; i < kUsers; i += 2) users[i].sex = 'F';
  WriteUsers(users);
  GatherUserStats();
  EXPECT_EQ(uint32_t{kUsers}, g_stats.user.countedUsers);
  EXPECT_EQ(uint32_t{kUsers / 2}, g_stats.user.maleCount);
  EXPECT_EQ(uint32_t{kUsers / 2}, g_stats.user.femaleCount);
  EXPECT_EQ(30 * kUsers, g_stats.user.ageSum);
}

}  // namespace
}  // namespace bbsdata
