// A week of nightly runs with a period, the clock the run's own: each run's
// first job with a period keeps that day's snapshot, and counts its users'
// gains since the snapshot of the period's first day.

#include "session/periods.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bbsdata/stats_table.h"
#include "session/board.h"
#include "snapshot/store.h"
#include "testing/bbs_test_fixture.h"
#include "testing/fake_env.h"
#include "testing/fixed_clock.h"
#include "testing/record_writer.h"

namespace session {
namespace {

using fixture::UserFields;

UserFields Caller(const std::string& name, uint16_t calls) {
  UserFields u;
  u.name = name;
  u.birthDate = "01/01/90";
  u.a = calls;
  return u;
}

class PeriodRunTest : public fixture::BbsTest {
 protected:
  void SetUp() override {
    BbsTest::SetUp();
    Write("CONFIG.KS", fixture::ConfigRecordBytes(data_directory_));
    Write("SYSTEM.DAT", fixture::SystemRecordBytes(1));
    WriteDays({});
    run_.env = &env_;
    run_.settings.mainDirectory = data_directory_;
    run_.settings.retryCount = 1;
    run_.job.periodDays = 7;
  }
  // The run of June day: its board read, the job's user pass made.
  void RunOn(int day) {
    env_.now = fixture::TimeAt(2026, 6, day, 0, 5);
    run_.periods = Periods();
    ReadBoard(run_);
  }
  std::string Leader() const {
    const bbsdata::UserPlace* first =
        bbsdata::UserPlaceAt(run_.stats.user, 'A', 1);
    if (first == nullptr) return "nobody";
    return first->name.str() + " " +
           std::to_string(first->value.dividend / first->value.divisor);
  }
  std::string Store() const { return Path("KSRKSNAP"); }

  fixture::FakeEnv env_;
  RunState run_;
};

TEST_F(PeriodRunTest, AWeekOfNightlyRunsCountsTheCallsOfTheWeek) {
  // ANN has called for years; BOB calls every day this week.
  for (int day = 1; day <= 9; ++day) {
    WriteUsers({Caller("ANN", static_cast<uint16_t>(1500 + (day >= 8))),
                Caller("BOB", static_cast<uint16_t>(10 + 3 * day))});
    RunOn(day);
    const bbsdata::UserPeriod& period = run_.stats.user.period;
    ASSERT_TRUE(period.active);
    if (day == 1) {
      // The first day: the store's only snapshot is today's, nobody gains.
      EXPECT_EQ(0, period.days);
      EXPECT_EQ("nobody", Leader());
    } else if (day < 8) {
      // Younger than the period: from the first day on.
      EXPECT_EQ(1, period.baseDay) << day;
      EXPECT_EQ(day - 1, period.days);
      EXPECT_EQ("BOB " + std::to_string(3 * (day - 1)), Leader());
    } else {
      EXPECT_EQ(day - 7, period.baseDay);
      EXPECT_EQ(7, period.days);
      EXPECT_EQ("BOB 21", Leader());
    }
    EXPECT_TRUE(run_.periods.warnings.empty()) << run_.periods.warnings[0];
  }
  std::vector<snapshot::Warning> warnings;
  EXPECT_EQ(9u, snapshot::ListDays(snapshot::Store{Store()}, &warnings).size());
  // Without a period the job shows the counters as they stand, and the
  // store is not read.
  run_.job.periodDays = 0;
  RunOn(10);
  EXPECT_EQ("ANN 1501", Leader());
  EXPECT_FALSE(run_.stats.user.period.active);
  EXPECT_FALSE(fixture::FileExists(Store() + "/2026-06-10.snp"));
}

TEST_F(PeriodRunTest, OnlyTheFirstRunOfADayKeepsItsSnapshot) {
  WriteUsers({Caller("ANN", 5)});
  RunOn(1);
  WriteUsers({Caller("ANN", 9)});
  RunOn(1);  // later that day: today's snapshot stays the first run's
  EXPECT_EQ("ANN 4", Leader());
  EXPECT_EQ(0, run_.stats.user.period.days);
}

TEST_F(PeriodRunTest, ADamagedBaseIsSkippedWithItsMessageAndKept) {
  WriteUsers({Caller("ANN", 5)});
  RunOn(1);
  WriteUsers({Caller("ANN", 8)});
  RunOn(2);
  const std::string damaged = Store() + "/2026-06-02.snp";
  std::string bytes = fixture::ReadFile(damaged);
  bytes[30] ^= 0x40;
  fixture::WriteFile(damaged, bytes);
  WriteUsers({Caller("ANN", 20)});
  run_.job.periodDays = 1;
  RunOn(3);
  // The 2nd would have been the base; the 1st counts instead.
  EXPECT_EQ(1, run_.stats.user.period.baseDay);
  EXPECT_EQ("ANN 15", Leader());
  EXPECT_EQ((std::vector<std::string>{"ksrk: " + damaged +
                                      ": checksum does not match; skipped"}),
            run_.periods.warnings);
  EXPECT_TRUE(fixture::FileExists(damaged));
}

TEST_F(PeriodRunTest, AStoreThatCannotBeWrittenIsWarnedAndTheJobCountsOn) {
  fixture::WriteFile(Path("plain"), "");
  run_.settings.stateFolder = Path("plain") + "/KSRKSNAP";
  WriteUsers({Caller("ANN", 5)});
  RunOn(1);
  ASSERT_EQ(1u, run_.periods.warnings.size());
  const std::string& warning = run_.periods.warnings[0];
  EXPECT_EQ(0u, warning.find("ksrk: " + run_.settings.stateFolder +
                             ": cannot be written: "));
  EXPECT_TRUE(warning.ends_with("; no snapshot of 2026-06-01 is kept"))
      << warning;
  EXPECT_TRUE(run_.stats.user.period.active);
  EXPECT_EQ(0, run_.stats.user.period.days);
  EXPECT_EQ(1u, run_.stats.user.countedUsers);
}

TEST_F(PeriodRunTest, KeepDaysPrunesWhenANewSnapshotIsWritten) {
  WriteUsers({Caller("ANN", 5)});
  run_.settings.keepDays = 3;
  for (int day : {1, 2, 3, 4, 5, 6}) RunOn(day);
  std::vector<snapshot::Warning> warnings;
  std::vector<int> left;
  for (const snapshot::Day& day :
       snapshot::ListDays(snapshot::Store{Store()}, &warnings)) {
    left.push_back(day.day);
  }
  EXPECT_EQ((std::vector<int>{3, 4, 5, 6}), left);
}

}  // namespace
}  // namespace session
