// The program with periods: --snapshot writes today's snapshot and nothing
// else, and a run tells on standard error, after its screen, of a snapshot
// it skipped, and still makes its bulletin.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace {

class PeriodProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::WriteFile(dir_.File("CONFIG.KS"),
                       fixture::ConfigRecordBytes(dir_.path() + "/"));
    fixture::WriteFile(dir_.File("SYSTEM.DAT"), fixture::SystemRecordBytes(1));
    fixture::UserFields ann;
    ann.name = "Ann";
    ann.a = 12;
    fixture::WriteFile(dir_.File("USERS.DAT"), fixture::UsersFileBytes({ann}));
    fixture::WriteFile(dir_.File("HISTORY.DAT"), "");
    fixture::WriteFile(dir_.File("T.TPL"), "!NA !VA #O\r\n");
  }
  std::vector<std::string> Snapshots() const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(dir_.File("KSRKSNAP"))) return names;
    for (const auto& entry :
         std::filesystem::directory_iterator(dir_.File("KSRKSNAP"))) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  fixture::TempDir dir_;
};

TEST_F(PeriodProgramTest, SnapshotWritesTodaysSnapshotAndNothingElse) {
  const fixture::RunResult run =
      fixture::RunKsrk({"--snapshot"}, dir_.path(), {"KS=" + dir_.path()});
  EXPECT_EQ(0, run.exitCode) << run.errors;
  EXPECT_EQ("", run.output);
  EXPECT_EQ("", run.errors);
  ASSERT_EQ(1u, Snapshots().size());
  EXPECT_EQ(".snp", Snapshots()[0].substr(10));
  EXPECT_FALSE(fixture::FileExists(dir_.File("T.BUL")));
  // A template or a bulletin is refused.
  EXPECT_EQ(2, fixture::RunKsrk({"--snapshot", "T.TPL"}, dir_.path(),
                                {"KS=" + dir_.path()})
                   .exitCode);
}

TEST_F(PeriodProgramTest, ASkippedSnapshotIsNamedAfterTheScreen) {
  std::filesystem::create_directory(dir_.File("KSRKSNAP"));
  const std::string foreign = dir_.File("KSRKSNAP/2000-01-01.snp");
  fixture::WriteFile(foreign, "not ours");
  const fixture::RunResult run = fixture::RunKsrk(
      {"-P7", "T.TPL", "T.BUL"}, dir_.path(), {"KS=" + dir_.path()});
  EXPECT_EQ(0, run.exitCode) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("STATUS: Done"));
  // The folder as the main directory names it, the file in it.
  EXPECT_EQ(0u, run.errors.find("ksrk: " + dir_.path())) << run.errors;
  EXPECT_TRUE(run.errors.ends_with(
      "KSRKSNAP/2000-01-01.snp: not a snapshot; skipped\n"))
      << run.errors;
  EXPECT_TRUE(fixture::FileExists(foreign));
  // Today's snapshot is the base: nobody gained anything in 0 days.
  const std::string bulletin = fixture::ReadFile(dir_.File("T.BUL"));
  EXPECT_NE(std::string::npos, bulletin.find("\r\n 0 0\r\n")) << bulletin;
  EXPECT_EQ(2u, Snapshots().size());
}

TEST_F(PeriodProgramTest, ARunWithoutAPeriodWritesNoSnapshot) {
  const fixture::RunResult run = fixture::RunKsrk(
      {"-F5", "T.TPL", "T.BUL"}, dir_.path(), {"KS=" + dir_.path()});
  EXPECT_EQ(0, run.exitCode) << run.output;
  EXPECT_TRUE(Snapshots().empty());
  EXPECT_NE(std::string::npos,
            fixture::ReadFile(dir_.File("T.BUL")).find("\r\nAnn 12 \r\n"));
}

}  // namespace
