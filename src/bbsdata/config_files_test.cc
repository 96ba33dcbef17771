#include "bbsdata/config_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bbsdata/bbs_test_fixture.h"
#include "bbsdata/records.h"
#include "platform/file.h"
#include "platform/sharing.h"
#include "run/settings.h"
#include "testing/record_writer.h"

namespace bbsdata {
namespace {

bool NoSharing() { return false; }
bool Sharing() { return true; }

class ReadBbsConfigTest : public BbsTest {
 protected:
  void SetUp() override {
    BbsTest::SetUp();
    run::g_settings.mainDirectory = data_directory_;
    std::filesystem::create_directory(Path("DATA"));
  }
  // CONFIG.KS in the main directory naming DATA/ below it, and SYSTEM.DAT
  // there.
  void WriteBbs(uint8_t multinode_flag, int32_t system_counter) {
    Write("CONFIG.KS",
          fixture::ConfigRecordBytes(Path("DATA") + "/", multinode_flag));
    Write("DATA/SYSTEM.DAT", fixture::SystemRecordBytes(system_counter));
  }
};

TEST_F(ReadBbsConfigTest, ReadsBothRecords) {
  WriteBbs(0, -1);
  ReadBbsConfig();
  EXPECT_EQ(Path("DATA") + "/", g_config.dataDirectory.view());
  EXPECT_EQ(0, g_config.multinodeFlag);
  EXPECT_EQ(-1, g_system.systemCounter);
  EXPECT_EQ("11 Reading Kestrane system file (SYSTEM.DAT)", Status());
}

TEST_F(ReadBbsConfigTest, OnlyAWholeFirstRecordOfEachFileIsRead) {
  struct Case {
    size_t config_size;
    size_t system_size;
    bool read;
    const char* status;
  };
  const Case kCases[] = {
      {7076, 408, true, "11 Reading Kestrane system file (SYSTEM.DAT)"},
      {9000, 500, true, "11 Reading Kestrane system file (SYSTEM.DAT)"},
      {7075, 408, false, "12 Error reading from CONFIG.KS."},
      {0, 408, false, "12 Error reading from CONFIG.KS."},
      {7076, 407, false, "12 Error reading from SYSTEM.DAT."},
      {7076, 0, false, "12 Error reading from SYSTEM.DAT."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.config_size << "/" << c.system_size);
    ResetBbsRecords();
    std::string config = fixture::ConfigRecordBytes(Path("DATA") + "/", 0);
    config.resize(c.config_size, '\x55');
    Write("CONFIG.KS", config);
    std::string system = fixture::SystemRecordBytes(77);
    system.resize(c.system_size, '\x55');
    Write("DATA/SYSTEM.DAT", system);
    if (c.read) {
      ReadBbsConfig();
      EXPECT_EQ(77, g_system.systemCounter);
    } else {
      EXPECT_EQ(0, ExitCodeOf([] { ReadBbsConfig(); }));
      EXPECT_EQ(0, g_system.systemCounter);
    }
    EXPECT_EQ(c.status, Status());
  }
}

// What the status line shows while each file is being opened: the sysop
// sees which file the run is waiting for.
std::vector<std::string> g_status_at_open;

TEST_F(ReadBbsConfigTest, EachFileIsOpenedUnderItsReadingMessage) {
  WriteBbs(0, 5);
  g_status_at_open.clear();
  struct HookOff {
    ~HookOff() { platform::SetOpenAttemptHookForTesting(nullptr); }
  } hook_off;
  platform::SetOpenAttemptHookForTesting(
      +[] { g_status_at_open.push_back(Status()); });
  ReadBbsConfig();
  const std::vector<std::string> kExpected = {
      "11 Reading Kestrane configuration file (CONFIG.KS)",
      "11 Reading Kestrane system file (SYSTEM.DAT)"};
  EXPECT_EQ(kExpected, g_status_at_open);
}

TEST_F(ReadBbsConfigTest, MissingFilesAreOpeningErrors) {
  EXPECT_EQ(0, ExitCodeOf([] { ReadBbsConfig(); }));
  EXPECT_EQ("12 Error opening CONFIG.KS.", Status());

  Write("CONFIG.KS", fixture::ConfigRecordBytes(Path("DATA") + "/", 0));
  EXPECT_EQ(0, ExitCodeOf([] { ReadBbsConfig(); }));
  EXPECT_EQ("12 Error opening SYSTEM.DAT.", Status());
}

TEST_F(ReadBbsConfigTest, MultinodeSetupNeedsSharing) {
  WriteBbs(255, 5);
  platform::SetSharingForTesting(&NoSharing);
  EXPECT_EQ(0, ExitCodeOf([] { ReadBbsConfig(); }));
  EXPECT_EQ(
      "12 ! Kestrane is setup for multinode usage, yet SHARE is NOT installed.",
      Status());
  EXPECT_EQ(255, g_config.multinodeFlag);
  EXPECT_EQ(0, g_system.systemCounter);  // SYSTEM.DAT is not read

  WriteBbs(0, 6);  // a single-node setup runs without sharing
  ReadBbsConfig();
  EXPECT_EQ(6, g_system.systemCounter);

  WriteBbs(1, 7);
  platform::SetSharingForTesting(&Sharing);
  ReadBbsConfig();
  EXPECT_EQ(7, g_system.systemCounter);
}

TEST_F(ReadBbsConfigTest, TheDataDirectoryGetsNoSeparatorAdded) {
  Write("CONFIG.KS", fixture::ConfigRecordBytes(Path("DATA"), 0));
  EXPECT_EQ(0, ExitCodeOf([] { ReadBbsConfig(); }));
  EXPECT_EQ("12 Error opening SYSTEM.DAT.", Status());

  Write("DATASYSTEM.DAT", fixture::SystemRecordBytes(42));
  ReadBbsConfig();
  EXPECT_EQ(42, g_system.systemCounter);
}

TEST_F(ReadBbsConfigTest, AnEmptyMainDirectoryIsTheCurrentDirectory) {
  Write("CONFIG.KS", fixture::ConfigRecordBytes("", 0));
  Write("SYSTEM.DAT", fixture::SystemRecordBytes(9));
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  run::g_settings.mainDirectory = "";
  ReadBbsConfig();
  std::filesystem::current_path(before);
  EXPECT_TRUE(g_config.dataDirectory.empty());
  EXPECT_EQ(9, g_system.systemCounter);
}

TEST_F(ReadBbsConfigTest, ReadingAgainReplacesBothRecords) {
  WriteBbs(0, 1);
  ReadBbsConfig();
  std::filesystem::create_directory(Path("OTHER"));
  Write("OTHER/CONFIG.KS", fixture::ConfigRecordBytes("", 3));
  Write("SYSTEM.DAT", fixture::SystemRecordBytes(2));
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  run::g_settings.mainDirectory = "OTHER/";
  ReadBbsConfig();
  std::filesystem::current_path(before);
  EXPECT_TRUE(g_config.dataDirectory.empty());
  EXPECT_EQ(3, g_config.multinodeFlag);
  EXPECT_EQ(2, g_system.systemCounter);
}

}  // namespace
}  // namespace bbsdata
