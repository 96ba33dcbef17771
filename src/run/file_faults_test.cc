// Whole runs of the program against files that cannot be used: missing,
// a directory in their place, locked by another process for longer than the
// attempts last, or on a disk that is full.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/file_situations.h"
#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace run {
namespace {

using fixture::LockCall;
using fixture::LockType;

constexpr char kOldBulletin[] = "yesterday's bulletin\r\n";

class FileFaultsTest : public testing::Test {
 protected:
  void SetUp() override {
    fixture::ResetProgramState();
    WriteBbs(bbs_.path());
    fixture::WriteFile(bbs_.File("TOP.TPL"), "Most calls: !VA\r\n");
    fixture::WriteFile(bbs_.File("TOP.BUL"), kOldBulletin);
  }

  // A BBS whose data directory is dir itself.
  static void WriteBbs(const std::string& dir) {
    fixture::WriteFile(dir + "/CONFIG.KS",
                       fixture::ConfigRecordBytes(dir + "/"));
    WriteDataFiles(dir);
  }

  static void WriteDataFiles(const std::string& dir) {
    fixture::WriteFile(dir + "/SYSTEM.DAT", fixture::SystemRecordBytes(7));
    std::vector<fixture::UserFields> users(2);
    users[0].name = "ANN";
    users[0].securityLevel = 20;
    users[0].a = 5;
    users[1].name = "BOB";
    users[1].securityLevel = 30;
    users[1].a = 9;
    fixture::WriteFile(dir + "/USERS.DAT", fixture::UsersFileBytes(users));
    std::vector<fixture::DayFields> days(1);
    days[0].date = "06/14/26";
    days[0].a = 3;
    fixture::WriteFile(dir + "/HISTORY.DAT", fixture::HistoryFileBytes(days));
  }

  // Runs "ksrk -R<retries> ~TOP.TPL <bulletin>" with the BBS as the main
  // directory.
  fixture::RunResult Run(int retries, const std::string& bulletin = "~TOP.BUL",
                         const std::string& cwd = "") {
    return fixture::RunKsrk(
        {"-R" + std::to_string(retries), "~TOP.TPL", bulletin},
        cwd.empty() ? bbs_.path() : cwd, {"KS=" + bbs_.path()});
  }

  std::string Quoted(const std::string& name) const {
    // The path as the run holds it: the main directory with the closing
    // backslash it is given, then the name.
    return "\"" + bbs_.path() + "\\" + name + "\".";
  }

  fixture::TempDir bbs_;
};

TEST_F(FileFaultsTest, TheSampleRunIsDone) {
  fixture::RunResult result = Run(1);
  EXPECT_EQ(0, result.exitCode);
  EXPECT_NE(std::string::npos, result.output.find("Done")) << result.output;
  std::string bulletin = fixture::ReadFile(bbs_.File("TOP.BUL"));
  EXPECT_NE(std::string::npos, bulletin.find("Most calls: 9\r\n")) << bulletin;
}

// A BBS laid out as on DOS, its directories given with a drive letter and
// in upper case, its files on disk in lower case.
TEST_F(FileFaultsTest, DosPathsFindTheFilesWhateverTheirCase) {
  fixture::TempDir drive;
  std::filesystem::create_directories(drive.File("bbs/data"));
  fixture::WriteFile(drive.File("bbs/config.ks"),
                     fixture::ConfigRecordBytes("C:\\BBS\\DATA\\"));
  WriteDataFiles(drive.File("bbs/data"));
  for (const char* name : {"SYSTEM.DAT", "USERS.DAT", "HISTORY.DAT"}) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    std::filesystem::rename(drive.File("bbs/data/") + name,
                            drive.File("bbs/data/") + lower);
  }
  fixture::WriteFile(drive.File("bbs/top.tpl"), "Most calls: !VA\r\n");
  fixture::WriteFile(drive.File("bbs/top.bul"), kOldBulletin);
  fixture::RunResult result =
      fixture::RunKsrk({"~top.tpl", "~top.bul"}, bbs_.path(),
                       {"KS=C:\\BBS", "KSRK_DRIVE_C=" + drive.path()});
  EXPECT_EQ(0, result.exitCode);
  EXPECT_NE(std::string::npos, result.output.find("Done")) << result.output;
  std::string bulletin = fixture::ReadFile(drive.File("bbs/top.bul"));
  EXPECT_NE(std::string::npos, bulletin.find("Most calls: 9\r\n")) << bulletin;
  EXPECT_FALSE(fixture::FileExists(drive.File("bbs/TOP.BUL")));
}

