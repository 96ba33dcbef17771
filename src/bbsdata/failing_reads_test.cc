// Files whose reads fail (not merely end early). /proc/self/mem is a regular
// file whose first read fails with EIO (address 0 is never mapped), so a BBS
// file linked to it reaches the failure paths of every reader.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "bbsdata/config_files.h"
#include "bbsdata/history_stats.h"
#include "bbsdata/user_stats.h"
#include "io/file_error.h"
#include "testing/bbs_test_fixture.h"
#include "testing/record_writer.h"

namespace bbsdata {
namespace {

constexpr char kFailingFile[] = "/proc/self/mem";

class FailingReadsTest : public fixture::BbsTest {
 protected:
  void SetUp() override {
    BbsTest::SetUp();
    if (!std::filesystem::exists(kFailingFile)) {
      GTEST_SKIP() << kFailingFile << " is not there";
    }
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
  // The unexpected input/output failure that step throws; nothing when it
  // returns (a failure is added then) or throws anything else.
  template <typename Step>
  static std::optional<io::IoFailure> IoFailureOf(Step step) {
    try {
      step();
    } catch (const io::IoFailure& failure) {
      return failure;
    }
    ADD_FAILURE() << "no input/output failure";
    return std::nullopt;
  }
};

// The single records: a failed read is the file's reading error, with the
// read's error number.
TEST_F(FailingReadsTest, AFailedRecordReadIsTheFilesReadingError) {
  struct Case {
    const char* name;
    io::FileKind kind;
  };
  const Case kCases[] = {{"CONFIG.KS", io::FileKind::kConfiguration},
                         {"SYSTEM.DAT", io::FileKind::kSystem}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteBbs();
    MakeUnreadable(c.name);
    std::optional<io::FileError> error = FileErrorOf([this] {
      BbsConfig config = ReadBbsConfig(opener_, data_directory_);
      ReadSystemRecord(opener_, config.dataDirectory);
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(c.kind, error->kind);
    EXPECT_EQ(io::FileOperation::kReading, error->operation);
    EXPECT_EQ(data_directory_ + c.name, error->path);
    EXPECT_EQ(EIO, error->errorNumber);
  }
}

// The passes test for the end of the file before each record: when that
// test fails, the pass ends with an unexpected input/output failure, which
// no file message covers, with the test's error number.
TEST_F(FailingReadsTest, AFailedEndOfFileTestEndsThePassAsAnIoFailure) {
  MakeUnreadable("USERS.DAT");
  std::optional<io::IoFailure> failure = IoFailureOf([this] {
    GatherUserStats(opener_, data_directory_, UserFilter{}, today_);
  });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(EIO, failure->errorNumber);

  MakeUnreadable("HISTORY.DAT");
  failure = IoFailureOf(
      [this] { GatherHistoryStats(opener_, data_directory_, DayFilter("")); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(EIO, failure->errorNumber);
}

}  // namespace
}  // namespace bbsdata
