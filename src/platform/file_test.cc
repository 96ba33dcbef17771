#include "platform/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/process_end.h"
#include "testing/file_situations.h"
#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace platform {
namespace {

using fixture::LockCall;
using fixture::LockType;

std::string ModeName(OpenMode mode) {
  switch (mode) {
    case OpenMode::kReadDenyWrite:
      return "read, deny write";
    case OpenMode::kReadDenyNone:
      return "read, deny none";
    case OpenMode::kWriteDenyAll:
      return "write, deny all";
    case OpenMode::kReadWrite:
      return "read and write";
    case OpenMode::kRead:
      return "read";
    case OpenMode::kCreate:
      return "create";
  }
  return "?";
}

constexpr OpenMode kAllModes[] = {
    OpenMode::kReadDenyWrite, OpenMode::kReadDenyNone, OpenMode::kWriteDenyAll,
    OpenMode::kReadWrite,     OpenMode::kRead,         OpenMode::kCreate};

class FileTest : public testing::Test {
 protected:
  // Opens name in dir_ in mode; expects success.
  void Open(const std::string& name, OpenMode mode, File* file) {
    int error_number = 0;
    ASSERT_TRUE(TryOpen(dir_.File(name), mode, file, &error_number))
        << name << " " << ModeName(mode) << ": " << std::strerror(error_number);
  }

  std::string Contents(const std::string& name) {
    return fixture::ReadFile(dir_.File(name));
  }

  std::vector<std::string> NewFiles() const {
    return fixture::NewBulletinFilesIn(dir_.path());
  }

  fixture::TempDir dir_;
};

// Which modes keep which apart, between two opens of this process (open
// file description locks conflict between descriptions, not only between
// processes).
TEST_F(FileTest, SharingModesKeepOpensApart) {
  struct Case {
    OpenMode held, tried;
    bool opens;
  };
  const Case kCases[] = {
      {OpenMode::kReadDenyWrite, OpenMode::kReadDenyWrite, true},
      {OpenMode::kReadDenyWrite, OpenMode::kReadDenyNone, true},
      {OpenMode::kReadDenyWrite, OpenMode::kWriteDenyAll, false},
      {OpenMode::kReadDenyNone, OpenMode::kWriteDenyAll, true},
      {OpenMode::kWriteDenyAll, OpenMode::kReadDenyWrite, false},
      {OpenMode::kWriteDenyAll, OpenMode::kWriteDenyAll, false},
      // A whole-file write lock is a writer at work even to a reader that
      // denies nothing.
      {OpenMode::kWriteDenyAll, OpenMode::kReadDenyNone, false},
      // Without sharing no lock is taken, and none is heeded.
      {OpenMode::kWriteDenyAll, OpenMode::kReadWrite, true},
      {OpenMode::kWriteDenyAll, OpenMode::kRead, true},
      {OpenMode::kRead, OpenMode::kWriteDenyAll, true},
      {OpenMode::kReadWrite, OpenMode::kWriteDenyAll, true},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(ModeName(test.held) + " then " + ModeName(test.tried));
    fixture::WriteFile(dir_.File("SHARED.DAT"), "contents");
    File held, tried;
    Open("SHARED.DAT", test.held, &held);
    int error_number = 0;
    EXPECT_EQ(test.opens, TryOpen(dir_.File("SHARED.DAT"), test.tried, &tried,
                                  &error_number));
    if (!test.opens) {
      EXPECT_EQ(EAGAIN, error_number);
    }
    // Once the first open is closed the second one goes through; a
    // bulletin that was never committed leaves nothing behind.
    ASSERT_TRUE(CloseFile(&held, &error_number));
    ASSERT_TRUE(CloseFile(&tried, &error_number));
    Open("SHARED.DAT", test.tried, &tried);
  }
}

// A bulletin is written into a new file beside the old one, which keeps
// its name and its bytes until the commit renames the new one over it.
TEST_F(FileTest, ABulletinTakesTheOldOnesPlaceWhenCommitted) {
  for (OpenMode mode : {OpenMode::kWriteDenyAll, OpenMode::kCreate}) {
    SCOPED_TRACE(ModeName(mode));
    fixture::WriteFile(dir_.File("TOP.BUL"), "last week's bulletin");
    File writer;
    Open("TOP.BUL", mode, &writer);
    int error_number = 0;
    ASSERT_TRUE(WriteBytes(&writer, "new", 3, &error_number));
    EXPECT_EQ("last week's bulletin", Contents("TOP.BUL"));
    std::vector<std::string> beside = NewFiles();
    ASSERT_EQ(1u, beside.size());
    EXPECT_EQ(0u, beside[0].rfind(".TOP.BUL.ksrk-", 0)) << beside[0];
    EXPECT_EQ(20u, beside[0].size()) << beside[0];
    ASSERT_TRUE(CommitFile(&writer, &error_number))
        << std::strerror(error_number);
    EXPECT_EQ(-1, writer.fd);
    EXPECT_EQ("new", Contents("TOP.BUL"));
    EXPECT_TRUE(NewFiles().empty());
    // Committed once; a second commit has nothing to put in place.
    EXPECT_FALSE(CommitFile(&writer, &error_number));
    EXPECT_EQ(EBADF, error_number);
  }
}

// A bulletin that is closed or given up without its commit is dropped: the
// old bulletin stays as it was, its lock goes, and no new file is left.
TEST_F(FileTest, ABulletinNotCommittedLeavesTheOldOneAndNoNewFile) {
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "given up");
    fixture::WriteFile(dir_.File("TOP.BUL"), "last week's bulletin");
    {
      File abandoned;
      Open("TOP.BUL", OpenMode::kWriteDenyAll, &abandoned);
      int error_number = 0;
      ASSERT_TRUE(WriteBytes(&abandoned, "partial", 7, &error_number));
      if (closed) {
        EXPECT_TRUE(CloseFile(&abandoned, &error_number));
      }
    }
    EXPECT_EQ("last week's bulletin", Contents("TOP.BUL"));
    EXPECT_TRUE(NewFiles().empty());
    File again;
    Open("TOP.BUL", OpenMode::kWriteDenyAll, &again);
  }
}

