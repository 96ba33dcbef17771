#include "bbsdata/user_stats.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "bbsdata/dates.h"
#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "io/file_error.h"
#include "platform/clock.h"
#include "testing/bbs_test_fixture.h"
#include "testing/fixed_clock.h"
#include "testing/record_writer.h"
#include "testing/section_difference.h"

namespace bbsdata {
namespace {

using fixture::UserFields;

UserFields User(const std::string& name, const std::string& birth_date = "") {
  UserFields u;
  u.name = name;
  u.birthDate = birth_date;
  return u;
}

std::string Holder(const UserSection& section, char letter) {
  return section.holders[HolderIndex(letter)].str();
}

class GatherUserStatsTest : public fixture::BbsTest {
 protected:
  UserSection Gather(const UserFilter& filter = {}) const {
    return GatherUserStats(opener_, data_directory_, filter, today_);
  }
  // The file error of a pass; nothing (and a failure) when it returns.
  std::optional<io::FileError> GatherError() const {
    return FileErrorOf([this] { Gather(); });
  }
};

TEST_F(GatherUserStatsTest, AnEmptyFileCountsNobodyAndLeavesTheYoungestAtZero) {
  WriteUsers({});
  const UserSection s = Gather();
  EXPECT_EQ(0u, s.countedUsers);
  EXPECT_EQ(0, s.ageSum);
  EXPECT_EQ(0, s.s);
  EXPECT_EQ(0, s.t);
  EXPECT_TRUE(s.holders[HolderIndex('S')].empty());
}

TEST_F(GatherUserStatsTest, FiltersByFlagsAndSecurityLevels) {
  struct Case {
    uint8_t low, high, level, flags;
    bool counted;
  };
  const Case kCases[] = {
      {0, 0, 0, 0, false},    {0, 0, 1, 0, true},      {0, 0, 255, 0, true},
      {10, 0, 10, 0, false},  {10, 0, 11, 0, true},    {10, 20, 19, 0, true},
      {10, 20, 20, 0, false}, {10, 20, 11, 0, true},   {0, 1, 0, 0, false},
      {0, 1, 1, 0, false},    {0, 1, 200, 0, false},   {0, 0, 50, 4, true},
      {0, 0, 50, 0xfc, true}, {0, 0, 255, 1, false},   {0, 0, 255, 2, false},
      {0, 0, 255, 3, false},  {0, 0, 50, 0x81, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "low " << int{c.low} << " high " << int{c.high} << " level "
                 << int{c.level} << " flags " << int{c.flags});
    const UserFilter filter{c.low, c.high};
    UserFields u = User("ANN", "01/01/90");
    u.securityLevel = c.level;
    u.flags = c.flags;
    u.a = 5;
    WriteUsers({u});
    const UserSection s = Gather(filter);
    EXPECT_EQ(c.counted ? 1u : 0u, s.countedUsers);
    EXPECT_EQ(c.counted ? 5 : 0, s.a);
    // The plain twin admits the same users.
    const std::string record = fixture::UserRecordBytes(u);
    EXPECT_EQ(
        c.counted,
        UserCounts(
            UserView{reinterpret_cast<const unsigned char*>(record.data())},
            filter));
  }
}

TEST_F(GatherUserStatsTest, CountsSexLettersInEitherCase) {
  std::vector<UserFields> users;
  for (char sex : {'M', 'm', 'F', 'f', 'f', ' ', 'X', '\0'}) {
    users.push_back(User("U"));
    users.back().sex = sex;
  }
  WriteUsers(users);
  const UserSection s = Gather();
  EXPECT_EQ(8u, s.countedUsers);
  EXPECT_EQ(2u, s.maleCount);
  EXPECT_EQ(3u, s.femaleCount);
}

TEST_F(GatherUserStatsTest,
       StrictlyGreaterValuesTakeTheMaximaAndTiesKeepTheFirst) {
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
  const UserSection s = Gather();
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
  const std::string holders =
      "ABCAAB"
      "ABBAAAAB"
      "DAB";
  for (size_t i = 0; i < expected_holders.size(); ++i) {
    char letter = expected_holders[i];
    std::string want = holders[i] == 'A'   ? "ANN"
                       : holders[i] == 'B' ? "BOB"
                       : holders[i] == 'C' ? "CAL"
                                           : std::string(36, 'D');
    EXPECT_EQ(want, Holder(s, letter)) << "statistic " << letter;
  }
}

TEST_F(GatherUserStatsTest, ZerosNegativesAndNegativeRatiosNeverHold) {
  UserFields u = User("ZED", "06/15/90");
  u.e = -1, u.f = -2, u.j = -4, u.k = 10, u.m = -2147483647 - 1, u.n = -3;
  u.h = 0, u.g = 5;  // ratio I 0.0
  u.q = 9;           // ratio D with divisor 0
  WriteUsers({u});
  const UserSection s = Gather();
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
    EXPECT_EQ("", Holder(s, letter)) << "statistic " << letter;
  }
  EXPECT_EQ("ZED", Holder(s, 'G'));
  EXPECT_EQ("ZED", Holder(s, 'K'));
  EXPECT_EQ("ZED", Holder(s, 'Q'));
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
    const UserSection s = Gather();
    for (const Counter& c : kCounters) {
      EXPECT_EQ(c.letter == beaten.letter ? "SECOND" : "FIRST",
                Holder(s, c.letter))
          << "statistic " << c.letter;
    }
  }
}

