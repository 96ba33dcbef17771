// The passes of several jobs from one read give each job what its own pass
// gives.

#include "bbsdata/job_lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bbsdata/day_window.h"
#include "bbsdata/history_stats.h"
#include "bbsdata/user_stats.h"
#include "io/file_error.h"
#include "testing/bbs_test_fixture.h"
#include "testing/record_writer.h"
#include "testing/section_difference.h"

namespace bbsdata {
namespace {

using fixture::DayFields;
using fixture::UserFields;

// A fixed-seed generator, so every run tests the same files.
struct Random {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 11);
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
};

std::string TwoDigits(uint32_t v) {
  return std::string(1, static_cast<char>('0' + v / 10 % 10)) +
         static_cast<char>('0' + v % 10);
}

// Users of every level, some flagged out, with counters that are random
// (most users enter no top list once the lists are full) or that rise
// through the file (every user enters every top list), and few distinct
// values of some, so that ties are common.
std::vector<UserFields> Users(int count, bool rising) {
  Random random;
  std::vector<UserFields> users;
  for (int i = 0; i < count; ++i) {
    UserFields u;
    u.name = "Caller " + std::to_string(i);
    u.birthDate = TwoDigits(1 + random.Below(12)) + "/" +
                  TwoDigits(1 + random.Below(28)) + "/" +
                  TwoDigits(random.Below(100));
    u.sex = "MFmfX"[random.Below(5)];
    u.flags =
        random.Below(20) == 0 ? static_cast<uint8_t>(1 + random.Below(3)) : 0;
    u.securityLevel = static_cast<uint8_t>(random.Below(256));
    const auto word = [&] {
      return static_cast<uint16_t>(rising ? i * 7 : random.Below(65536));
    };
    const auto number = [&] {
      return rising ? i * 1000 : static_cast<int32_t>(random.Next());
    };
    u.a = word(), u.b = static_cast<uint16_t>(random.Below(40));
    u.c = word(), u.g = word(), u.h = word(), u.p = word(), u.q = word();
    u.e = number(), u.f = number(), u.j = number(), u.k = number();
    u.m = number(), u.n = static_cast<int32_t>(random.Below(9)) - 4;
    u.r = static_cast<uint8_t>(random.Below(256));
    users.push_back(u);
  }
  return users;
}

// Days of years on both sides of 2000, some with dates that do not convert.
std::vector<DayFields> Days(int count) {
  Random random;
  std::vector<DayFields> days;
  for (int i = 0; i < count; ++i) {
    DayFields d;
    d.date = random.Below(30) == 0 ? "ab/cd/ef"
                                   : TwoDigits(1 + random.Below(12)) + "/" +
                                         TwoDigits(1 + random.Below(28)) + "/" +
                                         TwoDigits(random.Below(100));
    d.a = static_cast<uint16_t>(random.Below(1441));
    for (uint16_t& c : d.cToJ) c = static_cast<uint16_t>(random.Below(65536));
    d.k = static_cast<int32_t>(random.Next());
    d.l = static_cast<int32_t>(random.Below(50));
    days.push_back(d);
  }
  return days;
}

class JobsReadTest : public fixture::BbsTest {
 protected:
  // Each filter's section from one read, against its own pass.
  void ExpectUsersAsAlone(const std::vector<UserFilter>& filters) const {
    const std::vector<UserSection> together =
        GatherUserStatsForJobs(opener_, data_directory_, filters, today_);
    ASSERT_EQ(filters.size(), together.size());
    for (size_t i = 0; i < filters.size(); ++i) {
      const UserSection alone =
          GatherUserStats(opener_, data_directory_, filters[i], today_);
      EXPECT_EQ("", fixture::UserSectionDifference(alone, together[i]))
          << "filter " << i << ": levels " << int{filters[i].lowSecurityLevel}
          << " to " << int{filters[i].highSecurityLevel};
    }
  }
  void ExpectDaysAsAlone(const std::vector<std::string>& dates) const {
    std::vector<DayFilter> filters;
    for (const std::string& date : dates) filters.emplace_back(date);
    const std::vector<HistorySection> together =
        GatherHistoryStatsForJobs(opener_, data_directory_, filters);
    ASSERT_EQ(filters.size(), together.size());
    for (size_t i = 0; i < filters.size(); ++i) {
      const HistorySection alone =
          GatherHistoryStats(opener_, data_directory_, filters[i]);
      EXPECT_EQ("", fixture::HistorySectionDifference(alone, together[i]))
          << "date to ignore \"" << dates[i] << "\"";
    }
  }
};

// Ranges that overlap, nest, hold one level, hold none (0 to 1) and the
// whole range, sixteen of them at once.
const std::vector<UserFilter> kSixteenRanges = {
    {0, 0},   {10, 0},    {10, 20},  {0, 1},    {100, 200}, {150, 0},
    {0, 50},  {49, 51},   {200, 0},  {254, 0},  {255, 0},   {1, 255},
    {5, 250}, {120, 130}, {30, 200}, {60, 100},
};

TEST_F(JobsReadTest, UserSectionsOfManyRangesAreThoseOfTheirOwnPasses) {
  for (const bool rising : {false, true}) {
    SCOPED_TRACE(rising ? "rising counters" : "random counters");
    // Rising counters put every user in the rows the jobs share, which
    // 5000 of them fill at their longest and merge more than once.
    WriteUsers(Users(rising ? 5000 : 3000, rising));
    ExpectUsersAsAlone(kSixteenRanges);
    ExpectUsersAsAlone({{10, 0}, {10, 20}});
  }
}

TEST_F(JobsReadTest, AnEmptyUsersFileGivesEveryJobNobody) {
  WriteUsers({});
  ExpectUsersAsAlone({{0, 0}, {10, 20}, {0, 1}});
}

TEST_F(JobsReadTest, HistorySectionsOfManyDatesAreThoseOfTheirOwnPasses) {
  WriteDays(Days(3000));
  // Every day, dates in both centuries, two dates of the same order (the
  // separators are not looked at) and a date that does not convert.
  ExpectDaysAsAlone({"", "06/15/96", "01/01/00", "12/31/99", "06-15-96",
                     "ab/cd/ef", "01/01/80", "07/04/79", "03/03/03", "10/10/10",
                     "05/05/85", "02/02/92", "11/30/50", "01/01/01", "09/09/09",
                     "12/31/79"});
  ExpectDaysAsAlone({"06/15/96", "06/15/97"});
}

// A pass that keeps only the latest days of the history keeps exactly the
// last of the days a pass keeping every day lists, alone or with other
// jobs, and everything else as that pass gives it.
TEST_F(JobsReadTest, AWindowOfDaysKeepsTheLatestCountedDaysOfEachJob) {
  WriteDays(Days(3000));
  const std::vector<std::string> dates = {"",         "06/15/96", "01/01/00",
                                          "ab/cd/ef", "12/31/79", "01/01/01"};
  std::vector<DayFilter> filters;
  for (const std::string& date : dates) filters.emplace_back(date);
  for (const size_t kept : {size_t{0}, size_t{1}, kStripDays, size_t{5000}}) {
    const std::vector<HistorySection> together =
        GatherHistoryStatsForJobs(opener_, data_directory_, filters, kept);
    for (size_t i = 0; i < filters.size(); ++i) {
      HistorySection expected =
          GatherHistoryStats(opener_, data_directory_, filters[i]);
      const size_t shown = std::min(kept, expected.days.size());
      expected.days.erase(expected.days.begin(),
                          expected.days.end() - static_cast<ptrdiff_t>(shown));
      const HistorySection alone =
          GatherHistoryStats(opener_, data_directory_, filters[i], kept);
      EXPECT_EQ("", fixture::HistorySectionDifference(expected, alone))
          << "alone, " << kept << " kept, \"" << dates[i] << "\"";
      EXPECT_EQ("", fixture::HistorySectionDifference(expected, together[i]))
          << "together, " << kept << " kept, \"" << dates[i] << "\"";
    }
  }
}

TEST_F(JobsReadTest, AFileThatEndsInsideARecordFailsAsOnePassDoes) {
  Write("USERS.DAT", fixture::UsersFileBytes(Users(3, false)) + "partial");
  Write("HISTORY.DAT", fixture::HistoryFileBytes(Days(3)) + "partial");
  const std::optional<io::FileError> users = FileErrorOf([this] {
    GatherUserStatsForJobs(opener_, data_directory_, {{0, 0}, {5, 0}}, today_);
  });
  ASSERT_TRUE(users.has_value());
  EXPECT_EQ(io::FileKind::kUsers, users->kind);
  EXPECT_EQ(io::FileOperation::kReading, users->operation);
  const std::optional<io::FileError> days = FileErrorOf([this] {
    GatherHistoryStatsForJobs(opener_, data_directory_,
                              {DayFilter(""), DayFilter("01/01/90")});
  });
  ASSERT_TRUE(days.has_value());
  EXPECT_EQ(io::FileKind::kHistory, days->kind);
  EXPECT_EQ(io::FileOperation::kReading, days->operation);
}

}  // namespace
}  // namespace bbsdata
