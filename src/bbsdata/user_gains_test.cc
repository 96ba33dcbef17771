#include "bbsdata/user_gains.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bbsdata/stats_table.h"
#include "bbsdata/user_stats.h"
#include "testing/bbs_test_fixture.h"
#include "testing/record_writer.h"
#include "testing/section_difference.h"

namespace bbsdata {
namespace {

using fixture::UserFields;

UserFields Caller(const std::string& name, uint16_t calls, uint16_t posts = 0) {
  UserFields u;
  u.name = name;
  u.birthDate = "01/01/90";
  u.a = calls;
  u.q = posts;
  return u;
}

// The base as a snapshot of these records would give it.
UserBase BaseOf(const std::vector<UserFields>& users) {
  std::string records;
  for (const UserFields& u : users) {
    const std::string bytes = fixture::UserRecordBytes(u);
    AppendBaseRecord(
        UserView{reinterpret_cast<const unsigned char*>(bytes.data())},
        &records);
  }
  UserBase base;
  EXPECT_TRUE(base.Index(records, 0, records.size(),
                         static_cast<uint32_t>(users.size())));
  return base;
}

std::string Place(const UserSection& s, char letter, int place) {
  const UserPlace* p = UserPlaceAt(s, letter, place);
  if (p == nullptr) return "-";
  return p->name.str() + " " +
         std::to_string(p->value.dividend * 10 / p->value.divisor);
}

class PeriodTest : public fixture::BbsTest {
 protected:
  UserSection Gather(const UserBase* base, UserFilter filter = {}) {
    filter.base = base;
    return GatherUserStats(opener_, data_directory_, filter, today_);
  }
};

// A week ago the board had ANN, BOB, CAL and DOT; today BOB's record holds
// a new caller, CAL's calls were reset, EVE is new and DOT is filtered out.
TEST_F(PeriodTest, EachCallerGainsSinceTheBase) {
  UserFields dot = Caller("DOT", 50);
  const UserBase base = BaseOf({Caller("ANN", 100, 10), Caller("BOB", 300),
                                Caller("CAL", 400, 40), dot});
  UserFields dot_now = Caller("DOT", 90);
  dot_now.securityLevel = 0;  // left out today, whatever it gained
  WriteUsers({Caller("ANN", 107, 24), Caller("BEA", 5, 1), Caller("CAL", 3, 6),
              dot_now, Caller("EVE", 7, 7)});
  const UserSection s = Gather(&base);
  struct Case {
    char letter;
    int place;
    const char* shown;  // name and value times ten
  };
  // Each name and value times ten: ANN gains 7 calls (107 - 100); EVE is
  // new and gains her whole count, after ANN in file order; BEA's reused
  // record gains its whole count; CAL's reset counter its current one; DOT
  // is left out. The ratio D is that of the gains: ANN's 14 / 7 and CAL's
  // 6 / 3 tie, ANN first.
  const Case kCases[] = {
      {'A', 1, "ANN 70"}, {'A', 2, "EVE 70"}, {'A', 3, "BEA 50"},
      {'A', 4, "CAL 30"}, {'A', 5, "-"},      {'Q', 1, "ANN 140"},
      {'Q', 2, "EVE 70"}, {'Q', 3, "CAL 60"}, {'Q', 4, "BEA 10"},
      {'D', 1, "ANN 20"}, {'D', 2, "CAL 20"}, {'D', 3, "EVE 10"},
      {'D', 4, "BEA 2"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.shown, Place(s, c.letter, c.place))
        << c.letter << " place " << c.place;
  }
  EXPECT_EQ(4u, s.countedUsers);
  EXPECT_EQ(7 + 5 + 3 + 7, s.totals['A' - 'A']);
  EXPECT_EQ(7, s.a);
  EXPECT_EQ("ANN", s.holders[HolderIndex('A')].str());
}

TEST_F(PeriodTest, TodaysOwnRecordsAsTheBaseGainNothing) {
  const std::vector<UserFields> users = {Caller("ANN", 100, 10),
                                         Caller("BOB", 300, 5)};
  const UserBase base = BaseOf(users);
  WriteUsers(users);
  const UserSection s = Gather(&base);
  EXPECT_EQ(2u, s.countedUsers);
  EXPECT_EQ(0, s.rankings[HolderIndex('A')].size);
  EXPECT_EQ(0, s.rankings[HolderIndex('D')].size);
  EXPECT_EQ(0, s.totals['A' - 'A']);
  EXPECT_TRUE(s.holders[HolderIndex('A')].empty());
}

TEST(Gains, CountersTakeTheDifferenceOrTheirValueAfterAReset) {
  UserCounters base;
  base.a = 10;
  base.e = -2147483647 - 1;  // the most negative 32-bit base
  base.j = 5;
  base.r = 200;
  UserCounters now = base;
  now.a = 65535;
  now.e = 2147483647;
  now.j = 4;
  now.r = 201;
  const UserCounters g = Gains(now, base);
  EXPECT_EQ(65525, g.a);
  EXPECT_EQ(2147483647, g.e);  // held at the most a counter holds
  EXPECT_EQ(4, g.j);           // lower than its base: its value
  EXPECT_EQ(1, g.r);
  EXPECT_EQ(0, g.b);
}

TEST(UserBase, TakesOnlyWholeRecordsOfTheirCount) {
  std::string two;
  for (const char* name : {"ANN", ""}) {
    const std::string bytes = fixture::UserRecordBytes(Caller(name, 1));
    AppendBaseRecord(
        UserView{reinterpret_cast<const unsigned char*>(bytes.data())}, &two);
  }
  std::string long_name = two;
  long_name[0] = 37;  // a name beyond 36 characters
  struct Case {
    std::string bytes;
    uint32_t count;
    bool ok;
  };
  const Case kCases[] = {
      {two, 2, true},        {two, 1, false},           {two, 3, false},
      {two + "x", 2, false}, {two.substr(1), 2, false}, {long_name, 2, false},
      {"", 0, true},
  };
  for (const Case& c : kCases) {
    UserBase base;
    EXPECT_EQ(c.ok, base.Index(c.bytes, 0, c.bytes.size(), c.count))
        << c.bytes.size() << " bytes, " << c.count;
    EXPECT_EQ(c.ok ? c.count : 0u, base.size());
  }
  UserBase base;
  ASSERT_TRUE(base.Index("hdr" + two + "crc", 3, two.size(), 2));
  EXPECT_EQ("ANN", base.NameAt(0));
  EXPECT_EQ(1, base.CountersAt(1).a);
}

TEST(Gains, CountersRoundTripThroughARecord) {
  UserFields u = Caller("ANN", 1, 2);
  u.b = 3, u.c = 4, u.e = -5, u.f = 6, u.g = 7, u.h = 8, u.j = 9, u.k = 10;
  u.m = 11, u.n = 12, u.p = 13, u.r = 14;
  const std::string bytes = fixture::UserRecordBytes(u);
  const UserView view{reinterpret_cast<const unsigned char*>(bytes.data())};
  std::string copy(bytes.size(), '\0');
  StoreCounters(CountersOf(view),
                reinterpret_cast<unsigned char*>(copy.data()));
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (copy[i] != 0) {
      EXPECT_EQ(bytes[i], copy[i]) << "at " << i;
    }
  }
  const UserView back{reinterpret_cast<const unsigned char*>(copy.data())};
  EXPECT_EQ(-5, back.CounterE());
  EXPECT_EQ(14, back.CounterR());
  EXPECT_EQ(13, back.CounterP());
}

// The pass writes each gain straight from the bytes of the two records:
// the same bytes as the counters that GainsSince gives, for callers with
// their own record in the base, new ones, records that another caller held,
// counters below their base and 32-bit ones on either side of 0.
TEST(Gains, ThePassWritesWhatGainsSinceGives) {
  std::mt19937 random(27);
  const auto any16 = [&] { return static_cast<uint16_t>(random()); };
  const auto any32 = [&] { return static_cast<int32_t>(random()); };
  std::vector<UserFields> then, now;
  for (int i = 0; i < 400; ++i) {
    UserFields u = Caller(i % 7 == 0 ? "OTHER" : "USER", any16(), any16());
    u.b = any16(), u.c = any16(), u.e = any32(), u.f = any32();
    u.g = any16(), u.h = any16(), u.j = any32(), u.k = any32();
    u.m = any32(), u.n = any32(), u.p = any16();
    u.r = static_cast<uint8_t>(random());
    (i % 2 == 0 ? then : now).push_back(u);
  }
  now.resize(then.size() + 20, now.back());  // 20 callers new since
  const UserBase base = BaseOf(then);
  for (size_t i = 0; i < now.size(); ++i) {
    const std::string bytes = fixture::UserRecordBytes(now[i]);
    const UserView user{reinterpret_cast<const unsigned char*>(bytes.data())};
    unsigned char fast[kUserRecordSize] = {}, plain[kUserRecordSize] = {};
    StoreGainsSince(user, i, base, fast);
    StoreCounters(GainsSince(user, i, base), plain);
    ASSERT_EQ(0, std::memcmp(fast, plain, kUserRecordSize)) << "record " << i;
  }
}

// A ratio floor keeps out callers whose divisor is below it, from the
// ranking and from the best value alike; with a base, the divisor's gain
// counts.
TEST_F(PeriodTest, ARatioFloorKeepsOutSmallDivisors) {
  UserFields one_call = Caller("ONE", 1, 5);
  one_call.g = 1, one_call.h = 90;
  one_call.j = 1, one_call.k = 50;
  UserFields regular = Caller("REG", 10, 20);
  regular.g = 5, regular.h = 100;
  regular.j = 5, regular.k = 20;
  WriteUsers({one_call, regular});
  UserFilter floor5;
  floor5.ratioFloor = 5;
  const UserSection all = Gather(nullptr);
  EXPECT_EQ("ONE 50", Place(all, 'D', 1));
  const UserSection floored = Gather(nullptr, floor5);
  for (char letter : {'D', 'I', 'L'}) {
    EXPECT_EQ("REG", floored.holders[HolderIndex(letter)].str()) << letter;
    EXPECT_EQ("-", Place(floored, letter, 2)) << letter;
  }
  EXPECT_EQ(Fraction(2), floored.d);
  // REG made 2 of its 10 calls in the period: below the floor then.
  const UserBase base = BaseOf({Caller("ONE", 0), Caller("REG", 8, 10)});
  const UserSection gained = Gather(&base, floor5);
  EXPECT_EQ("-", Place(gained, 'D', 1));
  EXPECT_EQ(Fraction(0), gained.d);
}

// One read for several jobs gives each job with a floor or a period the
// section a read of its own gives it, beside the jobs that share the read.
TEST_F(PeriodTest, JobsWithFloorsAndPeriodsReadWithOthersCountAsTheirOwn) {
  const UserBase base = BaseOf({Caller("ANN", 100, 10), Caller("BOB", 3)});
  WriteUsers(
      {Caller("ANN", 107, 24), Caller("BOB", 5, 9), Caller("CAL", 1, 7)});
  UserFilter floored;
  floored.ratioFloor = 2;
  UserFilter based;
  based.base = &base;
  UserFilter high;
  high.lowSecurityLevel = 5;
  const std::vector<UserFilter> filters = {UserFilter{}, floored, based, high};
  const std::vector<UserSection> together =
      GatherUserStatsForJobs(opener_, data_directory_, filters, today_);
  ASSERT_EQ(filters.size(), together.size());
  for (size_t i = 0; i < filters.size(); ++i) {
    EXPECT_EQ("",
              fixture::UserSectionDifference(
                  GatherUserStats(opener_, data_directory_, filters[i], today_),
                  together[i]))
        << "job " << i;
  }
  EXPECT_EQ("CAL 70", Place(together[0], 'D', 1));
  EXPECT_EQ("BOB 18", Place(together[1], 'D', 1));
  EXPECT_EQ("ANN 70", Place(together[2], 'A', 1));
}

}  // namespace
}  // namespace bbsdata