// The plain way, OfferUser with the age AgeOn gives for each user that
// UserCounts admits, gives the section the pass gives by its faster way:
// users who beat several maxima at once, one at a time or none, in and out
// of the filter, with odd birth dates and without names.
TEST_F(GatherUserStatsTest, GivesTheSectionOfThePlainWay) {
  const char* const kBirthDates[] = {"06/15/90", "12/25/70", "06/16/26",
                                     "1/5/70",   "AB/CD/EF", ""};
  std::vector<UserFields> users;
  for (int i = 0; i < 90; ++i) {
    UserFields u = User(i % 13 == 5 ? "" : "USER " + std::to_string(i),
                        kBirthDates[i % 6]);
    u.securityLevel = static_cast<uint8_t>(i * 37);
    u.flags = i % 11 == 0 ? 2 : 0;
    u.sex = "MmFfX"[i % 5];
    // Values that rise, fall and wrap, each counter on a rhythm of its own;
    // the words pass their high bit.
    u.a = static_cast<uint16_t>(i * 4099), u.b = static_cast<uint16_t>(i % 7);
    u.c = static_cast<uint16_t>(65535 - i), u.e = (i % 9 - 4) * 1000;
    u.f = i * i, u.g = static_cast<uint16_t>(i % 4);
    u.h = static_cast<uint16_t>(i * 3 % 17), u.j = i % 5 - 1;
    u.k = 50 - i, u.m = i == 60 ? 2147483647 : i, u.n = -i;
    u.p = static_cast<uint16_t>(i * 30011), u.q = static_cast<uint16_t>(i % 23);
    u.r = static_cast<uint8_t>(i * 5);
    users.push_back(u);
  }
  WriteUsers(users);
  for (const UserFilter filter : {UserFilter{0, 0}, UserFilter{10, 200}}) {
    SCOPED_TRACE(testing::Message() << int{filter.lowSecurityLevel} << "-"
                                    << int{filter.highSecurityLevel});
    UserSection plain;
    for (const UserFields& u : users) {
      const std::string record = fixture::UserRecordBytes(u);
      const UserView user{
          reinterpret_cast<const unsigned char*>(record.data())};
      if (UserCounts(user, filter)) {
        OfferUser(user, AgeOn(user.BirthDate(), today_), &plain);
      }
    }
    FinishUserSection(&plain);
    ASSERT_GT(plain.countedUsers, 20u);
    EXPECT_EQ("", fixture::UserSectionDifference(plain, Gather(filter)));
  }
}

