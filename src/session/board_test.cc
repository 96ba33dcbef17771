// The steps of a run that read the BBS files: each shows on the status line
// which file it reads while that file is opened, so that the sysop sees
// which file the run is waiting for, and puts what it read into the run.

#include "session/board.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bbsdata/stats_table.h"
#include "console/panel.h"
#include "io/file_error.h"
#include "session/failure.h"
#include "testing/bbs_test_fixture.h"
#include "testing/fake_env.h"
#include "testing/fixed_clock.h"
#include "testing/record_writer.h"
#include "testing/screen_text.h"
#include "testing/working_directory.h"

namespace session {
namespace {

using fixture::DayFields;
using fixture::UserFields;

// A main directory (the temporary directory) whose CONFIG.KS names DATA/
// below it, where the other files lie, and a run with its panel drawn.
class ReadBbsRecordsTest : public fixture::BbsTest {
 protected:
  void SetUp() override {
    BbsTest::SetUp();
    std::filesystem::create_directory(Path("DATA"));
    run_.settings.mainDirectory = data_directory_;
    ASSERT_EQ(data_directory_, run_.settings.mainDirectory.view())
        << "temporary directory too long";
    run_.settings.retryCount = 1;
    console::DrawTitle(run_.console);
    console::DrawStatusPanel(run_.console, "");
    run_.env = &env_;
    env_.beforeAttempt = [this] { status_at_open_.push_back(Status()); };
  }
  void WriteBbs(uint8_t multinode_flag, int32_t system_counter) {
    Write("CONFIG.KS",
          fixture::ConfigRecordBytes(Path("DATA") + "/", multinode_flag));
    Write("DATA/SYSTEM.DAT", fixture::SystemRecordBytes(system_counter));
  }
  std::string Status() const {
    return fixture::StatusLine(run_.console.screen);
  }