// The new files that a killed run left go with the next run of the same
// bulletin, in either sharing mode; one that a live writer holds under its
// lock stays, and so do the new files of other bulletins and names that a
// new file never has. The new file of a run is itself held so.
TEST_F(FileTest, LeftoverNewFilesGoWithTheNextRunOfTheirBulletin) {
  for (OpenMode mode : {OpenMode::kWriteDenyAll, OpenMode::kCreate}) {
    SCOPED_TRACE(ModeName(mode));
    fixture::WriteFile(dir_.File("TOP.BUL"), "last week's bulletin");
    for (const char* name : {".TOP.BUL.ksrk-Abc123", ".TOP.BUL.ksrk-zzzzzz",
                             ".TOP.BUL.ksrk-alive1", ".TOP.BUL.ksrk-short",
                             ".OTHER.BUL.ksrk-Abc123", "TOP.BUL.ksrk-Abc123"}) {
      fixture::WriteFile(dir_.File(name), "partial");
    }
    fixture::LockingChild writer(dir_.File(".TOP.BUL.ksrk-alive1"),
                                 LockType::kExclusive,
                                 LockCall::kOpenFileDescription);
    ASSERT_TRUE(writer.holding());
    File bulletin;
    Open("TOP.BUL", mode, &bulletin);
    std::vector<std::string> left = NewFiles();
    const std::vector<std::string> kStaying = {".OTHER.BUL.ksrk-Abc123",
                                               ".TOP.BUL.ksrk-alive1",
                                               ".TOP.BUL.ksrk-short"};
    for (const std::string& name : kStaying) {
      auto found = std::find(left.begin(), left.end(), name);
      ASSERT_NE(left.end(), found) << name;
      left.erase(found);
    }
    ASSERT_EQ(1u, left.size());  // the run's own new file
    const std::string mine = left[0];
    {
      fixture::LockingChild cleaner(dir_.File(mine), LockType::kShared,
                                    LockCall::kOpenFileDescription);
      EXPECT_FALSE(cleaner.holding()) << mine;
    }
    int error_number = 0;
    ASSERT_TRUE(WriteBytes(&bulletin, "new", 3, &error_number));
    ASSERT_TRUE(CommitFile(&bulletin, &error_number));
    EXPECT_EQ("new", Contents("TOP.BUL"));
    EXPECT_TRUE(fixture::FileExists(dir_.File("TOP.BUL.ksrk-Abc123")));
    writer.Release();
    for (const std::string& name : NewFiles()) {
      std::filesystem::remove(dir_.File(name));
    }
  }
}

// A run started with standard input closed gets descriptor 0 for the
// first file it opens, and that file is read and written like any other.
TEST_F(FileTest, AFileOnDescriptorZeroIsUsedLikeAnyOther) {
  fixture::WriteFile(dir_.File("TOP.TPL"), "template");
  const int saved = dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  close(STDIN_FILENO);
  File read, written;
  int error_number = 0;
  const bool opened = TryOpen(dir_.File("TOP.TPL"), OpenMode::kReadDenyWrite,
                              &read, &error_number);
  const int fd = read.fd;
  char bytes[16] = {};
  const long got =
      opened ? ReadBytes(&read, bytes, sizeof bytes, &error_number) : -1;
  const bool closed = CloseFile(&read, &error_number);
  const bool created = TryOpen(dir_.File("TOP.BUL"), OpenMode::kWriteDenyAll,
                               &written, &error_number);
  const int new_fd = written.fd;
  const bool committed = created &&
                         WriteBytes(&written, "new", 3, &error_number) &&
                         CommitFile(&written, &error_number);
  dup2(saved, STDIN_FILENO);
  close(saved);
  EXPECT_EQ(0, fd);
  EXPECT_EQ(8, got) << std::strerror(error_number);
  EXPECT_EQ("template", std::string(bytes, 8));
  EXPECT_TRUE(closed);
  EXPECT_EQ(0, new_fd);
  EXPECT_TRUE(committed) << std::strerror(error_number);
  EXPECT_EQ("new", Contents("TOP.BUL"));
}

