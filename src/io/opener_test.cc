#include "io/opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_error.h"
#include "platform/file.h"
#include "testing/bbs_test_fixture.h"
#include "testing/counted_files.h"
#include "testing/file_situations.h"
#include "testing/test_support.h"

namespace io {
namespace {

using fixture::LockCall;
using fixture::LockType;

constexpr FileKind kAllKinds[] = {FileKind::kConfiguration, FileKind::kSystem,
                                  FileKind::kUsers,         FileKind::kHistory,
                                  FileKind::kListFile,      FileKind::kTemplate,
                                  FileKind::kBulletin};

std::string KindName(FileKind kind) {
  switch (kind) {
    case FileKind::kConfiguration:
      return "configuration";
    case FileKind::kSystem:
      return "system";
    case FileKind::kUsers:
      return "users";
    case FileKind::kHistory:
      return "history";
    case FileKind::kListFile:
      return "list file";
    case FileKind::kTemplate:
      return "template";
    case FileKind::kBulletin:
      return "bulletin";
  }
  return "?";
}

class OpenerTest : public fixture::BbsTest {
 protected:
  void SetUp() override {
    BbsTest::SetUp();
    attempts_ = 0;
    opener_.files = &files_;
    files_.before = [this] { ++attempts_; };
  }

  // The file error of opening path as kind; nothing (and a failure) when
  // the open succeeds.
  std::optional<FileError> OpeningErrorOf(const std::string& path,
                                          FileKind kind) const {
    return FileErrorOf([&] { opener_.Open(path, kind); });
  }