  fixture::FakeEnv env_;
  RunState run_;
  // The status line at each open attempt.
  std::vector<std::string> status_at_open_;
};

TEST_F(ReadBbsRecordsTest, EachFileIsOpenedUnderItsReadingMessage) {
  WriteBbs(0, 5);
  ReadBbsRecords(run_);
  const std::vector<std::string> kExpected = {
      "11 Reading Kestrane configuration file (CONFIG.KS)",
      "11 Reading Kestrane system file (SYSTEM.DAT)"};
  EXPECT_EQ(kExpected, status_at_open_);
  EXPECT_EQ(kExpected.back(), Status());
  EXPECT_EQ(Path("DATA") + "/", run_.config.dataDirectory.view());
  EXPECT_EQ(5, run_.system.systemCounter);
}

TEST_F(ReadBbsRecordsTest, MultinodeSetupNeedsSharing) {
  WriteBbs(255, 5);
  run_.settings.sharing = false;
  try {
    ReadBbsRecords(run_);
    ADD_FAILURE() << "the run did not end";
  } catch (const Refusal& refusal) {
    EXPECT_EQ(1, refusal.exitCode);
    // The run shows it on the status line, --json on standard error.
    EXPECT_EQ(
        "! Kestrane is setup for multinode usage, yet SHARE is NOT installed.",
        StatusLine(refusal));
    EXPECT_EQ(
        "ksrk: Kestrane is setup for multinode usage, yet SHARE is NOT "
        "installed.",
        Diagnostic(refusal));
  }
  EXPECT_EQ(255, run_.config.multinodeFlag);
  // SYSTEM.DAT is not read.
  EXPECT_EQ(1u, status_at_open_.size());
  EXPECT_EQ(0, run_.system.systemCounter);

  WriteBbs(0, 6);  // a single-node setup runs without sharing
  ReadBbsRecords(run_);
  EXPECT_EQ(6, run_.system.systemCounter);

  WriteBbs(1, 7);
  run_.settings.sharing = true;
  ReadBbsRecords(run_);
  EXPECT_EQ(7, run_.system.systemCounter);
}

TEST_F(ReadBbsRecordsTest, ReadingAgainReplacesBothRecords) {
  WriteBbs(0, 1);
  ReadBbsRecords(run_);
  std::filesystem::create_directory(Path("OTHER"));
  Write("OTHER/CONFIG.KS", fixture::ConfigRecordBytes("", 3));
  Write("SYSTEM.DAT", fixture::SystemRecordBytes(2));
  fixture::WorkingDirectory in_main(dir_.path());
  run_.settings.mainDirectory = "OTHER/";
  ReadBbsRecords(run_);
  EXPECT_TRUE(run_.config.dataDirectory.empty());
  EXPECT_EQ(3, run_.config.multinodeFlag);
  EXPECT_EQ(2, run_.system.systemCounter);
}

// The passes: the same for USERS.DAT and HISTORY.DAT, each with the job's
// filter; a pass replaces its own section of the statistics and no other.
class PassesTest : public ReadBbsRecordsTest {
 protected:
  void SetUp() override {
    ReadBbsRecordsTest::SetUp();
    WriteBbs(0, 5);
    ReadBbsRecords(run_);
    status_at_open_.clear();
  }
  void WriteData(const std::string& name, const std::string& bytes) const {
    Write("DATA/" + name, bytes);
  }
};

TEST_F(PassesTest, TheUserPassReadsUnderItsMessageWithTheJobsLevels) {
  UserFields low;
  low.name = "LOW";
  low.securityLevel = 5;
  UserFields high;
  high.name = "HIGH";
  high.securityLevel = 20;
  WriteData("USERS.DAT", fixture::UsersFileBytes({low, high}));
  run_.stats.history.dayCount = 12;
  run_.job.lowSecurityLevel = 10;
  RunUserPass(run_);
  EXPECT_EQ(
      std::vector<std::string>{"11 Reading Kestrane user file (USERS.DAT)"},
      status_at_open_);
  EXPECT_EQ(1u, run_.stats.user.countedUsers);
  EXPECT_EQ(12, run_.stats.history.dayCount);

  run_.job.lowSecurityLevel = 0;
  run_.job.highSecurityLevel = 20;
  RunUserPass(run_);
  EXPECT_EQ(1u, run_.stats.user.countedUsers);
  EXPECT_EQ("LOW", run_.stats.user.holders[bbsdata::HolderIndex('T')].view());
}

TEST_F(PassesTest, TheUserPassAgesEveryUserOnTheClocksDay) {
  UserFields ann;
  ann.name = "ANN";
  ann.birthDate = "12/25/70";
  WriteData("USERS.DAT", fixture::UsersFileBytes({ann}));
  env_.now = fixture::TimeAt(2026, 12, 24, 23, 59, 59);
  RunUserPass(run_);
  EXPECT_EQ(55, run_.stats.user.t);
  env_.now = fixture::TimeAt(2026, 12, 25);
  RunUserPass(run_);
  EXPECT_EQ(56, run_.stats.user.t);
}

TEST_F(PassesTest, TheHistoryPassReadsUnderItsMessageWithTheJobsDate) {
  DayFields before;
  before.date = "06/14/96";
  DayFields on;
  on.date = "06/15/96";
  WriteData("HISTORY.DAT", fixture::HistoryFileBytes({before, on}));
  run_.stats.user.countedUsers = 8;
  run_.job.dateToIgnore = "06/15/96";
  RunHistoryPass(run_);
  EXPECT_EQ(
      std::vector<std::string>{
          "11 Reading Kestrane history file (HISTORY.DAT)"},
      status_at_open_);
  EXPECT_EQ(1, run_.stats.history.dayCount);
  EXPECT_EQ(8u, run_.stats.user.countedUsers);
}

// A pass that fails leaves the statistics as they were; the error ends the
// run, and the status line still names the file.
TEST_F(PassesTest, AFailedPassLeavesTheStatisticsAlone) {
  run_.stats.user.countedUsers = 4;
  run_.stats.history.dayCount = 4;
  std::optional<io::FileError> error =
      FileErrorOf([this] { RunUserPass(run_); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(io::FileKind::kUsers, error->kind);
  EXPECT_EQ("11 Reading Kestrane user file (USERS.DAT)", Status());
  error = FileErrorOf([this] { RunHistoryPass(run_); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(io::FileKind::kHistory, error->kind);
  EXPECT_EQ("11 Reading Kestrane history file (HISTORY.DAT)", Status());
  EXPECT_EQ(4u, run_.stats.user.countedUsers);
  EXPECT_EQ(4, run_.stats.history.dayCount);
}

}  // namespace
}  // namespace session