// A second interrupt ends the process at once, wherever it comes: even one
// that comes while a new file is being created (between its creation and
// its registration for removal) leaves no new file. Many runs that create
// new bulletins over and over are each ended so at a random moment.
TEST_F(FileTest, AnInterruptThatEndsTheProcessAtOnceLeavesNoNewFile) {
  std::mt19937 random(20260615);
  std::uniform_int_distribution<int> moment_us(0, 3000);
  for (int run = 0; run < 60; ++run) {
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
      InstallInterruptHandlers(false);
      raise(SIGINT);  // the first is only noted
      if (write(ready[1], "r", 1) != 1) _exit(1);
      for (;;) {
        File bulletin;
        int error_number = 0;
        if (!TryOpen(dir_.File("TOP.BUL"), OpenMode::kCreate, &bulletin,
                     &error_number)) {
          _exit(2);
        }
      }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(1, read(ready[0], &byte, 1));
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(moment_us(random)));
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(255, WEXITSTATUS(status));
    ASSERT_EQ(std::vector<std::string>(), NewFiles()) << "run " << run;
  }
}

TEST_F(FileTest, BulletinIsNotReplacedWhileAReaderHoldsItsLock) {
  fixture::WriteFile(dir_.File("TOP.BUL"), "last week's bulletin");
  File reader, writer;
  Open("TOP.BUL", OpenMode::kReadDenyWrite, &reader);
  int error_number = 0;
  EXPECT_FALSE(TryOpen(dir_.File("TOP.BUL"), OpenMode::kWriteDenyAll, &writer,
                       &error_number));
  EXPECT_EQ(EAGAIN, error_number);
  EXPECT_TRUE(LockHeldElsewhere(error_number));
  EXPECT_EQ("last week's bulletin", Contents("TOP.BUL"));
  EXPECT_TRUE(NewFiles().empty());
  ASSERT_TRUE(CloseFile(&reader, &error_number));

  Open("TOP.BUL", OpenMode::kWriteDenyAll, &writer);
  // The lock stays on the old bulletin until the new one is in place.
  EXPECT_FALSE(TryOpen(dir_.File("TOP.BUL"), OpenMode::kReadDenyWrite, &reader,
                       &error_number));
  ASSERT_TRUE(WriteBytes(&writer, "new", 3, &error_number));
  ASSERT_TRUE(CommitFile(&writer, &error_number));
  EXPECT_EQ("new", Contents("TOP.BUL"));
  Open("TOP.BUL", OpenMode::kReadDenyWrite, &reader);
}

TEST_F(FileTest, LocksHeldByAnotherProcessAreHeeded) {
  struct Case {
    LockType type;
    LockCall call;
    OpenMode tried;
    bool opens;
  };
  const Case kCases[] = {
      {LockType::kExclusive, LockCall::kOpenFileDescription,
       OpenMode::kReadDenyWrite, false},
      {LockType::kShared, LockCall::kOpenFileDescription,
       OpenMode::kReadDenyWrite, true},
      {LockType::kShared, LockCall::kOpenFileDescription,
       OpenMode::kWriteDenyAll, false},
      // Classic per-process locks of other programs count as well.
      {LockType::kExclusive, LockCall::kProcess, OpenMode::kReadDenyWrite,
       false},
      {LockType::kShared, LockCall::kProcess, OpenMode::kWriteDenyAll, false},
      // So do flock(2) locks, as flock(1) and scripts take them.
      {LockType::kExclusive, LockCall::kFlock, OpenMode::kReadDenyWrite, false},
      {LockType::kShared, LockCall::kFlock, OpenMode::kReadDenyWrite, true},
      {LockType::kShared, LockCall::kFlock, OpenMode::kWriteDenyAll, false},
      // A reader that denies nothing still waits for a writer of the whole
      // file (one that rewrites or packs it), however it locked it.
      {LockType::kExclusive, LockCall::kFlock, OpenMode::kReadDenyNone, false},
      {LockType::kShared, LockCall::kFlock, OpenMode::kReadDenyNone, true},
      {LockType::kExclusive, LockCall::kOpenFileDescription,
       OpenMode::kReadDenyNone, false},
      {LockType::kExclusive, LockCall::kProcess, OpenMode::kReadDenyNone,
       false},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(ModeName(test.tried) + " against case " +
                 std::to_string(&test - kCases));
    fixture::WriteFile(dir_.File("NODE.DAT"), "held by a node");
    fixture::LockingChild node(dir_.File("NODE.DAT"), test.type, test.call);
    ASSERT_TRUE(node.holding());
    File file;
    int error_number = 0;
    EXPECT_EQ(test.opens,
              TryOpen(dir_.File("NODE.DAT"), test.tried, &file, &error_number));
    EXPECT_EQ("held by a node", Contents("NODE.DAT"));
    ASSERT_TRUE(CloseFile(&file, &error_number));
    node.Release();
    Open("NODE.DAT", test.tried, &file);
  }
}

TEST_F(FileTest, OnlyRegularFilesOpen) {
  std::filesystem::create_directory(dir_.File("DIR"));
  ASSERT_EQ(0, mkfifo(dir_.File("FIFO").c_str(), 0644));
  // A fifo is refused rather than waited on, whether or not it has a reader
  // or a writer; /dev/null stands for any device, which is not emptied.
  const std::string kPaths[] = {dir_.File("DIR"), dir_.File("FIFO"),
                                "/dev/null"};
  for (const std::string& path : kPaths) {
    for (OpenMode mode : kAllModes) {
      File file;
      int error_number = 0;
      EXPECT_FALSE(TryOpen(path, mode, &file, &error_number))
          << path << " " << ModeName(mode);
      EXPECT_EQ(-1, file.fd);
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("DIR")));
  EXPECT_TRUE(std::filesystem::is_fifo(dir_.File("FIFO")));
}

