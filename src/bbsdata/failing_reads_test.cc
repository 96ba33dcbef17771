// Files whose reads fail (not merely end early). /proc/self/mem is a regular
// file whose first read fails with EIO (address 0 is never mapped), so a BBS
// file linked to it reaches the failure paths of every reader.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "bbsdata/bbs_test_fixture.h"
#include "bbsdata/config_files.h"
#include "bbsdata/history_stats.h"
#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bbsdata/user_stats.h"
#include "console/run_end.h"
#include "run/settings.h"
#include "testing/record_writer.h"

namespace bbsdata {
namespace {

constexpr char kFailingFile[] = "/proc/self/mem";

class FailingReadsTest : public BbsTest {
 protected:
  void SetUp() override {
    BbsTest::SetUp();
    if (!std::filesystem::exists(kFailingFile)) {
      GTEST_SKIP() << kFailingFile << " is not there";
    }
    run::g_settings.mainDirectory = data_directory_;
    WriteBbs();
  }
  // A whole BBS in the data directory, which is also the main directory.
  void WriteBbs() {
    for (const char* name : {"CONFIG.KS", "SYSTEM.DAT"}) {
      std::filesystem::remove(Path(name));
    }
    Write("CONFIG.KS", fixture::ConfigRecordBytes(data_directory_, 0));
    Write("SYSTEM.DAT", fixture::SystemRecordBytes(5));
    WriteUsers({});
    WriteDays({});
  }
  // Replaces the file name by a link to a file that cannot be read.
  void MakeUnreadable(const std::string& name) {
    std::filesystem::remove(Path(name));
    std::error_code error;
    std::filesystem::create_symlink(kFailingFile, Path(name), error);
    ASSERT_FALSE(error) << error.message();
  }
  // The run's end by step: its exit code and the error number of an
  // unexpected input/output failure (0 for an orderly end).
  template <typename Step>
  static console::RunEnded EndOf(Step step) {
    try {
      step();
    } catch (const console::RunEnded& end) {
      return end;
    }
    ADD_FAILURE() << "the run did not end";
    return console::RunEnded{-1, -1};
  }
};

// The single records: a failed read is the file's reading error, an
// orderly end with exit code 0.
TEST_F(FailingReadsTest, AFailedRecordReadIsTheFilesReadingError) {
  for (const char* name : {"CONFIG.KS", "SYSTEM.DAT"}) {
    SCOPED_TRACE(name);
    WriteBbs();
    MakeUnreadable(name);
    console::RunEnded end = EndOf([] { ReadBbsConfig(); });
    EXPECT_EQ(0, end.exitCode);
    EXPECT_EQ(0, end.ioErrorNumber);
    EXPECT_EQ(std::string("12 Error reading from ") + name + ".", Status());
  }
}

// The passes test for the end of the file before each record: when that
// test fails, the run ends as an unexpected input/output failure with the
// error number as its exit code.
TEST_F(FailingReadsTest, AFailedEndOfFileTestEndsThePassAsAnIoFailure) {
  MakeUnreadable("USERS.DAT");
  console::RunEnded end = EndOf([] { GatherUserStats(); });
  EXPECT_EQ(EIO, end.exitCode);
  EXPECT_EQ(EIO, end.ioErrorNumber);
  EXPECT_EQ("11 Reading Kestrane user file (USERS.DAT)", Status());

  MakeUnreadable("HISTORY.DAT");
  end = EndOf([] { GatherHistoryStats(); });
  EXPECT_EQ(EIO, end.exitCode);
  EXPECT_EQ(EIO, end.ioErrorNumber);
  EXPECT_EQ("11 Reading Kestrane history file (HISTORY.DAT)", Status());
}

}  // namespace
}  // namespace bbsdata