  int attempts_ = 0;
  fixture::CountedFiles files_;
};

void ExpectOpeningError(const std::optional<FileError>& error, FileKind kind,
                        const std::string& path, int error_number) {
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(kind, error->kind);
  EXPECT_EQ(FileOperation::kOpening, error->operation);
  EXPECT_EQ(path, error->path);
  EXPECT_EQ(error_number, error->errorNumber);
}

// With file sharing each kind of file is opened as its use needs while
// other nodes work on the BBS: the files that are only read keep writers
// out while they are read, the record files that nodes update all the time
// are read without any lock, and a bulletin waits until nobody reads it.
TEST_F(OpenerTest, WithSharingEachKindHeedsAndTakesTheLockItsUseNeeds) {
  enum class Lock { kNone, kRead, kWrite };
  struct Case {
    FileKind kind;
    bool opensWhileRead;     // another process holds a read lock
    bool opensWhileWritten;  // another process holds a whole-file write lock
    Lock takes;              // the lock the open holds
  };
  const Case kCases[] = {
      {FileKind::kConfiguration, true, false, Lock::kRead},
      {FileKind::kSystem, true, false, Lock::kRead},
      {FileKind::kUsers, true, false, Lock::kNone},
      {FileKind::kHistory, true, false, Lock::kNone},
      {FileKind::kListFile, true, false, Lock::kRead},
      {FileKind::kTemplate, true, false, Lock::kRead},
      {FileKind::kBulletin, false, false, Lock::kWrite},
  };
  const std::string path = Path("SHARED.DAT");
  for (const Case& test : kCases) {
    SCOPED_TRACE(KindName(test.kind));
    for (LockType held : {LockType::kShared, LockType::kExclusive}) {
      fixture::WriteFile(path, "contents");
      fixture::LockingChild node(path, held, LockCall::kOpenFileDescription);
      ASSERT_TRUE(node.holding());
      bool opens = held == LockType::kShared ? test.opensWhileRead
                                             : test.opensWhileWritten;
      if (opens) {
        OpenFile file = opener_.Open(path, test.kind);
        CloseOrThrow(&file);
      } else {
        ExpectOpeningError(OpeningErrorOf(path, test.kind), test.kind, path,
                           EAGAIN);
      }
      // A bulletin that could not be locked was not emptied either.
      EXPECT_EQ("contents", fixture::ReadFile(path));
    }

    fixture::WriteFile(path, "contents");
    OpenFile file = opener_.Open(path, test.kind);
    // A bulletin is written beside the old one, which keeps its lock.
    EXPECT_EQ("contents", fixture::ReadFile(path));
    {
      fixture::LockingChild reader(path, LockType::kShared,
                                   LockCall::kOpenFileDescription);
      EXPECT_EQ(test.takes != Lock::kWrite, reader.holding());
    }
    {
      fixture::LockingChild writer(path, LockType::kExclusive,
                                   LockCall::kOpenFileDescription);
      EXPECT_EQ(test.takes == Lock::kNone, writer.holding());
    }
    CloseOrThrow(&file);
  }
}

TEST_F(OpenerTest, WithoutSharingNoLockIsTakenOrHeeded) {
  opener_.sharing = false;
  const std::string path = Path("USERS.DAT");
  for (FileKind kind : kAllKinds) {
    SCOPED_TRACE(KindName(kind));
    fixture::WriteFile(path, "users");
    fixture::LockingChild node(path, LockType::kExclusive,
                               LockCall::kOpenFileDescription);
    ASSERT_TRUE(node.holding());
    OpenFile file = opener_.Open(path, kind);
    EXPECT_EQ("users", fixture::ReadFile(path));
    node.Release();
    fixture::LockingChild other(path, LockType::kExclusive,
                                LockCall::kOpenFileDescription);
    EXPECT_TRUE(other.holding());
    CloseOrThrow(&file);
  }
}

// Only a bulletin is created; a missing file of any other kind is an
// opening error that leaves nothing behind.
TEST_F(OpenerTest, OnlyABulletinIsCreatedWhenMissing) {
  for (bool sharing : {true, false}) {
    opener_.sharing = sharing;
    for (FileKind kind : kAllKinds) {
      SCOPED_TRACE(KindName(kind) + (sharing ? " with" : " without") +
                   " sharing");
      const std::string path = Path("NEW.BUL");
      std::filesystem::remove(path);
      if (kind == FileKind::kBulletin) {
        OpenFile file = opener_.Open(path, kind);
        CommitOrThrow(&file);
        EXPECT_TRUE(fixture::FileExists(path));
        EXPECT_EQ("", fixture::ReadFile(path));
      } else {
        ExpectOpeningError(OpeningErrorOf(path, kind), kind, path, ENOENT);
        EXPECT_FALSE(fixture::FileExists(path));
      }
    }
  }
}

// Without sharing the record files are opened for reading and writing, so
// one that may only be read cannot be opened then; the text files, and
// every file with sharing, are opened to read only.
TEST_F(OpenerTest, WithoutSharingARecordFileMustBeWritable) {
  fixture::ScratchFilesystem disk(64);
  std::string path;
  if (disk.mounted()) {
    path = disk.File("USERS.DAT");
    fixture::WriteFile(path, "records");
    ASSERT_TRUE(disk.RemountReadOnly());
  } else if (!fixture::RunningAsRoot()) {
    path = Path("USERS.DAT");
    fixture::WriteFile(path, "records");
    ASSERT_EQ(0, chmod(path.c_str(), 0444));
  } else {
    GTEST_SKIP() << "root passes permission checks and no tmpfs can be mounted";
  }
  for (bool sharing : {true, false}) {
    opener_.sharing = sharing;
    for (FileKind kind : kAllKinds) {
      if (kind == FileKind::kBulletin) continue;
      SCOPED_TRACE(KindName(kind) + (sharing ? " with" : " without") +
                   " sharing");
      bool record_file =
          kind != FileKind::kListFile && kind != FileKind::kTemplate;
      if (record_file && !sharing) {
        std::optional<FileError> error = OpeningErrorOf(path, kind);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(kind, error->kind);
        EXPECT_EQ(FileOperation::kOpening, error->operation);
        EXPECT_TRUE(error->errorNumber == EROFS || error->errorNumber == EACCES)
            << error->errorNumber;
      } else {
        OpenFile file = opener_.Open(path, kind);
        char bytes[7];
        int error_number = 0;
        EXPECT_EQ(7, platform::ReadBytes(&file.file, bytes, 7, &error_number));
        EXPECT_EQ("records", std::string(bytes, 7));
        CloseOrThrow(&file);
      }
    }
  }
}

// However many attempts are allowed, exactly that many are made before the
// opening error is thrown, with the errno of the last one. (The locked
// bulletin's attempts wait for nothing here, or 32767 of them would take
// five minutes.)
TEST_F(OpenerTest, MakesExactlyRetryCountAttempts) {
  opener_.lockWait = std::chrono::milliseconds(0);
  std::filesystem::create_directory(Path("TOP.TPL"));
  Write("TOP.BUL", "being shown");
  platform::File node;  // a caller reading last week's bulletin
  int error_number = 0;
  ASSERT_TRUE(platform::TryOpen(Path("TOP.BUL"),
                                platform::OpenMode::kReadDenyWrite, &node,
                                &error_number));
  struct Case {
    const char* name;
    FileKind kind;
    int errorNumber;
  };
  const Case kCases[] = {
      {"MISSING.DAT", FileKind::kHistory, ENOENT},
      {"TOP.TPL", FileKind::kTemplate, EISDIR},  // a directory
      {"TOP.BUL", FileKind::kBulletin, EAGAIN},  // locked by a reader
  };
  for (const Case& test : kCases) {
    for (int16_t count : {1, 2, 1000, 32767}) {
      SCOPED_TRACE(std::string(test.name) + " " + std::to_string(count));
      opener_.retryCount = count;
      attempts_ = 0;
      ExpectOpeningError(OpeningErrorOf(Path(test.name), test.kind), test.kind,
                         Path(test.name), test.errorNumber);
      EXPECT_EQ(count, attempts_);
    }
  }
  EXPECT_EQ("being shown", fixture::ReadFile(Path("TOP.BUL")));
  // The failed attempts created nothing.
  EXPECT_FALSE(fixture::FileExists(Path("MISSING.DAT")));
}

TEST_F(OpenerTest, ACountBelowOneMakesOneAttempt) {
  for (int16_t count : {0, -1, -32768}) {
    opener_.retryCount = count;
    attempts_ = 0;
    ExpectOpeningError(OpeningErrorOf(Path("MISSING.DAT"), FileKind::kUsers),
                       FileKind::kUsers, Path("MISSING.DAT"), ENOENT);
    EXPECT_EQ(1, attempts_) << count;
  }
}

// A lock given up while the attempts go on lets the next attempt through,
// and the file comes back open at its start.
TEST_F(OpenerTest, OpensOnceAnotherOpenLetsGo) {
  Write("TOP.TPL", "template text");
  platform::File writer;  // someone rewriting the template
  int error_number = 0;
  ASSERT_TRUE(platform::TryOpen(Path("TOP.TPL"),
                                platform::OpenMode::kWriteDenyAll, &writer,
                                &error_number));
  Write("TOP.TPL", "template text");
  files_.before = [&] {
    // Closed just before the sixth attempt.
    if (++attempts_ == 6) platform::CloseFile(&writer, &error_number);
  };
  opener_.retryCount = 10;
  OpenFile file = opener_.Open(Path("TOP.TPL"), FileKind::kTemplate);
  EXPECT_EQ(6, attempts_);
  EXPECT_EQ(FileKind::kTemplate, file.kind);
  EXPECT_EQ(Path("TOP.TPL"), file.path);
  char bytes[8];
  EXPECT_EQ(8, platform::ReadBytes(&file.file, bytes, 8, &error_number));
  EXPECT_EQ("template", std::string(bytes, 8));
  CloseOrThrow(&file);
}

TEST_F(OpenerTest, OpensOnceAnotherProcessLetsGo) {
  Write("CONFIG.KS", "configuration");
  fixture::LockingChild node(Path("CONFIG.KS"), LockType::kExclusive,
                             LockCall::kProcess);
  ASSERT_TRUE(node.holding());
  opener_.retryCount = 1;
  ExpectOpeningError(
      OpeningErrorOf(Path("CONFIG.KS"), FileKind::kConfiguration),
      FileKind::kConfiguration, Path("CONFIG.KS"), EAGAIN);
  files_.before = [&] {
    // One attempt above, then two failing ones.
    if (++attempts_ == 3 + 1) node.Release();
  };
  opener_.retryCount = 1000;
  OpenFile file = opener_.Open(Path("CONFIG.KS"), FileKind::kConfiguration);
  EXPECT_EQ(4, attempts_);
  CloseOrThrow(&file);
}

// The open concerns the first 79 characters of a longer path; the file
// remembers the path as it was given, for what a failure tells.
TEST_F(OpenerTest, OpensThePathCutTo79Characters) {
  std::string name79 = Path("");
  ASSERT_LT(name79.size(), 79u) << "temporary directory too long";
  name79 += std::string(79 - name79.size(), 'T');
  fixture::WriteFile(name79, "cut name");
  OpenFile file = opener_.Open(name79 + ".TPL", FileKind::kTemplate);
  EXPECT_EQ(name79 + ".TPL", file.path);
  char bytes[8];
  int error_number = 0;
  EXPECT_EQ(8, platform::ReadBytes(&file.file, bytes, 8, &error_number));
  CloseOrThrow(&file);
  // A bulletin of such a path is created under the cut name.
  file = opener_.Open(name79 + "XYZ", FileKind::kBulletin);
  CommitOrThrow(&file);
  EXPECT_EQ("", fixture::ReadFile(name79));
  EXPECT_FALSE(fixture::FileExists(name79 + "XYZ"));
  // A failure names the path as given, not as cut.
  std::filesystem::remove(name79);
  ExpectOpeningError(OpeningErrorOf(name79 + ".DAT", FileKind::kUsers),
                     FileKind::kUsers, name79 + ".DAT", ENOENT);
}

// A bulletin that cannot be written out, flushed or put in place at its
// commit is a writing error of the bulletin; the old one stays as it was.
TEST_F(OpenerTest, AFailedCommitThrowsAWritingError) {
  fixture::ScratchFilesystem disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  fixture::WriteFile(disk.File("TOP.BUL"), "the old bulletin");
  ASSERT_TRUE(disk.Fill("FILLER"));
  OpenFile file = opener_.Open(disk.File("TOP.BUL"), FileKind::kBulletin);
  int error_number = 0;
  ASSERT_TRUE(
      platform::WriteBytes(&file.file, "last line\r\n", 11, &error_number));
  std::optional<FileError> error = FileErrorOf([&] { CommitOrThrow(&file); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(FileKind::kBulletin, error->kind);
  EXPECT_EQ(FileOperation::kWriting, error->operation);
  EXPECT_EQ(disk.File("TOP.BUL"), error->path);
  EXPECT_EQ(ENOSPC, error->errorNumber);
  EXPECT_EQ("the old bulletin", fixture::ReadFile(disk.File("TOP.BUL")));
  EXPECT_TRUE(fixture::NewBulletinFilesIn(disk.path()).empty());
}

// An attempt that met another process's lock waits before the next one,
// and the open tells when it starts waiting and when the wait is over; the
// last attempt waits for nothing, and an attempt that failed for any other
// reason is followed at once by the next.
TEST_F(OpenerTest, WaitsForALockAndTellsOfTheWait) {
  Write("TOP.TPL", "template");
  std::vector<std::string> told;
  opener_.lockWaitChanged = [&told](FileKind kind, std::string_view path,
                                    bool waiting) {
    told.push_back(KindName(kind) + " " + std::string(path) +
                   (waiting ? " waiting" : " done"));
  };
  using Clock = std::chrono::steady_clock;
  const std::string tpl = Path("TOP.TPL");
  fixture::LockingChild node(tpl, LockType::kExclusive, LockCall::kProcess);
  ASSERT_TRUE(node.holding());

  struct Case {
    const char* name;
    int attempts;
    int releaseBefore;  // the lock goes before this attempt; 0: never
    std::vector<std::string> told;
    int waits;  // of 50 ms each, at least
  };
  const std::vector<Case> kCases = {
      {"one attempt", 1, 0, {}, 0},
      {"all locked", 4, 0, {"template " + tpl + " waiting"}, 3},
      {"let go",
       10,
       3,
       {"template " + tpl + " waiting", "template " + tpl + " done"},
       2},
  };
  opener_.lockWait = std::chrono::milliseconds(50);
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    told.clear();
    opener_.retryCount = static_cast<int16_t>(test.attempts);
    attempts_ = 0;
    files_.before = [&] {
      if (++attempts_ == test.releaseBefore) node.Release();
    };
    const Clock::time_point start = Clock::now();
    if (test.releaseBefore == 0) {
      ExpectOpeningError(OpeningErrorOf(tpl, FileKind::kTemplate),
                         FileKind::kTemplate, tpl, EAGAIN);
      EXPECT_EQ(test.attempts, attempts_);
    } else {
      OpenFile file = opener_.Open(tpl, FileKind::kTemplate);
      EXPECT_EQ(test.releaseBefore, attempts_);
      CloseOrThrow(&file);
    }
    EXPECT_GE(Clock::now() - start, test.waits * opener_.lockWait);
    EXPECT_EQ(test.told, told);
  }

  // A missing file is looked for again at once: two waits would take 4 s.
  told.clear();
  opener_.lockWait = std::chrono::seconds(2);
  opener_.retryCount = 3;
  attempts_ = 0;
  files_.before = [this] { ++attempts_; };
  const Clock::time_point start = Clock::now();
  ExpectOpeningError(OpeningErrorOf(Path("MISSING.DAT"), FileKind::kUsers),
                     FileKind::kUsers, Path("MISSING.DAT"), ENOENT);
  EXPECT_LT(Clock::now() - start, opener_.lockWait);
  EXPECT_EQ(3, attempts_);
  EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace io