// A fifo put at the path between the look at what stands there and the
// open is refused all the same, on what was opened: another process swaps
// a fifo and the template back and forth as fast as it can while the
// template is opened again and again.
TEST_F(FileTest, AFifoSwappedInJustBeforeTheOpenIsRefused) {
  fixture::WriteFile(dir_.File("TOP.TPL"), "template");
  ASSERT_EQ(0, mkfifo(dir_.File("SWAP").c_str(), 0666));
  const std::string tpl = dir_.File("TOP.TPL"), swap = dir_.File("SWAP");
  if (renameat2(AT_FDCWD, tpl.c_str(), AT_FDCWD, swap.c_str(),
                RENAME_EXCHANGE) != 0) {
    GTEST_SKIP() << "the filesystem cannot swap two names";
  }
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop) {
      renameat2(AT_FDCWD, tpl.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE);
    }
  });
  int opened = 0, refused = 0, not_regular = 0;
  for (int i = 0; i < 20000; ++i) {
    File file;
    int error_number = 0;
    if (!TryOpen(tpl, OpenMode::kReadDenyWrite, &file, &error_number)) {
      if (error_number == EINVAL) ++refused;
      continue;
    }
    ++opened;
    struct stat st;
    if (fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) ++not_regular;
  }
  stop = true;
  swapper.join();
  EXPECT_EQ(0, not_regular) << opened << " opened, " << refused << " refused";
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
}

// A fifo or a device is refused on what stands at the path, before any
// open: a program at the other end of a fifo never sees the run come and
// go, and a device never sees an open it could act on. inotify reports
// every open of the watched node, and a reader of the fifo would see
// POLLHUP once a writer had opened and closed it.
TEST_F(FileTest, FifosAndDevicesAreRefusedWithoutBeingOpened) {
  ASSERT_EQ(0, mkfifo(dir_.File("FIFO").c_str(), 0644));
  std::vector<std::string> paths = {dir_.File("FIFO")};
  // A device node of its own (the null device), so that no other program's
  // opens of /dev/null are seen.
  if (mknod(dir_.File("NULL").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    paths.push_back(dir_.File("NULL"));
  }
  // The reader at the other end: with it there, a writer's open of the fifo
  // would go through.
  int reader = open(dir_.File("FIFO").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0) << std::strerror(errno);
  int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0) << std::strerror(errno);
  for (const std::string& path : paths) {
    ASSERT_GE(inotify_add_watch(watch, path.c_str(), IN_OPEN), 0) << path;
  }
  for (const std::string& path : paths) {
    for (OpenMode mode : kAllModes) {
      SCOPED_TRACE(path + " " + ModeName(mode));
      File file;
      int error_number = 0;
      EXPECT_FALSE(TryOpen(path, mode, &file, &error_number));
      // The events of an open are queued before the open returns.
      char events[4096];
      EXPECT_EQ(-1, read(watch, events, sizeof events)) << "opened";
      EXPECT_EQ(EAGAIN, errno);
      struct pollfd other_end = {reader, POLLIN, 0};
      EXPECT_EQ(0, poll(&other_end, 1, 0)) << "the reader saw a writer";
    }
  }
  close(watch);
  close(reader);
}

// A lock on part of the file, as another program may take on a record,
// still keeps the opens that need the file's lock out.
TEST_F(FileTest, ALockOnPartOfTheFileCountsAsHeld) {
  const std::string kContents = "held in part by a node";
  const long kLastByte = static_cast<long>(kContents.size()) - 1;
  struct Case {
    const char* part;
    long start, length;
    LockType type;
    OpenMode tried;
    bool opens;
  };
  const Case kCases[] = {
      {"first byte", 0, 1, LockType::kExclusive, OpenMode::kReadDenyWrite,
       false},
      {"first byte", 0, 1, LockType::kShared, OpenMode::kWriteDenyAll, false},
      {"first byte", 0, 1, LockType::kShared, OpenMode::kReadDenyWrite, true},
      {"first byte", 0, 1, LockType::kExclusive, OpenMode::kReadDenyNone, true},
      // A node appending a record, or holding all records from one on, is
      // not a writer of the whole file.
      {"past the end", kLastByte + 100, 1, LockType::kExclusive,
       OpenMode::kReadDenyNone, true},
      {"second byte on", 1, 0, LockType::kExclusive, OpenMode::kReadDenyNone,
       true},
      {"last byte", kLastByte, 1, LockType::kExclusive,
       OpenMode::kReadDenyWrite, false},
      {"last byte", kLastByte, 1, LockType::kShared, OpenMode::kWriteDenyAll,
       false},
      {"past the end", kLastByte + 100, 1, LockType::kShared,
       OpenMode::kWriteDenyAll, false},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(std::string(test.part) + ", " + ModeName(test.tried));
    for (LockCall call : {LockCall::kOpenFileDescription, LockCall::kProcess}) {
      fixture::WriteFile(dir_.File("NODE.DAT"), kContents);
      fixture::LockingChild node(dir_.File("NODE.DAT"), test.type, call,
                                 test.start, test.length);
      ASSERT_TRUE(node.holding());
      File file;
      int error_number = 0;
      EXPECT_EQ(test.opens, TryOpen(dir_.File("NODE.DAT"), test.tried, &file,
                                    &error_number));
      if (!test.opens) {
        EXPECT_EQ(EAGAIN, error_number);
      }
      EXPECT_EQ(kContents, Contents("NODE.DAT"));
    }
  }
}