TEST(UserView, RatiosDivideThePairsAndGiveZeroForAZeroDivisor) {
  struct Case {
    char ratio;
    uint16_t a, q, g, h;
    int32_t j, k;
    double expected;
  };
  const Case kCases[] = {
      {'D', 4, 10, 0, 0, 0, 0, 2.5},        {'D', 0, 9, 0, 0, 0, 0, 0.0},
      {'D', 65535, 65535, 0, 0, 0, 0, 1.0}, {'I', 0, 0, 4, 1, 0, 0, 0.25},
      {'I', 0, 0, 0, 7, 0, 0, 0.0},         {'L', 0, 0, 0, 0, -4, 10, -2.5},
      {'L', 0, 0, 0, 0, 0, 5, 0.0},         {'L', 0, 0, 0, 0, 3, 0, 0.0},
  };
  for (const Case& c : kCases) {
    UserFields f;
    f.a = c.a, f.q = c.q, f.g = c.g, f.h = c.h, f.j = c.j, f.k = c.k;
    const std::string record = fixture::UserRecordBytes(f);
    const UserView u{reinterpret_cast<const unsigned char*>(record.data())};
    const double ratio = c.ratio == 'D'   ? u.RatioD()
                         : c.ratio == 'I' ? u.RatioI()
                                          : u.RatioL();
    EXPECT_DOUBLE_EQ(c.expected, ratio) << c.ratio;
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
    {"12/25/70", 1996, 12, 24, 25},
    {"12/25/70", 1996, 12, 25, 26},
    {"13/01/70", 1996, 6, 15, 25},  // month 13 lies after June
    {"05/01/96", 2026, 6, 15, 30},  // a year above the current one
    {"01/01/99", 2000, 6, 15, 1},
    {"06/15/26", 2026, 6, 15, 0},
    {"12/25/26", 2026, 12, 24, 99},  // later this year: below 0
    {"\0\0\0\0\0\0\0\0", 1996, 6, 15, 96},
    {"\0\0\0\0\0\0\0\0", 2026, 6, 15, 26},
    {"1/5/70\0\0", 2026, 6, 15, 26},  // "1/", "/7" and two zero bytes
    {" 5/ 9/70", 2026, 5, 8, 55},     // a leading blank is skipped
    {"5 /9 /70", 2026, 5, 8, 56},     // a trailing one is not
    {"AB/CD/EF", 2026, 6, 15, 26},
    {"-1/01/70", 2026, 1, 1, 56},
    {"06/15/-5", 2026, 6, 15, 31},
    {"99/99/99", 2026, 6, 15, 26},  // digits beyond any calendar
    {"06:15:70", 2026, 6, 15, 56},  // the separators are not read
    {"0:/15/70", 2026, 6, 15, 56},  // a colon just above the digits
};

// The table of a pass ages birth dates of digits by a quicker way than
// other ones; both give the ages AgeOn gives.
TEST(AgeOn, AgesTwoDigitYearsAcrossTheCentury) {
  for (const AgeCase& c : kAgeCases) {
    SCOPED_TRACE(testing::Message()
                 << std::string(c.birth, 8) << " on " << c.month << "/" << c.day
                 << "/" << c.year);
    const platform::LocalTime today = fixture::TimeAt(c.year, c.month, c.day);
    EXPECT_EQ(c.age, AgeOn(c.birth, today));
    EXPECT_EQ(c.age, AgeTable(today).Of(c.birth));
  }
}

TEST_F(GatherUserStatsTest, AgesEveryBirthDateAsAgeOnDoes) {
  for (const AgeCase& c : kAgeCases) {
    // The pieces are read whatever the length byte says.
    for (int length : {-1, 0}) {
      SCOPED_TRACE(testing::Message()
                   << std::string(c.birth, 8) << " length " << length);
      today_ = fixture::TimeAt(c.year, c.month, c.day);
      UserFields u = User("U", std::string(c.birth, 8));
      u.birthDateLength = length;
      WriteUsers({u});
      const UserSection s = Gather();
      EXPECT_EQ(c.age, s.ageSum);
      EXPECT_EQ(c.age, s.t);
    }
  }
}

TEST_F(GatherUserStatsTest, AgesGiveTheSumTheYoungestAndTheOldest) {
  today_ = fixture::TimeAt(2026, 6, 15);
  WriteUsers({User("THIRTY", "01/01/96"), User("TWENTY", "01/01/06"),
              User("ALSO TWENTY", "02/02/06"), User("FORTY", "01/01/86"),
              User("ALSO FORTY", "01/01/86")});
  const UserSection s = Gather();
  EXPECT_EQ(150, s.ageSum);
  EXPECT_EQ(20, s.s);
  EXPECT_EQ("TWENTY", Holder(s, 'S'));
  EXPECT_EQ(40, s.t);
  EXPECT_EQ("FORTY", Holder(s, 'T'));
}

TEST_F(GatherUserStatsTest, AYoungestWithoutANameLeavesTheYoungestAtZero) {
  WriteUsers({User("OLD", "01/01/80"), User("", "01/01/20")});
  const UserSection s = Gather();
  EXPECT_EQ(0, s.s);
  EXPECT_EQ("", Holder(s, 'S'));
  EXPECT_EQ(46, s.t);
}

TEST_F(GatherUserStatsTest, EveryUserIsAgedOnTheDayGiven) {
  WriteUsers({User("ANN", "12/25/70")});
  today_ = fixture::TimeAt(2026, 12, 24);
  EXPECT_EQ(55, Gather().t);
  today_ = fixture::TimeAt(2026, 12, 25);
  EXPECT_EQ(56, Gather().t);
  // Not on the platform's clock.
  fixture::FixedClock clock(fixture::TimeAt(2000, 1, 1));
  EXPECT_EQ(56, Gather().t);
}

TEST_F(GatherUserStatsTest, AFileEndingInsideARecordIsAReadingError) {
  UserFields u = User("ANN");
  u.a = 3;
  std::string two = fixture::UsersFileBytes({u, u});
  const std::string kFiles[] = {
      two + std::string(100, 'x'),
      std::string(100, 'x'),
      two.substr(0, kUserRecordSize + 693),
  };
  for (const std::string& bytes : kFiles) {
    SCOPED_TRACE(bytes.size());
    Write("USERS.DAT", bytes);
    std::optional<io::FileError> error = GatherError();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(io::FileKind::kUsers, error->kind);
    EXPECT_EQ(io::FileOperation::kReading, error->operation);
    EXPECT_EQ(data_directory_ + "USERS.DAT", error->path);
    EXPECT_EQ(0, error->errorNumber);  // a short record has no errno
  }
}

TEST_F(GatherUserStatsTest, AMissingFileIsAnOpeningError) {
  std::optional<io::FileError> error = GatherError();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(io::FileKind::kUsers, error->kind);
  EXPECT_EQ(io::FileOperation::kOpening, error->operation);
  EXPECT_EQ(data_directory_ + "USERS.DAT", error->path);
  EXPECT_EQ(ENOENT, error->errorNumber);
}

// Each pass builds its section afresh: nothing of an earlier pass stays.
TEST_F(GatherUserStatsTest, ASecondPassStartsAfresh) {
  UserFields low = User("LOW", "01/01/70");
  low.securityLevel = 5;
  low.sex = 'F';
  low.a = 50, low.e = 50;
  UserFields high = User("HIGH", "01/01/90");
  high.securityLevel = 20;
  high.a = 10;
  WriteUsers({low, high});
  const UserSection first = Gather();
  EXPECT_EQ(2u, first.countedUsers);
  EXPECT_EQ("LOW", Holder(first, 'A'));

  const UserSection s = Gather(UserFilter{10, 0});
  EXPECT_EQ(1u, s.countedUsers);
  EXPECT_EQ(1u, s.maleCount);
  EXPECT_EQ(0u, s.femaleCount);
  EXPECT_EQ(36, s.ageSum);
  EXPECT_EQ(10, s.a);
  EXPECT_EQ("HIGH", Holder(s, 'A'));
  EXPECT_EQ(0, s.e);
  EXPECT_EQ("", Holder(s, 'E'));
  EXPECT_EQ(36, s.s);
  EXPECT_EQ(36, s.t);
}

TEST_F(GatherUserStatsTest, OversizedLengthBytesStayInsideTheRecord) {
  UserFields u = User(std::string(231, 'W'), "06/15/96");
  u.nameLength = 255;
  u.birthDateLength = 255;
  u.a = 1;
  WriteUsers({u});
  const UserSection s = Gather();
  EXPECT_EQ(std::string(36, 'W'), Holder(s, 'A'));
  EXPECT_EQ(30, s.t);
}

// Counts past 65,535 must not wrap: with 16-bit counts a large BBS would
// show a few thousand users and an average age in the thousands.
TEST_F(GatherUserStatsTest, CountsDoNotWrapOnALargeBbs) {
  const int kUsers = 65536 + 65536 + 10;
  std::vector<UserFields> users(kUsers, User("U", "06/15/96"));
  for (int i = 0; i < kUsers; i += 2) users[i].sex = 'F';
  WriteUsers(users);
  const UserSection s = Gather();
  EXPECT_EQ(uint32_t{kUsers}, s.countedUsers);
  EXPECT_EQ(uint32_t{kUsers / 2}, s.maleCount);
  EXPECT_EQ(uint32_t{kUsers / 2}, s.femaleCount);
  EXPECT_EQ(30 * kUsers, s.ageSum);
}

}  // namespace
}  // namespace bbsdata
