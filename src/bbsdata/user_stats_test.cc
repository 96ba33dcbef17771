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

double Real(const Fraction& value) {
  return static_cast<double>(value.dividend) /
         static_cast<double>(value.divisor);
}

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
  // The section of the plain way: OfferUser for each user that counts.
  UserSection Plainly(const std::vector<UserFields>& users,
                      const UserFilter& filter = {}) const {
    UserSection plain;
    for (const UserFields& u : users) {
      const std::string record = fixture::UserRecordBytes(u);
      const UserView user{
          reinterpret_cast<const unsigned char*>(record.data())};
      if (UserCounts(user, filter)) {
        OfferUser(user, AgeOn(user.BirthDate(), today_), 0, &plain);
      }
    }
    FinishUserSection(&plain);
    return plain;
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
  EXPECT_DOUBLE_EQ(2.5, Real(s.d));  // 10 / 4
  EXPECT_EQ(7, s.e);
  EXPECT_EQ(8, s.f);
  EXPECT_EQ(2, s.g);
  EXPECT_EQ(6, s.h);
  EXPECT_DOUBLE_EQ(3.0, Real(s.i));  // 6 / 2
  EXPECT_EQ(4, s.j);
  EXPECT_EQ(10, s.k);
  EXPECT_DOUBLE_EQ(2.5, Real(s.l));  // 10 / 4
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
  EXPECT_EQ(0.0, Real(s.d));
  EXPECT_EQ(0, s.e);
  EXPECT_EQ(0, s.f);
  EXPECT_EQ(0.0, Real(s.i));
  EXPECT_EQ(0, s.j);
  EXPECT_EQ(0.0, Real(s.l));  // -2.5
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
        OfferUser(user, AgeOn(user.BirthDate(), today_), 0, &plain);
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
    const Fraction ratio = c.ratio == 'D'   ? u.RatioD()
                           : c.ratio == 'I' ? u.RatioI()
                                            : u.RatioL();
    EXPECT_GT(ratio.divisor, 0) << c.ratio;
    EXPECT_DOUBLE_EQ(c.expected, Real(ratio)) << c.ratio;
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
  // The sums too, at the edges of the counters' ranges.
  for (UserFields& u : users) {
    u.a = 65535, u.e = 2147483647, u.f = -2147483647 - 1, u.r = 255;
  }
  WriteUsers(users);
  const UserSection s = Gather();
  EXPECT_EQ(uint32_t{kUsers}, s.countedUsers);
  EXPECT_EQ(uint32_t{kUsers / 2}, s.maleCount);
  EXPECT_EQ(uint32_t{kUsers / 2}, s.femaleCount);
  EXPECT_EQ(30 * kUsers, s.ageSum);
  EXPECT_EQ(int64_t{65535} * kUsers, s.totals['A' - 'A']);
  EXPECT_EQ(int64_t{2147483647} * kUsers, s.totals['E' - 'A']);
  EXPECT_EQ(int64_t{-2147483647 - 1} * kUsers, s.totals['F' - 'A']);
  EXPECT_EQ(int64_t{255} * kUsers, s.totals['R' - 'A']);
}

}  // namespace
}  // namespace bbsdata