TEST_F(FileTest, MissingFilesFailToReadAndAreCreatedToWrite) {
  for (OpenMode mode : kAllModes) {
    SCOPED_TRACE(ModeName(mode));
    std::filesystem::remove(dir_.File("NEW.BUL"));
    File file;
    int error_number = 0;
    bool creates = mode == OpenMode::kWriteDenyAll || mode == OpenMode::kCreate;
    EXPECT_EQ(creates,
              TryOpen(dir_.File("NEW.BUL"), mode, &file, &error_number));
    // A new bulletin reaches its name with its commit.
    EXPECT_FALSE(fixture::FileExists(dir_.File("NEW.BUL")));
    if (creates) {
      ASSERT_TRUE(CommitFile(&file, &error_number));
      EXPECT_EQ("", Contents("NEW.BUL"));
    } else {
      EXPECT_EQ(ENOENT, error_number);
      EXPECT_FALSE(LockHeldElsewhere(error_number));
    }
  }
}

// A bulletin that is a symbolic link stays one: the file it leads to, at
// the end of a chain of links, relative or absolute, is replaced, and one
// that leads nowhere yet is created there.
TEST_F(FileTest, ABulletinThatIsALinkHasItsTargetReplaced) {
  std::filesystem::create_directory(dir_.File("REAL"));
  fixture::WriteFile(dir_.File("REAL/TOP.BUL"), "old");
  std::filesystem::create_symlink("REAL/TOP.BUL", dir_.File("MIDDLE.BUL"));
  std::filesystem::create_symlink(dir_.File("MIDDLE.BUL"),
                                  dir_.File("TOP.BUL"));
  std::filesystem::create_symlink("NOTYET.BUL", dir_.File("REAL/NEW.BUL"));
  for (const char* name : {"TOP.BUL", "REAL/NEW.BUL"}) {
    SCOPED_TRACE(name);
    File file;
    Open(name, OpenMode::kWriteDenyAll, &file);
    int error_number = 0;
    ASSERT_TRUE(WriteBytes(&file, "new", 3, &error_number));
    ASSERT_TRUE(CommitFile(&file, &error_number))
        << std::strerror(error_number);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("TOP.BUL")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("MIDDLE.BUL")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("REAL/NEW.BUL")));
  EXPECT_EQ("new", Contents("REAL/TOP.BUL"));
  EXPECT_EQ("new", Contents("REAL/NOTYET.BUL"));
  EXPECT_TRUE(NewFiles().empty());
  EXPECT_TRUE(fixture::NewBulletinFilesIn(dir_.File("REAL")).empty());

  // A loop of links leads nowhere: the open fails and creates nothing.
  std::filesystem::create_symlink("LOOP2.BUL", dir_.File("LOOP1.BUL"));
  std::filesystem::create_symlink("LOOP1.BUL", dir_.File("LOOP2.BUL"));
  File looped;
  int error_number = 0;
  EXPECT_FALSE(TryOpen(dir_.File("LOOP1.BUL"), OpenMode::kWriteDenyAll, &looped,
                       &error_number));
  EXPECT_EQ(ELOOP, error_number);
  EXPECT_TRUE(NewFiles().empty());
}

// A bulletin whose name leaves no room for the new file's mark (reached
// here through a link, the path itself being cut at 79 characters) gives a
// new file whose name is cut to fill a whole directory entry.
TEST_F(FileTest, ALongBulletinNameGivesANewFileNameThatFits) {
  const std::string name(250, 'B');
  std::filesystem::create_symlink(name, dir_.File("TOP.BUL"));
  File file;
  Open("TOP.BUL", OpenMode::kCreate, &file);
  std::vector<std::string> beside = NewFiles();
  ASSERT_EQ(1u, beside.size());
  EXPECT_EQ(255u, beside[0].size());
  EXPECT_EQ("." + std::string(242, 'B') + ".ksrk-", beside[0].substr(0, 249));
  int error_number = 0;
  ASSERT_TRUE(CommitFile(&file, &error_number));
  EXPECT_EQ("", Contents(name));
}

