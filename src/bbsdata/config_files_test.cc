/*
 * Writes configuration and system files into a temporary directory and checks what the two readers
 * return or throw. The normal path is a chain: the main directory leads to CONFIG.KS, whose data
 * directory is passed on unchanged to find SYSTEM.DAT. Failures are told apart by operation and
 * error number: a missing file fails on opening with ENOENT, a short one on reading with 0. The
 * set-up writes neither file, so a test must write what it wants read.
 */
#include "bbsdata/config_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "bbsdata/records.h"
#include "io/file_error.h"
#include "testing/bbs_test_fixture.h"
#include "testing/record_writer.h"
#include "testing/working_directory.h"

namespace bbsdata {
namespace {

// A main directory (the temporary directory) whose CONFIG.KS names DATA/
// below it, where SYSTEM.DAT lies.
class ConfigFilesTest : public fixture::BbsTest {
 protected:
  void SetUp() override {
    BbsTest::SetUp();
    // Taken after the base set-up; it ends with a separator, since the tests append file names
    // straight to it.
    main_directory_ = data_directory_;
    std::filesystem::create_directory(Path("DATA"));
  }
  void WriteBbs(uint8_t multinode_flag, int32_t system_counter) {
    // The stored directory ends in a slash because the reader adds none.
    Write("CONFIG.KS",
          fixture::ConfigRecordBytes(Path("DATA") + "/", multinode_flag));
    Write("DATA/SYSTEM.DAT", fixture::SystemRecordBytes(system_counter));
  }

  std::string main_directory_;
};

TEST_F(ConfigFilesTest, ReadsBothRecords) {
  WriteBbs(0, -1);
  BbsConfig config = ReadBbsConfig(opener_, main_directory_);
  EXPECT_EQ(Path("DATA") + "/", config.dataDirectory.view());
  EXPECT_EQ(0, config.multinodeFlag);
  EXPECT_EQ(-1, ReadSystemRecord(opener_, config.dataDirectory).systemCounter);

  // A flag read as a signed byte would come back as -1 instead of 255.
  WriteBbs(255, 5);
  EXPECT_EQ(255, ReadBbsConfig(opener_, main_directory_).multinodeFlag);
}

TEST_F(ConfigFilesTest, OnlyAWholeFirstRecordOfEachFileIsRead) {
  struct Case {
    size_t configSize;
    size_t systemSize;
    bool configRead;
    bool systemRead;
  };
  // 7076 and 408 bytes are exactly one record. One byte less must fail, while the extra bytes of
  // 9000 and 500 are ignored.
  const Case kCases[] = {
      {7076, 408, true, true},  {9000, 500, true, true},
      {7075, 408, false, true}, {0, 408, false, true},
      {7076, 407, true, false}, {7076, 0, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.configSize << "/" << c.systemSize);
    std::string config = fixture::ConfigRecordBytes(Path("DATA") + "/", 0);
    // Cuts the record short or pads it with filler, which must not show in the result.
    config.resize(c.configSize, '\x55');
    Write("CONFIG.KS", config);
    std::string system = fixture::SystemRecordBytes(77);
    system.resize(c.systemSize, '\x55');
    Write("DATA/SYSTEM.DAT", system);
    if (c.configRead) {
      EXPECT_EQ(Path("DATA") + "/",
                ReadBbsConfig(opener_, main_directory_).dataDirectory.view());
    } else {
      std::optional<io::FileError> error =
          FileErrorOf([&] { ReadBbsConfig(opener_, main_directory_); });
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(io::FileKind::kConfiguration, error->kind);
      EXPECT_EQ(io::FileOperation::kReading, error->operation);
      EXPECT_EQ(main_directory_ + "CONFIG.KS", error->path);
      EXPECT_EQ(0, error->errorNumber);  // a short record has no errno
    }
    // Spelt out instead of taken from CONFIG.KS, which two of the cases make unreadable, so that
    // each file is judged alone.
    const std::string data_directory = Path("DATA") + "/";
    if (c.systemRead) {
      EXPECT_EQ(77, ReadSystemRecord(opener_, data_directory).systemCounter);
    } else {
      std::optional<io::FileError> error =
          FileErrorOf([&] { ReadSystemRecord(opener_, data_directory); });
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(io::FileKind::kSystem, error->kind);
      EXPECT_EQ(io::FileOperation::kReading, error->operation);
      EXPECT_EQ(data_directory + "SYSTEM.DAT", error->path);
      EXPECT_EQ(0, error->errorNumber);
    }
  }
}

TEST_F(ConfigFilesTest, MissingFilesAreOpeningErrors) {
  std::optional<io::FileError> error =
      FileErrorOf([&] { ReadBbsConfig(opener_, main_directory_); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(io::FileKind::kConfiguration, error->kind);
  EXPECT_EQ(io::FileOperation::kOpening, error->operation);
  EXPECT_EQ(main_directory_ + "CONFIG.KS", error->path);
  EXPECT_EQ(ENOENT, error->errorNumber);

  // DATA itself exists from the set-up, so ENOENT here is about the file and not its directory.
  const std::string data_directory = Path("DATA") + "/";
  error = FileErrorOf([&] { ReadSystemRecord(opener_, data_directory); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(io::FileKind::kSystem, error->kind);
  EXPECT_EQ(io::FileOperation::kOpening, error->operation);
  EXPECT_EQ(data_directory + "SYSTEM.DAT", error->path);
  EXPECT_EQ(ENOENT, error->errorNumber);
}

TEST_F(ConfigFilesTest, TheDataDirectoryGetsNoSeparatorAdded) {
  WriteBbs(0, 41);  // DATA/SYSTEM.DAT is there, but not the one named
  // Replaces the configuration with one whose directory lacks the slash. Reading 41 below would
  // mean that a separator had been slipped in.
  Write("CONFIG.KS", fixture::ConfigRecordBytes(Path("DATA"), 0));
  const BbsConfig config = ReadBbsConfig(opener_, main_directory_);
  ASSERT_EQ(Path("DATA"), config.dataDirectory.view());
  std::optional<io::FileError> error =
      FileErrorOf([&] { ReadSystemRecord(opener_, config.dataDirectory); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(io::FileOperation::kOpening, error->operation);
  EXPECT_EQ(Path("DATASYSTEM.DAT"), error->path);

  // Once a file has the run-together name the same call succeeds, and 42 shows which of the two
  // files was read.
  Write("DATASYSTEM.DAT", fixture::SystemRecordBytes(42));
  EXPECT_EQ(42, ReadSystemRecord(opener_, config.dataDirectory).systemCounter);
}

TEST_F(ConfigFilesTest, AnEmptyMainDirectoryIsTheCurrentDirectory) {
  Write("CONFIG.KS", fixture::ConfigRecordBytes("", 0));
  Write("SYSTEM.DAT", fixture::SystemRecordBytes(9));
  // Both paths are bare file names here, so the working directory must be changed before either
  // read.
  fixture::WorkingDirectory in_main(dir_.path());
  const BbsConfig config = ReadBbsConfig(opener_, "");
  EXPECT_TRUE(config.dataDirectory.empty());
  EXPECT_EQ(9, ReadSystemRecord(opener_, config.dataDirectory).systemCounter);
}

}  // namespace
}  // namespace bbsdata