// A data file or template that cannot be had: its opening message, exit
// code 0, and the bulletin neither created nor emptied.
TEST_F(FileFaultsTest, UnusableFileIsReportedAndTheBulletinIsKept) {
  struct Case {
    std::string name;
    enum { kMissing, kDirectory, kWriteLocked } situation;
    std::string message;
  };
  const Case kCases[] = {
      {"TOP.TPL", Case::kMissing,
       "Error opening template " + Quoted("TOP.TPL")},
      {"TOP.TPL", Case::kDirectory,
       "Error opening template " + Quoted("TOP.TPL")},
      {"TOP.TPL", Case::kWriteLocked,
       "Error opening template " + Quoted("TOP.TPL")},
      {"CONFIG.KS", Case::kMissing, "Error opening CONFIG.KS."},
      {"CONFIG.KS", Case::kWriteLocked, "Error opening CONFIG.KS."},
      {"SYSTEM.DAT", Case::kDirectory, "Error opening SYSTEM.DAT."},
      {"USERS.DAT", Case::kMissing, "Error opening USERS.DAT."},
      {"USERS.DAT", Case::kDirectory, "Error opening USERS.DAT."},
      {"HISTORY.DAT", Case::kMissing, "Error opening HISTORY.DAT."},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name + " case " + std::to_string(&test - kCases));
    WriteBbs(bbs_.path());
    fixture::WriteFile(bbs_.File("TOP.TPL"), "Most calls: !VA\r\n");
    std::string path = bbs_.File(test.name);
    std::unique_ptr<fixture::LockingChild> node;
    if (test.situation != Case::kWriteLocked) std::filesystem::remove(path);
    if (test.situation == Case::kDirectory)
      std::filesystem::create_directory(path);
    if (test.situation == Case::kWriteLocked) {
      node = std::make_unique<fixture::LockingChild>(path, LockType::kExclusive,
                                                     LockCall::kProcess);
      ASSERT_TRUE(node->holding());
    }
    fixture::RunResult result = Run(3);
    EXPECT_EQ(0, result.exitCode);
    EXPECT_NE(std::string::npos, result.output.find(test.message.substr(0, 69)))
        << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("Done"));
    EXPECT_EQ(kOldBulletin, fixture::ReadFile(bbs_.File("TOP.BUL")));
    node.reset();
    std::filesystem::remove_all(path);
  }
}

// A caller reading the bulletin keeps it whole: the run reports that it
// cannot create the bulletin.
TEST_F(FileFaultsTest, BulletinBeingReadIsNotEmptied) {
  fixture::LockingChild caller(bbs_.File("TOP.BUL"), LockType::kShared,
                               LockCall::kOpenFileDescription);
  ASSERT_TRUE(caller.holding());
  fixture::RunResult result = Run(50);
  EXPECT_EQ(0, result.exitCode);
  // The status line shows the message's first 69 characters.
  EXPECT_NE(std::string::npos,
            result.output.find(
                ("Error opening bulletin " + Quoted("TOP.BUL")).substr(0, 69)))
      << result.output;
  EXPECT_EQ(kOldBulletin, fixture::ReadFile(bbs_.File("TOP.BUL")));
}

// A bulletin that does not fit on the disk never ends as "Done": a write
// that fails is reported as such, and a last part that fails at the close
// ends the run as a full disk.
TEST_F(FileFaultsTest, BulletinOnAFullDiskIsNeverDone) {
  fixture::ScratchFilesystem disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  ASSERT_TRUE(disk.Fill("FILLER"));

  fixture::RunResult small = Run(1, "TOP.BUL", disk.path());
  EXPECT_EQ(101, small.exitCode) << small.output;
  EXPECT_EQ(std::string::npos, small.output.find("Done")) << small.output;

  std::string big;
  for (int i = 0; i < 5000; ++i)
    big += "A line of the template, " + std::to_string(i) + "\r\n";
  fixture::WriteFile(bbs_.File("TOP.TPL"), big);
  fixture::RunResult large = Run(1, "TOP.BUL", disk.path());
  EXPECT_EQ(0, large.exitCode) << large.output;
  EXPECT_NE(std::string::npos,
            large.output.find("Error writing to bulletin \"TOP.BUL\"."))
      << large.output;
  EXPECT_EQ(std::string::npos, large.output.find("Done"));
}

}  // namespace
}  // namespace run