TEST_F(FileTest, PathWithNulFailsAndCreatesNothing) {
  using namespace std::string_literals;
  for (OpenMode mode : kAllModes) {
    File file;
    int error_number = 0;
    EXPECT_FALSE(TryOpen(dir_.File("TOP.BUL\0X"s), mode, &file, &error_number))
        << ModeName(mode);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

// Without sharing the record files are opened for reading and writing, so
// one the program may only read cannot be opened; text files still can.
TEST_F(FileTest, ReadOnlyRecordFileCannotBeOpenedWithoutSharing) {
  fixture::ScratchFilesystem disk(64);
  std::string path;
  if (disk.mounted()) {
    path = disk.File("USERS.DAT");
    fixture::WriteFile(path, "records");
    ASSERT_TRUE(disk.RemountReadOnly());
  } else if (geteuid() != 0) {
    path = dir_.File("USERS.DAT");
    fixture::WriteFile(path, "records");
    ASSERT_EQ(0, chmod(path.c_str(), 0444));
  } else {
    GTEST_SKIP() << "root passes permission checks and no tmpfs can be mounted";
  }
  File file;
  int error_number = 0;
  EXPECT_FALSE(TryOpen(path, OpenMode::kReadWrite, &file, &error_number));
  for (OpenMode mode :
       {OpenMode::kRead, OpenMode::kReadDenyNone, OpenMode::kReadDenyWrite}) {
    EXPECT_TRUE(TryOpen(path, mode, &file, &error_number)) << ModeName(mode);
    char bytes[7];
    EXPECT_EQ(7, ReadBytes(&file, bytes, 7, &error_number));
    EXPECT_EQ("records", std::string(bytes, 7));
    ASSERT_TRUE(CloseFile(&file, &error_number));
  }
}

TEST_F(FileTest, ReadsAndWritesAcrossTheBuffer) {
  // Longer than the buffer and not a multiple of the record size.
  std::string bytes;
  for (int i = 0; i < 200003; ++i) bytes += static_cast<char>(i * 7 % 256);
  File out;
  Open("BIG.BUL", OpenMode::kWriteDenyAll, &out);
  int error_number = 0;
  // Uneven pieces, one of them larger than the buffer.
  size_t pieces[] = {1, 694, 70000, 3, 129305};
  size_t at = 0;
  for (size_t n : pieces) {
    ASSERT_TRUE(WriteBytes(&out, bytes.data() + at, n, &error_number));
    at += n;
  }
  ASSERT_EQ(bytes.size(), at);
  ASSERT_TRUE(CommitFile(&out, &error_number));
  EXPECT_EQ(bytes, Contents("BIG.BUL"));

  File in;
  Open("BIG.BUL", OpenMode::kReadDenyNone, &in);
  std::string back;
  char record[694];
  EXPECT_EQ(0, PeekByte(&in, &error_number));
  for (;;) {
    long got = ReadBytes(&in, record, sizeof record, &error_number);
    ASSERT_GE(got, 0);
    back.append(record, static_cast<size_t>(got));
    if (got < static_cast<long>(sizeof record)) break;
  }
  EXPECT_EQ(bytes, back);
  EXPECT_EQ(-1, PeekByte(&in, &error_number));
  EXPECT_EQ(0, ReadBytes(&in, record, 1, &error_number));
  ASSERT_TRUE(CloseFile(&in, &error_number));
}

TEST_F(FileTest, BufferedBytesAreReadInPlaceAndMixWithCopiedReads) {
  // Over two buffers long, so that views run into a refill.
  std::string bytes;
  for (int i = 0; i < 300001; ++i) bytes += static_cast<char>(i * 13 % 251);
  fixture::WriteFile(dir_.File("BIG.DAT"), bytes);
  File in;
  Open("BIG.DAT", OpenMode::kReadDenyWrite, &in);
  int error_number = 0;
  std::string back;
  std::string_view view;
  for (int round = 0;; ++round) {
    ASSERT_TRUE(BufferedBytes(&in, &view, &error_number));
    if (view.empty()) break;
    // In turn: part of the view consumed, a copied read, a peek.
    size_t take = view.size() < 1000 ? view.size() : 1000 + round % 7;
    back.append(view.substr(0, take));
    ConsumeBytes(&in, take);
    char piece[700];
    long got = ReadBytes(&in, piece, sizeof piece, &error_number);
    ASSERT_GE(got, 0);
    back.append(piece, static_cast<size_t>(got));
    int next = PeekByte(&in, &error_number);
    ASSERT_GE(next, -1);
  }
  EXPECT_EQ(bytes, back);
  ASSERT_TRUE(BufferedBytes(&in, &view, &error_number));
  EXPECT_TRUE(view.empty());
  ASSERT_TRUE(CloseFile(&in, &error_number));

  File out;
  Open("OUT.BUL", OpenMode::kWriteDenyAll, &out);
  EXPECT_FALSE(BufferedBytes(&out, &view, &error_number));
  EXPECT_EQ(EBADF, error_number);
}

TEST_F(FileTest, FullDiskFailsTheWriteWithEnospc) {
  fixture::ScratchFilesystem disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  File file;
  int error_number = 0;
  ASSERT_TRUE(TryOpen(disk.File("TOP.BUL"), OpenMode::kWriteDenyAll, &file,
                      &error_number));
  std::string line(1000, 'x');
  bool written = true;
  for (int i = 0; i < 1000 && written; ++i) {
    written = WriteBytes(&file, line.data(), line.size(), &error_number);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(ENOSPC, error_number);
  CloseFile(&file, &error_number);
  EXPECT_TRUE(fixture::NewBulletinFilesIn(disk.path()).empty());
}

TEST_F(FileTest, FullDiskFailsTheCommitThatWritesTheLastPart) {
  fixture::ScratchFilesystem disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  fixture::WriteFile(disk.File("TOP.BUL"), "the old bulletin");
  ASSERT_TRUE(disk.Fill("FILLER"));
  File file;
  int error_number = 0;
  ASSERT_TRUE(TryOpen(disk.File("TOP.BUL"), OpenMode::kWriteDenyAll, &file,
                      &error_number));
  ASSERT_TRUE(WriteBytes(&file, "line\r\n", 6, &error_number));
  EXPECT_FALSE(CommitFile(&file, &error_number));
  EXPECT_EQ(ENOSPC, error_number);
  EXPECT_EQ(-1, file.fd);
  EXPECT_EQ("the old bulletin", fixture::ReadFile(disk.File("TOP.BUL")));
  EXPECT_TRUE(fixture::NewBulletinFilesIn(disk.path()).empty());
}

// Bytes that each tell their place, so that a byte written twice or left
// out shows.
std::string NumberedBytes(size_t n) {
  std::string bytes;
  for (size_t i = 0; i < n; ++i) {
    bytes += static_cast<char>(i % 251 + (i / 251) % 5);
  }
  return bytes;
}

// A disk with room for part of the buffer: the write that flushes it at the
// commit goes out short, the rest meets the full disk, and the commit fails
// with the bytes that fitted in the file and nothing else. The bulletin has
// a second name, so that it is written in place, where those bytes stay.
TEST_F(FileTest, AShortWriteOnANearlyFullDiskFailsTheCommitAndKeepsAPrefix) {
  fixture::ScratchFilesystem disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
  ASSERT_TRUE(disk.Fill("FILLER"));
  // Two pages of room again.
  const std::string filler = disk.File("FILLER");
  const auto filled = std::filesystem::file_size(filler);
  ASSERT_GT(filled, 8192u);
  std::filesystem::resize_file(filler, filled - 8192);

  fixture::WriteFile(disk.File("TOP.BUL"), "");
  ASSERT_EQ(0,
            link(disk.File("TOP.BUL").c_str(), disk.File("TOP.LNK").c_str()));
  File file;
  int error_number = 0;
  ASSERT_TRUE(TryOpen(disk.File("TOP.BUL"), OpenMode::kWriteDenyAll, &file,
                      &error_number));
  const std::string bytes = NumberedBytes(file.capacity);
  ASSERT_TRUE(WriteBytes(&file, bytes.data(), bytes.size(), &error_number));
  EXPECT_FALSE(CommitFile(&file, &error_number));
  EXPECT_EQ(ENOSPC, error_number);
  std::string written = fixture::ReadFile(disk.File("TOP.BUL"));
  EXPECT_GT(written.size(), 0u) << "the first write should have gone out";
  EXPECT_LT(written.size(), bytes.size());
  EXPECT_TRUE(bytes.compare(0, written.size(), written) == 0)
      << "the file is not a prefix of what was written";
}

// A write that goes out short is resumed at the first byte that did not go
// out. Here the second half of the buffer cannot be read, so the first
// write stops at it and the resumed one fails; a resumption from anywhere
// else would write readable bytes a second time. (Written in place, for
// its second name, so that the bytes can be seen.)
TEST_F(FileTest, AShortWriteResumesAtTheFirstByteNotWritten) {
  if (!fixture::WritesStopAtAnUnreadablePage()) {
    GTEST_SKIP() << "a write from a partly unreadable buffer fails whole "
                    "here (as under qemu-user), so no write goes out short";
  }
  fixture::WriteFile(dir_.File("TOP.BUL"), "");
  ASSERT_EQ(0,
            link(dir_.File("TOP.BUL").c_str(), dir_.File("TOP.LNK").c_str()));
  File file;
  Open("TOP.BUL", OpenMode::kWriteDenyAll, &file);
  const std::string bytes = NumberedBytes(file.capacity);
  int error_number = 0;
  ASSERT_TRUE(WriteBytes(&file, bytes.data(), bytes.size(), &error_number));
  const size_t half = file.capacity / 2;
  ASSERT_EQ(0u, half % static_cast<size_t>(sysconf(_SC_PAGESIZE)));
  ASSERT_EQ(0, mprotect(file.buffer.get() + half, half, PROT_NONE));
  EXPECT_FALSE(CommitFile(&file, &error_number));
  EXPECT_EQ(EFAULT, error_number);
  EXPECT_EQ(bytes.substr(0, half), Contents("TOP.BUL"));
}

// Where no new file can take the bulletin's place, it is written in place,
// emptied only once it is locked: a bulletin with a second name (which
// would otherwise go on showing the old one), and one in a directory where
// the program may not create a file. Elsewhere the new file keeps the old
// one's permission bits.
TEST_F(FileTest, WhereNoNewFileCanTakeItsPlaceABulletinIsWrittenInPlace) {
  fixture::WriteFile(dir_.File("TOP.BUL"), "old");
  ASSERT_EQ(0,
            link(dir_.File("TOP.BUL").c_str(), dir_.File("TOP.LNK").c_str()));
  File file;
  Open("TOP.BUL", OpenMode::kWriteDenyAll, &file);
  EXPECT_EQ("", Contents("TOP.LNK"));
  EXPECT_TRUE(NewFiles().empty());
  int error_number = 0;
  ASSERT_TRUE(WriteBytes(&file, "new", 3, &error_number));
  ASSERT_TRUE(CommitFile(&file, &error_number));
  EXPECT_EQ("new", Contents("TOP.LNK"));
  EXPECT_EQ("new", Contents("TOP.BUL"));

  fixture::WriteFile(dir_.File("MODE.BUL"), "old");
  ASSERT_EQ(0, chmod(dir_.File("MODE.BUL").c_str(), 0640));
  Open("MODE.BUL", OpenMode::kWriteDenyAll, &file);
  ASSERT_TRUE(CommitFile(&file, &error_number));
  struct stat st;
  ASSERT_EQ(0, stat(dir_.File("MODE.BUL").c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);

  if (geteuid() == 0) return;  // root creates files in any directory
  ASSERT_EQ(0, chmod(dir_.path().c_str(), 0555));
  Open("MODE.BUL", OpenMode::kWriteDenyAll, &file);
  ASSERT_TRUE(WriteBytes(&file, "in place", 8, &error_number));
  ASSERT_TRUE(CommitFile(&file, &error_number));
  EXPECT_EQ("in place", Contents("MODE.BUL"));
  // A new bulletin cannot be made there at all.
  EXPECT_FALSE(TryOpen(dir_.File("NEW.BUL"), OpenMode::kWriteDenyAll, &file,
                       &error_number));
  EXPECT_EQ(EACCES, error_number);
  ASSERT_EQ(0, chmod(dir_.path().c_str(), 0755));
}

// The kilobytes of address space the process has mapped.
long MappedKib() {
  std::string status = fixture::ReadFile("/proc/self/status");
  size_t at = status.find("VmSize:");
  if (at == std::string::npos) return -1;
  return std::stol(status.substr(at + 7));
}

// A list of many bulletins opens and closes files all the run long: every
// close, and every open over a file still open, gives its buffer back.
TEST_F(FileTest, ClosingAFileGivesItsBufferBack) {
  fixture::WriteFile(dir_.File("USERS.DAT"), "records");
  auto open_and_close = [this] {
    File file;
    int error_number = 0;
    Open("USERS.DAT", OpenMode::kReadDenyNone, &file);
    char byte;
    ASSERT_EQ(1, ReadBytes(&file, &byte, 1, &error_number));
    Open("USERS.DAT", OpenMode::kReadDenyWrite, &file);  // over the open one
    ASSERT_TRUE(CloseFile(&file, &error_number));
    Open("TOP.BUL", OpenMode::kWriteDenyAll, &file);
    ASSERT_TRUE(WriteBytes(&file, "x", 1, &error_number));
    ASSERT_TRUE(CommitFile(&file, &error_number));
  };
  open_and_close();  // whatever the first opens map for good
  const long before = MappedKib();
  ASSERT_GT(before, 0);
  for (int i = 0; i < 200; ++i) open_and_close();
  // 200 rounds of one 128 KiB and two 16 KiB buffers would be 32 MiB.
  EXPECT_LT(MappedKib() - before, 1024) << "KiB more mapped";
}

TEST(ReadWholeFile, ReadsRegularFilesWholeAndRefusesEverythingElse) {
  fixture::TempDir dir;
  const std::string big(200 * 1024 + 7, 'x');  // more than one read
  fixture::WriteFile(dir.File("Big.bul"), big);
  mkdir(dir.File("folder").c_str(), 0755);
  ASSERT_EQ(0, mkfifo(dir.File("fifo").c_str(), 0644));
  std::string bytes = "old";
  int error_number = 0;
  ASSERT_TRUE(ReadWholeFile(dir.File("Big.bul"), &bytes, &error_number));
  EXPECT_EQ(big, bytes);
  // A host path is used as it stands: no case is ignored.
  struct Case {
    std::string path;
    int error;
  };
  const Case kCases[] = {{dir.File("BIG.BUL"), ENOENT},
                         {dir.File("folder"), EISDIR},
                         {dir.File("fifo"), EINVAL},
                         {"/dev/null", EINVAL}};
  for (const Case& c : kCases) {
    EXPECT_FALSE(ReadWholeFile(c.path, &bytes, &error_number)) << c.path;
    EXPECT_EQ(c.error, error_number) << c.path;
    WholeFile mapped;
    EXPECT_FALSE(MapWholeFile(c.path, &mapped, &error_number)) << c.path;
    EXPECT_EQ(c.error, error_number) << c.path;
  }
  // Mapped, the same bytes, also of an empty file; a removed file's
  // mapping stays whole.
  fixture::WriteFile(dir.File("empty"), "");
  WholeFile mapped, empty;
  ASSERT_TRUE(MapWholeFile(dir.File("Big.bul"), &mapped, &error_number));
  ASSERT_TRUE(MapWholeFile(dir.File("empty"), &empty, &error_number));
  ASSERT_EQ(0, unlink(dir.File("Big.bul").c_str()));
  EXPECT_EQ(big, mapped.bytes());
  EXPECT_EQ("", empty.bytes());
}

}  // namespace
}  // namespace platform
