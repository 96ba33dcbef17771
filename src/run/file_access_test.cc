/*
 * Checks which open mode each kind of file gets, how often a failing open is tried, and what
 * happens when a lock goes away or a close fails. Tests on the fixture share a hook that the
 * platform calls before each open attempt; it counts attempts in g_attempts and can drop a lock at
 * a chosen one, so retries are tested without timing. The end of a run arrives as a
 * console::RunEnded exception, which OpenOrEnd turns into an exit code. SetUp must clear the
 * shared counters and callback first, because they are globals that outlive a test.
 */
#include "run/file_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/run_end.h"
#include "console/screen.h"
#include "platform/file.h"
#include "platform/sharing.h"
#include "run/settings.h"
#include "testing/file_situations.h"
#include "testing/test_support.h"

namespace run {
namespace {

using console::FileKind;
using platform::OpenMode;

constexpr FileKind kAllKinds[] = {FileKind::kConfiguration, FileKind::kSystem,
                                  FileKind::kUsers,         FileKind::kHistory,
                                  FileKind::kListFile,      FileKind::kTemplate,
                                  FileKind::kBulletin};

bool NoSharing() { return false; }

// Counts open attempts; at attempt g_release_at it runs g_release.
int g_attempts = 0;
// Zero means no release: the count is raised before it is compared, so it is at least 1 by then.
int g_release_at = 0;
// A plain function pointer carries no state, so the object to let go of is passed through g_holder
// or g_node.
void (*g_release)() = nullptr;
void CountAttempt() {
  ++g_attempts;
  if (g_attempts == g_release_at && g_release != nullptr) g_release();
}

platform::File* g_holder = nullptr;
void CloseHolder() {
  int error_number = 0;
  platform::CloseFile(g_holder, &error_number);
}

// Points at a local of the test that sets it, so it is valid only during that test; SetUp clears
// g_release, the way to it.
fixture::LockingChild* g_node = nullptr;
void ReleaseNode() { g_node->Release(); }

// Whether some row of the screen holds message.
bool ScreenShows(std::string_view message) {
  // Rows are searched one at a time, so a message that ran over two rows would not be found.
  for (const auto& row : console::g_screen.cells) {
    std::string line;
    for (const console::Cell& cell : row) {
      line.push_back(static_cast<char>(cell.character));
    }
    if (line.find(message) != std::string::npos) return true;
  }
  return false;
}

// Replaces what the file held. The stream is a temporary, so the bytes are written out and the
// file closed before the function returns.
void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class FileAccessTest : public testing::Test {
 protected:
  void SetUp() override {
    fixture::ResetProgramState();
    g_attempts = 0;
    g_release_at = 0;
    g_release = nullptr;
    platform::SetOpenAttemptHookForTesting(CountAttempt);
  }
  // Without this, opens made by later tests in the same program would still call the hook.
  void TearDown() override { platform::SetOpenAttemptHookForTesting(nullptr); }

  // Runs OpenWithRetries and gives the exit code of the end it met, or -1
  // when it returned with the file open.
  int OpenOrEnd(platform::File* file, const std::string& path, FileKind kind) {
    // An opening error ends the run with exit code 0, so 0 here means the open failed; that is why
    // success needs a value of its own, -1.
    try {
      OpenWithRetries(file, path, kind);
    } catch (const console::RunEnded& end) {
      return end.exitCode;
    }
    return -1;
  }

  fixture::TempDir dir_;
};

TEST(OpenModeFor, EachKindOfFileWithAndWithoutSharing) {
  struct Case {
    FileKind kind;
    OpenMode shared, unshared;
  };
  const Case kCases[] = {
      {FileKind::kConfiguration, OpenMode::kReadDenyWrite,
       OpenMode::kReadWrite},
      {FileKind::kSystem, OpenMode::kReadDenyWrite, OpenMode::kReadWrite},
      {FileKind::kUsers, OpenMode::kReadDenyNone, OpenMode::kReadWrite},
      {FileKind::kHistory, OpenMode::kReadDenyNone, OpenMode::kReadWrite},
      {FileKind::kListFile, OpenMode::kReadDenyWrite, OpenMode::kRead},
      {FileKind::kTemplate, OpenMode::kReadDenyWrite, OpenMode::kRead},
      {FileKind::kBulletin, OpenMode::kWriteDenyAll, OpenMode::kCreate},
  };
  for (const Case& test : kCases) {
    // The mode table is checked directly, with sharing passed as an argument, so the result does
    // not depend on the machine.
    EXPECT_EQ(test.shared, OpenModeFor(test.kind, true))
        << static_cast<int>(test.kind);
    EXPECT_EQ(test.unshared, OpenModeFor(test.kind, false))
        << static_cast<int>(test.kind);
  }
}

// However many attempts are allowed, exactly that many are made before the
// opening error ends the run with exit code 0.
TEST_F(FileAccessTest, MakesExactlyRetryCountAttempts) {
  std::filesystem::create_directory(dir_.File("TOP.TPL"));
  WriteWholeFile(dir_.File("USERS.DAT"), "user records");
  WriteWholeFile(dir_.File("TOP.BUL"), "being shown");
  platform::File node;  // a caller reading last week's bulletin
  int error_number = 0;
  // This reader stays open through all the rounds, so every attempt to open the bulletin for
  // writing is refused.
  ASSERT_TRUE(platform::TryOpen(dir_.File("TOP.BUL"), OpenMode::kReadDenyWrite,
                                &node, &error_number));
  struct Case {
    const char* name;
    FileKind kind;
    std::string message;
  };
  const Case kCases[] = {
      {"MISSING.DAT", FileKind::kHistory, "Error opening HISTORY.DAT."},
      // a directory
      {"TOP.TPL", FileKind::kTemplate,
       "Error opening template \"" + dir_.File("TOP.TPL") + "\"."},
      // locked by a reader
      {"TOP.BUL", FileKind::kBulletin,
       "Error opening bulletin \"" + dir_.File("TOP.BUL") + "\"."},
  };
  for (const Case& test : kCases) {
    // 1 leaves the retry loop after its first failure; 32767 is the largest count an int16_t can
    // hold.
    for (int16_t count : {1, 2, 1000, 32767}) {
      SCOPED_TRACE(std::string(test.name) + " " + std::to_string(count));
      g_settings.retryCount = count;
      // The opening error is given only the kind of file, and the path it quotes is taken from the
      // job, so both paths are set whichever kind is tried.
      g_job.templatePath = dir_.File(test.name);
      g_job.bulletinPath = dir_.File(test.name);
      g_attempts = 0;
      // Clears the message of the round before, which could otherwise satisfy the check below.
      console::ResetScreen();
      platform::File file;
      EXPECT_EQ(0, OpenOrEnd(&file, dir_.File(test.name), test.kind));
      EXPECT_EQ(count, g_attempts);
      EXPECT_TRUE(ScreenShows(test.message.substr(0, 69)));
    }
  }
  // A refused open must not have emptied the bulletin on its way to failing.
  EXPECT_EQ("being shown", fixture::ReadFile(dir_.File("TOP.BUL")));
  // The failed attempts created nothing.
  EXPECT_FALSE(fixture::FileExists(dir_.File("MISSING.DAT")));
}

TEST_F(FileAccessTest, ACountBelowOneMakesOneAttempt) {
  // Unadjusted, 0 would be matched only when the 16-bit counter wraps after 65536 attempts, and a
  // negative count would never be matched.
  for (int16_t count : {0, -1, -32768}) {
    g_settings.retryCount = count;
    g_attempts = 0;
    platform::File file;
    EXPECT_EQ(0, OpenOrEnd(&file, dir_.File("MISSING.DAT"), FileKind::kUsers));
    EXPECT_EQ(1, g_attempts) << count;
  }
}

// A lock given up while the attempts go on lets the next attempt through,
// and the file comes back open at its start.
TEST_F(FileAccessTest, OpensOnceAnotherOpenLetsGo) {
  WriteWholeFile(dir_.File("TOP.TPL"), "template text");
  platform::File writer;  // someone rewriting the template
  int error_number = 0;
  ASSERT_TRUE(platform::TryOpen(dir_.File("TOP.TPL"), OpenMode::kWriteDenyAll,
                                &writer, &error_number));
  // Opening for writing emptied the file, so its text is put back for the read below.
  WriteWholeFile(dir_.File("TOP.TPL"), "template text");
  g_holder = &writer;
  g_release = CloseHolder;
  g_release_at = 6;  // closed just before the sixth attempt
  g_settings.retryCount = 10;
  platform::File file;
  ASSERT_EQ(-1, OpenOrEnd(&file, dir_.File("TOP.TPL"), FileKind::kTemplate));
  EXPECT_EQ(6, g_attempts);
  char bytes[8];
  // Reading the first word shows that the failed attempts did not move the start position.
  EXPECT_EQ(8, platform::ReadBytes(&file, bytes, 8, &error_number));
  EXPECT_EQ("template", std::string(bytes, 8));
  CloseOrEnd(&file);
}

TEST_F(FileAccessTest, OpensOnceAnotherProcessLetsGo) {
  WriteWholeFile(dir_.File("CONFIG.KS"), "configuration");
  fixture::LockingChild node(dir_.File("CONFIG.KS"),
                             fixture::LockType::kExclusive,
                             fixture::LockCall::kProcess);
  ASSERT_TRUE(node.holding());
  // A single attempt against the held lock has to fail, which proves the lock counts before its
  // release is tested.
  g_settings.retryCount = 1;
  platform::File file;
  EXPECT_EQ(0,
            OpenOrEnd(&file, dir_.File("CONFIG.KS"), FileKind::kConfiguration));
  g_node = &node;
  g_release = ReleaseNode;
  g_release_at = 3 + 1;  // one attempt above, then two failing ones
  g_settings.retryCount = 1000;
  EXPECT_EQ(-1,
            OpenOrEnd(&file, dir_.File("CONFIG.KS"), FileKind::kConfiguration));
  // The count runs on over both calls: one attempt in the first, then two failures and a success
  // in the second.
  EXPECT_EQ(4, g_attempts);
  CloseOrEnd(&file);
}

TEST_F(FileAccessTest, WithoutSharingNoLockIsTakenOrHeeded) {
  platform::SetSharingForTesting(NoSharing);
  // With one attempt, a single refusal would show up as exit code 0 instead of being hidden by a
  // retry.
  g_settings.retryCount = 1;
  WriteWholeFile(dir_.File("USERS.DAT"), "users");
  platform::File other;  // holds a write lock
  int error_number = 0;
  ASSERT_TRUE(platform::TryOpen(dir_.File("USERS.DAT"), OpenMode::kWriteDenyAll,
                                &other, &error_number));
  // Gives the file contents again, so that finding it empty at the end is the work of the
  // bulletin's open.
  WriteWholeFile(dir_.File("USERS.DAT"), "users");
  for (FileKind kind : kAllKinds) {
    platform::File file;
    EXPECT_EQ(-1, OpenOrEnd(&file, dir_.File("USERS.DAT"), kind))
        << static_cast<int>(kind);
    CloseOrEnd(&file);
  }
  // The bulletin's open emptied the file all the same.
  EXPECT_EQ("", fixture::ReadFile(dir_.File("USERS.DAT")));
}

// The open concerns the first 79 characters of a longer path.
TEST_F(FileAccessTest, OpensThePathCutTo79Characters) {
  std::string name79 = dir_.File("");
  // Pads the name to exactly 79 characters; a directory prefix of 20, say, gets 59 letters.
  name79 += std::string(79 - name79.size(), 'T');
  ASSERT_EQ(79u, name79.size()) << "temporary directory too long";
  WriteWholeFile(name79, "cut name");
  g_settings.retryCount = 1;
  platform::File file;
  // The path passed has 83 characters; cutting it drops ".TPL" and leaves the file just written.
  ASSERT_EQ(-1, OpenOrEnd(&file, name79 + ".TPL", FileKind::kTemplate));
  char bytes[8];
  int error_number = 0;
  EXPECT_EQ(8, platform::ReadBytes(&file, bytes, 8, &error_number));
  CloseOrEnd(&file);
  // A bulletin of such a path is created under the cut name.
  ASSERT_EQ(-1, OpenOrEnd(&file, name79 + "XYZ", FileKind::kBulletin));
  CloseOrEnd(&file);
  EXPECT_EQ("", fixture::ReadFile(name79));
  EXPECT_FALSE(fixture::FileExists(name79 + "XYZ"));
}

TEST_F(FileAccessTest, FullDiskAtCloseEndsTheRunWith101) {
  fixture::ScratchFilesystem disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  ASSERT_TRUE(disk.Fill("FILLER"));
  g_settings.retryCount = 1;
  platform::File file;
  ASSERT_EQ(-1, OpenOrEnd(&file, disk.File("TOP.BUL"), FileKind::kBulletin));
  int error_number = 0;
  // The 11 bytes are accepted although the disk is full, so the shortage comes to light only at
  // the close.
  ASSERT_TRUE(platform::WriteBytes(&file, "last line\r\n", 11, &error_number));
  try {
    CloseOrEnd(&file);
    // Reached only if CloseOrEnd returns, which would mean the lost line went unnoticed.
    FAIL() << "the close went through on a full disk";
  } catch (const console::RunEnded& end) {
    EXPECT_EQ(101, end.exitCode);
  }
}

}  // namespace
}  // namespace run