namespace bbsdata {
namespace {

// The names of places 1 to size of a ranking, and their values.
std::vector<std::string> Names(const UserSection& s, char letter) {
  std::vector<std::string> names;
  const UserRanking& r = s.rankings[HolderIndex(letter)];
  for (int i = 0; i < r.size; ++i) names.push_back(r.places[i].name.str());
  return names;
}
std::vector<double> Values(const UserSection& s, char letter) {
  std::vector<double> values;
  const UserRanking& r = s.rankings[HolderIndex(letter)];
  for (int i = 0; i < r.size; ++i) {
    values.push_back(Real(r.places[i].value));
  }
  return values;
}

using Names_ = std::vector<std::string>;
using Values_ = std::vector<double>;

// Who ranks: exactly those who could hold the maximum, the greater value
// first and of equal values the earlier user first; place 1 is the holder.
TEST_F(GatherUserStatsTest, RanksTheGreaterFirstAndTiesInFileOrder) {
  today_ = fixture::TimeAt(2026, 6, 15);
  UserFields ann = User("ANN", "01/01/96");  // 30
  ann.a = 5, ann.e = -3, ann.f = 0, ann.r = 7, ann.q = 10, ann.k = -8;
  ann.j = -4;
  UserFields bob = User("BOB", "01/01/06");  // 20
  bob.a = 9, bob.e = 4, bob.f = 0, bob.r = 7, bob.q = 0, bob.k = 8, bob.j = 0;
  UserFields cal = User("CAL", "01/01/96");  // 30
  cal.a = 5, cal.e = -1, cal.f = 0, cal.r = 7, cal.q = 3, cal.k = 6, cal.j = 4;
  UserFields dee = User("", "01/01/06");  // 20, no name
  dee.a = 0, dee.e = 4, dee.r = 8;
  UserFields out = User("OUT", "01/01/26");  // 0, flagged out
  out.flags = 1;
  out.a = 100;
  WriteUsers({ann, bob, cal, dee, out});
  const UserSection s = Gather();
  EXPECT_EQ((Names_{"BOB", "ANN", "CAL"}), Names(s, 'A'));  // 0 never ranks
  EXPECT_EQ((Values_{9, 5, 5}), Values(s, 'A'));
  EXPECT_EQ((Names_{"BOB", ""}), Names(s, 'E'));  // negatives never rank
  EXPECT_EQ(Names_{}, Names(s, 'F'));
  EXPECT_EQ((Names_{"", "ANN", "BOB", "CAL"}), Names(s, 'R'));
  // D is Q over A; L is K over J: 8/0 is 0.0, -8/-4 is 2.0.
  EXPECT_EQ((Names_{"ANN", "CAL"}), Names(s, 'D'));
  EXPECT_EQ((Values_{2.0, 0.6}), Values(s, 'D'));
  EXPECT_EQ((Names_{"ANN", "CAL"}), Names(s, 'L'));
  EXPECT_EQ((Values_{2.0, 1.5}), Values(s, 'L'));
  // The youngest by the lower age, the oldest by the higher; ties in file
  // order. The youngest has no name: !VS shows 0, place 1 still ranks.
  EXPECT_EQ((Names_{"BOB", "", "ANN", "CAL"}), Names(s, 'S'));
  EXPECT_EQ((Values_{20, 20, 30, 30}), Values(s, 'S'));
  EXPECT_EQ((Names_{"ANN", "CAL", "BOB", ""}), Names(s, 'T'));
  EXPECT_EQ(20, s.s);
  EXPECT_EQ("BOB", Holder(s, 'S'));
  for (char letter : std::string("ABCDEFGHIJKLMNPQRST")) {
    const UserRanking& r = s.rankings[HolderIndex(letter)];
    EXPECT_EQ(r.size > 0 ? r.places[0].name.str() : "", Holder(s, letter))
        << letter;
  }
  EXPECT_EQ(nullptr, UserPlaceAt(s, 'A', 4));
  EXPECT_EQ(nullptr, UserPlaceAt(s, 'A', 0));
  ASSERT_NE(nullptr, UserPlaceAt(s, 'A', 3));
  EXPECT_EQ("CAL", UserPlaceAt(s, 'A', 3)->name.str());
}

// Ratios rank by their exact values: equal ones tie in file order, and
// two that no real tells apart keep their true order.
TEST_F(GatherUserStatsTest, RanksRatiosByTheirExactValues) {
  UserFields ann = User("ANN"), bob = User("BOB"), cal = User("CAL");
  ann.q = 17, ann.a = 20;  // 0.85
  bob.q = 34, bob.a = 40;  // 0.85 too: after ANN
  cal.q = 18, cal.a = 20;  // 0.9
  // L: 1 + 1/2147483646, then 1 + 1/2147483645, which is greater; the
  // doubles of the two quotients are equal.
  ann.k = 2147483647, ann.j = 2147483646;
  bob.k = 2147483646, bob.j = 2147483645;
  cal.k = 39, cal.j = 20;  // 1.95
  WriteUsers({ann, bob, cal});
  // The fast way and the plain way agree.
  for (const UserSection& s : {Gather(), Plainly({ann, bob, cal})}) {
    EXPECT_EQ((Names_{"CAL", "ANN", "BOB"}), Names(s, 'D'));
    EXPECT_EQ((Names_{"CAL", "BOB", "ANN"}), Names(s, 'L'));
    EXPECT_EQ("CAL", Holder(s, 'L'));
    EXPECT_EQ(39, s.l.dividend);
    EXPECT_EQ(20, s.l.divisor);
  }
}

TEST_F(GatherUserStatsTest, AYoungestWithoutANameStillTakesPlaceOne) {
  WriteUsers({User("OLD", "01/01/80"), User("", "01/01/20")});
  const UserSection s = Gather();
  EXPECT_EQ(0, s.s);
  EXPECT_EQ((Names_{"", "OLD"}), Names(s, 'S'));
  EXPECT_EQ((Values_{6, 46}), Values(s, 'S'));
}

// 200 users: places 1 to 99 of the greatest, the last place taken by the
// earlier of two equal values.
TEST_F(GatherUserStatsTest, KeepsNinetyNinePlacesOfTwoHundredUsers) {
  std::vector<UserFields> users;
  for (int i = 0; i < 200; ++i) {
    users.push_back(User("U" + std::to_string(i)));
    users.back().m = 1000 - i / 2 * 2;  // 1000, 1000, 998, 998, ...
  }
  WriteUsers(users);
  const UserSection s = Gather();
  const UserRanking& m = s.rankings[HolderIndex('M')];
  ASSERT_EQ(kPlaces, m.size);
  for (int i = 0; i < kPlaces; ++i) {
    EXPECT_EQ("U" + std::to_string(i), m.places[i].name.str()) << i;
  }
  EXPECT_EQ(1000 - 98, m.places[98].value.dividend);
}

// The sums of every counter over the counted users, past what 32 bits hold.
TEST_F(GatherUserStatsTest, AddsUpEveryCounterInSixtyFourBits) {
  std::vector<UserFields> users(3, User("U"));
  for (UserFields& u : users) {
    u.a = 65535, u.b = 1, u.c = 2, u.e = 2147483647, u.f = -2147483647 - 1;
    u.g = 3, u.h = 4, u.j = -5, u.k = 6, u.m = 7, u.n = 8, u.p = 9, u.q = 10;
    u.r = 255;
  }
  users[2].flags = 2;  // left out
  WriteUsers(users);
  const UserSection s = Gather();
  const std::pair<char, int64_t> kTotals[] = {
      {'A', 131070},      {'B', 2},   {'C', 4},  {'E', 4294967294},
      {'F', -4294967296}, {'G', 6},   {'H', 8},  {'J', -10},
      {'K', 12},          {'M', 14},  {'N', 16}, {'P', 18},
      {'Q', 20},          {'R', 510}, {'D', 0},  {'S', 0},
  };
  for (auto [letter, total] : kTotals) {
    EXPECT_EQ(total, s.totals[letter - 'A']) << letter;
  }
  using Pair = std::pair<int64_t, int64_t>;
  auto pair = [](SumQuotient q) { return Pair(q.dividend, q.divisor); };
  EXPECT_EQ(Pair(20, 131070), pair(RatioOfTotals(s, 'D')));
  EXPECT_EQ(Pair(8, 6), pair(RatioOfTotals(s, 'I')));
  EXPECT_EQ(Pair(12, -10), pair(RatioOfTotals(s, 'L')));
  EXPECT_EQ(Pair(131070, 2), pair(UserAverage(s, 'A')));
  EXPECT_EQ(0, UserAverage(UserSection(), 'A').divisor);
  EXPECT_EQ(0, RatioOfTotals(UserSection(), 'D').divisor);
}

// Files long enough that the pass merges what it kept many times, in the
// orders that take its different ways: counters that rise through the
// file (each user a new leader), fall, repeat, follow no order, or rise
// with a few that do not; the plain way gives the same section.
TEST_F(GatherUserStatsTest, RanksLongFilesAsThePlainWayDoes) {
  const int kUsers = 9000;
  struct Order {
    const char* name;
    int64_t (*value)(int i, int counter);
  };
  const Order kOrders[] = {
      {"rising", [](int i, int c) { return int64_t{i} * (c + 1); }},
      {"rising in steps", [](int i, int) { return int64_t{i / 7}; }},
      {"falling", [](int i, int c) { return int64_t{kUsers - i} * (c + 1); }},
      {"all equal", [](int, int c) { return int64_t{c + 1}; }},
      {"no order",
       [](int i, int c) {
         return int64_t{(i * 7919 + c * 104729) % 65521} - 2000;
       }},
      {"rising, a few falling back",
       [](int i, int c) { return int64_t{i % 500 == 0 ? 3 : i + c}; }},
  };
  for (const Order& order : kOrders) {
    SCOPED_TRACE(order.name);
    std::vector<UserFields> users;
    for (int i = 0; i < kUsers; ++i) {
      UserFields u = User(i % 97 == 3 ? "" : "USER " + std::to_string(i),
                          i % 2 == 0 ? "06/15/90" : "02/02/60");
      auto word = [&](int c) {
        return static_cast<uint16_t>(order.value(i, c) & 0xFFFF);
      };
      auto long_ = [&](int c) {
        return static_cast<int32_t>(order.value(i, c) * 40000);
      };
      u.a = word(0), u.b = word(1), u.c = word(2), u.g = word(3);
      u.h = word(4), u.p = word(5), u.q = word(6);
      u.e = long_(7), u.f = long_(8), u.j = long_(9), u.k = long_(10);
      u.m = long_(11), u.n = long_(12);
      u.r = static_cast<uint8_t>(order.value(i, 13) / 40);
      u.birthDate = "06/15/" + std::to_string(10 + order.value(i, 0) % 80);
      users.push_back(u);
    }
    WriteUsers(users);
    UserSection plain;
    for (const UserFields& u : users) {
      const std::string record = fixture::UserRecordBytes(u);
      const UserView user{
          reinterpret_cast<const unsigned char*>(record.data())};
      OfferUser(user, AgeOn(user.BirthDate(), today_), 0, &plain);
    }
    FinishUserSection(&plain);
    EXPECT_EQ("", fixture::UserSectionDifference(plain, Gather()));
  }
}

}  // namespace
}  // namespace bbsdata
