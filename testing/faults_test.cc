// Real faults, end to end: the real program runs on real files in a
// temporary directory, and each fault (a BBS file missing, short, a
// directory, a device or locked; a template, list file or bulletin that
// cannot be opened; a full filesystem; an interrupt) must end the run with
// its message on the status line and its exit code, never with "Done" when
// something was not written, and never with an older bulletin emptied.
// (A BBS kept as on DOS, names in any case, is found all the same.)

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testing/file_situations.h"
#include "testing/program_start.h"
#include "testing/record_writer.h"
#include "testing/screen_text.h"
#include "testing/test_support.h"

#ifndef KSRK_BINARY
#define KSRK_BINARY "ksrk"
#endif

namespace {

namespace fs = std::filesystem;

constexpr char kTemplate[] = "Top caller: !NA with !VA calls\r\n";

// The text after "STATUS:" on screen row 16 of the plain-text screen.
std::string StatusLine(const std::string& screen) {
  size_t start = 0;
  for (int row = 1; row < 16; ++row) {
    start = screen.find('\n', start);
    if (start == std::string::npos) return "<no status row>";
    ++start;
  }
  std::string row = screen.substr(start, screen.find('\n', start) - start);
  size_t label = row.find("STATUS:");
  if (label == std::string::npos) return "<no status label>";
  std::string text = row.substr(label + 7);
  const std::string frame = "\xe2\x94\x82";  // the right-hand frame, U+2502
  if (text.size() >= frame.size() &&
      text.compare(text.size() - frame.size(), frame.size(), frame) == 0) {
    text.erase(text.size() - frame.size());
  }
  size_t first = text.find_first_not_of(' ');
  size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

bool ShowsDone(const std::string& screen) {
  return StatusLine(screen) == "Done";
}

using fixture::LockCall;
using fixture::LockingChild;
using fixture::LockType;

// Another BBS node holding a lock on a file, as this program takes them: a
// writer (nobody may read it under a read lock) or a reader (nobody may
// write it).
std::unique_ptr<LockingChild> NodeLocking(const std::string& path,
                                          LockType type) {
  return std::make_unique<LockingChild>(path, type,
                                        LockCall::kOpenFileDescription);
}

// A run of the program that the test can interrupt: standard output is a
// pipe, or a pseudo-terminal (80 x 24, the usual one, unless the test says
// otherwise).
class RunningKsrk {
 public:
  // Standard error goes to errors_path when one is given.
  RunningKsrk(const std::vector<std::string>& args, const std::string& cwd,
              bool terminal, int columns = 80, int rows = 24,
              const std::string& errors_path = "") {
    int child_out = -1;
    if (terminal) {
      out_ = posix_openpt(O_RDWR | O_NOCTTY);
      if (out_ < 0 || grantpt(out_) != 0 || unlockpt(out_) != 0) return;
      child_out = open(ptsname(out_), O_RDWR | O_NOCTTY);
      struct winsize size {};
      size.ws_row = static_cast<unsigned short>(rows);
      size.ws_col = static_cast<unsigned short>(columns);
      ioctl(child_out, TIOCSWINSZ, &size);
      // Read before the program starts: once it has, it may have changed
      // them already.
      hasModesBefore_ = tcgetattr(child_out, &modesBefore_) == 0;
    } else {
      int fds[2];
      if (pipe(fds) != 0) return;
      out_ = fds[0];
      child_out = fds[1];
    }
    pid_ = fork();
    if (pid_ == 0) {
      // The interrupts act as on a sysop's shell, whatever the test runner
      // was told to ignore (an ignored one stays ignored in ksrk).
      for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
      setsid();
      // The terminal becomes the controlling terminal, so that a Ctrl-C
      // typed on it interrupts the program as the shell's would.
      if (terminal) ioctl(child_out, TIOCSCTTY, 0);
      dup2(child_out, STDOUT_FILENO);
      if (terminal) dup2(child_out, STDIN_FILENO);
      if (!errors_path.empty()) {
        int errors =
            open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (errors < 0) _exit(126);
        dup2(errors, STDERR_FILENO);
        close(errors);
      }
      close(child_out);
      close(out_);
      if (chdir(cwd.c_str()) != 0) _exit(126);
      unsetenv("KS");
      fixture::ExecProgram(args);
    }
    if (terminal) {
      // Kept open, so that the terminal's modes outlive the program and
      // can be read after its end.
      terminal_ = child_out;
    } else {
      close(child_out);
    }
  }
  ~RunningKsrk() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (terminal_ >= 0) close(terminal_);
  }

  // The modes of the terminal (terminal runs only).
  bool TerminalModes(termios* modes) const {
    return terminal_ >= 0 && tcgetattr(terminal_, modes) == 0;
  }
  // The modes the terminal had before the program started.
  bool TerminalModesBefore(termios* modes) const {
    if (!hasModesBefore_) return false;
    *modes = modesBefore_;
    return true;
  }

  bool started() const { return pid_ > 0; }

  // Reads output until it holds text or the deadline passes.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (!ReadSome(50)) return false;
    }
    return true;
  }

  bool StillRunning() const {
    int status;
    return waitpid(pid_, &status, WNOHANG) == 0;
  }

  void Signal(int signal_number) const { kill(pid_, signal_number); }

  // Types characters on the terminal (terminal runs only).
  void Type(const std::string& keys) const {
    ssize_t ignored = write(out_, keys.data(), keys.size());
    (void)ignored;
  }

  // Waits for the end (killing the program after limit) and returns the
  // exit code, 128 + the signal number when a signal ended it.
  int Finish(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
      pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) break;
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        timed_out_ = true;
        break;
      }
      ReadSome(20);
    }
    reaped_ = true;
    while (ReadSome(0)) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
  }

  bool timed_out() const { return timed_out_; }
  const std::string& output() const { return output_; }

 private:
  // Reads what is there within timeout_ms; false at the end of the output.
  bool ReadSome(int timeout_ms) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(out_, &set);
    struct timeval tv = {0, timeout_ms * 1000};
    int ready = select(out_ + 1, &set, nullptr, nullptr, &tv);
    if (ready <= 0) return ready == 0 && timeout_ms > 0;
    char chunk[4096];
    ssize_t got = read(out_, chunk, sizeof chunk);
    if (got <= 0) return false;
    output_.append(chunk, static_cast<size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int terminal_ = -1;
  termios modesBefore_{};
  bool hasModesBefore_ = false;
  bool reaped_ = false;
  bool timed_out_ = false;
  std::string output_;
};

// A small BBS: CONFIG.KS in the main directory naming DATA\ as the data
// directory, with two users and two days, and the template TOP.TPL.
void WriteBbs(const std::string& root) {
  fs::create_directories(root + "/DATA");
  fixture::WriteFile(root + "/CONFIG.KS", fixture::ConfigRecordBytes("DATA\\"));
  fixture::WriteFile(root + "/DATA/SYSTEM.DAT",
                     fixture::SystemRecordBytes(1000));
  fixture::UserFields ann;
  ann.name = "ANN";
  ann.securityLevel = 20;
  ann.a = 40;
  fixture::UserFields bob;
  bob.name = "BOB";
  bob.securityLevel = 30;
  bob.a = 90;
  fixture::WriteFile(root + "/DATA/USERS.DAT",
                     fixture::UsersFileBytes({ann, bob}));
  fixture::DayFields first;
  first.date = "06/14/96";
  first.a = 700;
  fixture::DayFields second;
  second.date = "06/15/96";
  second.a = 720;
  fixture::WriteFile(root + "/DATA/HISTORY.DAT",
                     fixture::HistoryFileBytes({first, second}));
  fixture::WriteFile(root + "/TOP.TPL", kTemplate);
}

class FaultsTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteBbs(dir_.path()); }

  fixture::RunResult Run(const std::vector<std::string>& args) {
    return fixture::RunKsrk(args, dir_.path(), {"KS="});
  }

  // The run of TOP.TPL into TOP.BUL with three attempts per open.
  fixture::RunResult RunTop() { return Run({"-R3", "TOP.TPL", "TOP.BUL"}); }

  std::string Path(const std::string& name) const { return dir_.File(name); }

  // Puts a directory where the file was.
  void MakeDirectoryAt(const std::string& name) {
    fs::remove(Path(name));
    fs::create_directory(Path(name));
  }

  // The bulletin that the run of TOP.TPL gives when nothing goes wrong.
  static std::string GoodBulletin() {
    static const std::string bulletin = [] {
      fixture::TempDir dir;
      WriteBbs(dir.path());
      fixture::RunResult result =
          fixture::RunKsrk({"TOP.TPL", "TOP.BUL"}, dir.path(), {"KS="});
      EXPECT_TRUE(ShowsDone(result.output)) << result.output;
      return fixture::ReadFile(dir.File("TOP.BUL"));
    }();
    return bulletin;
  }

  fixture::TempDir dir_;
};

TEST_F(FaultsTest, TheFixtureRunsThrough) {
  fixture::RunResult result = RunTop();
  EXPECT_EQ(0, result.exitCode);
  EXPECT_EQ("Done", StatusLine(result.output)) << result.output;
  std::string bulletin = fixture::ReadFile(Path("TOP.BUL"));
  EXPECT_NE(std::string::npos,
            bulletin.find("Top caller: BOB with 90 calls\r\n"))
      << bulletin;
  EXPECT_EQ(GoodBulletin(), bulletin);
}

// Gives every file and directory below root a lower-case name.
void LowerCaseNames(const std::string& root) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    entries.push_back(entry.path());
  }
  // The deepest first, so that no directory is renamed before its entries.
  std::sort(entries.rbegin(), entries.rend());
  for (const fs::path& entry : entries) {
    std::string name = entry.filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(c));
    fs::rename(entry, entry.parent_path() / name);
  }
}

// A BBS laid out as on DOS, its directories given with a drive letter and
// in upper case, its files on disk in lower case: each file is found
// whatever its case, and the bulletin already there is replaced rather
// than a second one made beside it.
TEST_F(FaultsTest, DosPathsFindTheFilesWhateverTheirCase) {
  fixture::TempDir drive;
  WriteBbs(drive.File("BBS"));
  fixture::WriteFile(drive.File("BBS/CONFIG.KS"),
                     fixture::ConfigRecordBytes("C:\\BBS\\DATA\\"));
  fixture::WriteFile(drive.File("BBS/TOP.BUL"), "yesterday's bulletin\r\n");
  LowerCaseNames(drive.path());
  fixture::RunResult result =
      fixture::RunKsrk({"~TOP.TPL", "~TOP.BUL"}, dir_.path(),
                       {"KS=C:\\BBS", "KSRK_DRIVE_C=" + drive.path()});
  EXPECT_EQ(0, result.exitCode);
  EXPECT_EQ("Done", StatusLine(result.output)) << result.output;
  EXPECT_EQ(GoodBulletin(), fixture::ReadFile(drive.File("bbs/top.bul")));
  EXPECT_FALSE(fixture::FileExists(drive.File("bbs/TOP.BUL")));
}

// Each BBS file broken in each way: the run ends with the file's message
// and exit code 1 (or, where the fault is harmless, with "Done" and 0), and no
// bulletin when the message came. A write lock on the whole file counts
// whether another node took it as this program does, as a program that
// takes classic per-process locks, or with flock(2); a node's lock on one
// record of the user or history file keeps nobody out.
TEST_F(FaultsTest, EachBbsFaultEndsTheRunWithItsMessage) {
  enum Fault {
    kMissing,
    kEmpty,
    kShort,
    kEndsInsideRecord,
    kDirectory,
    kDevice,
    kFifo,
    kWriteLocked,
    kProcessWriteLocked,
    kFlockWriteLocked,
    kRecordWriteLocked
  };
  struct File {
    const char* path;
    const char* name;
    size_t record;
  };
  const File kFiles[] = {{"CONFIG.KS", "CONFIG.KS", 7076},
                         {"DATA/SYSTEM.DAT", "SYSTEM.DAT", 408},
                         {"DATA/USERS.DAT", "USERS.DAT", 694},
                         {"DATA/HISTORY.DAT", "HISTORY.DAT", 103}};
  const char* const kFaultNames[] = {"missing",
                                     "empty",
                                     "short",
                                     "ends inside a record",
                                     "a directory",
                                     "a device",
                                     "a fifo",
                                     "write-locked",
                                     "write-locked by a process lock",
                                     "write-locked with flock",
                                     "one record write-locked"};
  for (const File& file : kFiles) {
    bool single_record = file.record == 7076 || file.record == 408;
    for (Fault fault : {kMissing, kEmpty, kShort, kEndsInsideRecord, kDirectory,
                        kDevice, kFifo, kWriteLocked, kProcessWriteLocked,
                        kFlockWriteLocked, kRecordWriteLocked}) {
      SCOPED_TRACE(std::string(file.name) + " " + kFaultNames[fault]);
      fixture::TempDir dir;
      WriteBbs(dir.path());
      std::string path = dir.File(file.path);
      std::string whole = fixture::ReadFile(path);
      std::string want = "Error opening " + std::string(file.name) + ".";
      std::unique_ptr<LockingChild> lock;
      switch (fault) {
        case kMissing:
          fs::remove(path);
          break;
        case kEmpty:
          fixture::WriteFile(path, "");
          // No user or no day is no fault; one record is needed.
          want = single_record
                     ? "Error reading from " + std::string(file.name) + "."
                     : "Done";
          break;
        case kShort:
          fixture::WriteFile(path, whole.substr(0, file.record / 2));
          want = "Error reading from " + std::string(file.name) + ".";
          break;
        case kEndsInsideRecord:
          // The record files hold two whole records here; the single-record
          // files are only read as far as their record.
          fixture::WriteFile(path, whole + whole.substr(0, 50));
          want = single_record
                     ? "Done"
                     : "Error reading from " + std::string(file.name) + ".";
          break;
        case kDirectory:
          fs::remove(path);
          fs::create_directory(path);
          break;
        case kDevice:
          fs::remove(path);
          fs::create_symlink("/dev/zero", path);
          break;
        case kFifo:
          fs::remove(path);
          ASSERT_EQ(0, mkfifo(path.c_str(), 0666));
          break;
        case kWriteLocked:
        case kProcessWriteLocked:
        case kFlockWriteLocked:
          lock = std::make_unique<LockingChild>(
              path, LockType::kExclusive,
              fault == kWriteLocked          ? LockCall::kOpenFileDescription
              : fault == kProcessWriteLocked ? LockCall::kProcess
                                             : LockCall::kFlock);
          ASSERT_TRUE(lock->holding());
          break;
        case kRecordWriteLocked:
          lock = std::make_unique<LockingChild>(
              path, LockType::kExclusive, LockCall::kProcess,
              static_cast<long>(file.record), static_cast<long>(file.record));
          ASSERT_TRUE(lock->holding());
          // The user and history files are read without denying anything
          // to the nodes that write their records.
          if (!single_record) want = "Done";
          break;
      }
      RunningKsrk run({"-R3", "TOP.TPL", "TOP.BUL"}, dir.path(), false);
      ASSERT_TRUE(run.started());
      int exit_code = run.Finish(std::chrono::seconds(20));
      ASSERT_FALSE(run.timed_out()) << "the run hung";
      EXPECT_EQ(want == "Done" ? 0 : 1, exit_code);
      EXPECT_EQ(want, StatusLine(run.output())) << run.output();
      EXPECT_EQ(want == "Done", fixture::FileExists(dir.File("TOP.BUL")));
    }
  }
}

TEST_F(FaultsTest, ALockOutlastingTheDefaultAttemptsEndsTheRunToo) {
  std::unique_ptr<LockingChild> lock =
      NodeLocking(Path("CONFIG.KS"), LockType::kExclusive);
  ASSERT_TRUE(lock->holding());
  fixture::RunResult result = Run({"TOP.TPL", "TOP.BUL"});
  EXPECT_EQ(1, result.exitCode);
  EXPECT_EQ("Error opening CONFIG.KS.", StatusLine(result.output));
  EXPECT_FALSE(fixture::FileExists(Path("TOP.BUL")));
}

// A template that cannot be opened ends the run before the bulletin is
// created, so an older bulletin of that name stays as it was.
TEST_F(FaultsTest, ATemplateThatCannotBeOpenedLeavesTheOldBulletin) {
  const char* const kFaults[] = {
      "missing", "a directory",  "a device",
      "a fifo",  "write-locked", "write-locked by a process lock"};
  for (const char* fault : kFaults) {
    SCOPED_TRACE(fault);
    fixture::TempDir dir;
    WriteBbs(dir.path());
    std::string tpl = dir.File("TOP.TPL");
    fixture::WriteFile(dir.File("TOP.BUL"), "yesterday's bulletin\r\n");
    std::unique_ptr<LockingChild> lock;
    std::string f = fault;
    if (f.rfind("write-locked", 0) != 0) fs::remove(tpl);
    if (f == "a directory") fs::create_directory(tpl);
    if (f == "a device") fs::create_symlink("/dev/zero", tpl);
    if (f == "a fifo") {
      ASSERT_EQ(0, mkfifo(tpl.c_str(), 0666));
    }
    if (f.rfind("write-locked", 0) == 0) {
      lock = std::make_unique<LockingChild>(tpl, LockType::kExclusive,
                                            f == "write-locked"
                                                ? LockCall::kOpenFileDescription
                                                : LockCall::kProcess);
      ASSERT_TRUE(lock->holding());
    }
    RunningKsrk run({"-R3", "TOP.TPL", "TOP.BUL"}, dir.path(), false);
    int exit_code = run.Finish(std::chrono::seconds(20));
    ASSERT_FALSE(run.timed_out()) << "the run hung";
    EXPECT_EQ(1, exit_code);
    EXPECT_EQ("Error opening template \"TOP.TPL\".", StatusLine(run.output()));
    EXPECT_EQ("yesterday's bulletin\r\n",
              fixture::ReadFile(dir.File("TOP.BUL")));
  }
}

TEST_F(FaultsTest, AListFileThatCannotBeOpenedEndsTheRun) {
  fixture::WriteFile(Path("JOBS.LST"), "TOP.TPL TOP.BUL\r\n");
  {
    std::unique_ptr<LockingChild> lock =
        NodeLocking(Path("JOBS.LST"), LockType::kExclusive);
    ASSERT_TRUE(lock->holding());
    fixture::RunResult result = Run({"-R3", "-@JOBS.LST"});
    EXPECT_EQ(1, result.exitCode);
    EXPECT_EQ("Error opening list file \"JOBS.LST\".",
              StatusLine(result.output));
  }
  MakeDirectoryAt("JOBS.LST");
  fixture::RunResult directory = Run({"-R3", "-@JOBS.LST"});
  EXPECT_EQ("Error opening list file \"JOBS.LST\".",
            StatusLine(directory.output));
  fs::remove(Path("JOBS.LST"));
  fixture::RunResult missing = Run({"-R3", "-@JOBS.LST"});
  EXPECT_EQ(1, missing.exitCode);
  EXPECT_EQ("Error opening list file \"JOBS.LST\".",
            StatusLine(missing.output));
  EXPECT_FALSE(fixture::FileExists(Path("TOP.BUL")));
}

// A bulletin path where no bulletin can be created: a missing directory, a
// directory, a device, a fifo, or a file that a reader holds open.
TEST_F(FaultsTest, ABulletinThatCannotBeCreatedEndsTheRun) {
  struct Case {
    const char* fault;
    const char* bulletin;
  };
  const Case kCases[] = {{"missing directory", "NODIR\\TOP.BUL"},
                         {"a directory", "TOP.BUL"},
                         {"a device", "TOP.BUL"},
                         {"a fifo", "TOP.BUL"},
                         {"read by another node", "TOP.BUL"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fault);
    fixture::TempDir dir;
    WriteBbs(dir.path());
    std::string bul = dir.File("TOP.BUL");
    std::string f = c.fault;
    std::unique_ptr<LockingChild> lock;
    if (f == "a directory") fs::create_directory(bul);
    if (f == "a device") fs::create_symlink("/dev/null", bul);
    if (f == "a fifo") {
      ASSERT_EQ(0, mkfifo(bul.c_str(), 0666));
    }
    if (f == "read by another node") {
      fixture::WriteFile(bul, "the bulletin a caller is reading\r\n");
      lock = NodeLocking(bul, LockType::kShared);
      ASSERT_TRUE(lock->holding());
    }
    RunningKsrk run({"-R3", "TOP.TPL", c.bulletin}, dir.path(), false);
    int exit_code = run.Finish(std::chrono::seconds(20));
    ASSERT_FALSE(run.timed_out()) << "the run hung";
    EXPECT_EQ(1, exit_code);
    EXPECT_EQ("Error opening bulletin \"" + std::string(c.bulletin) + "\".",
              StatusLine(run.output()));
    if (lock) {
      // Never emptied under the reader.
      EXPECT_EQ("the bulletin a caller is reading\r\n", fixture::ReadFile(bul));
    }
  }
}

// A bulletin named like a file the run itself holds open for reading (the
// template, the list file) is refused rather than emptied under the reader.
TEST_F(FaultsTest, ABulletinOverAFileTheRunIsReadingIsRefused) {
  // The template itself, by its name, another case of it, a second name or
  // a symbolic link, is refused at once, before any wait for a lock: the
  // default attempts would take some 10 s.
  fs::create_hard_link(Path("TOP.TPL"), Path("SECOND.TPL"));
  fs::create_symlink("TOP.TPL", Path("LINK.BUL"));
  for (const char* bulletin :
       {"TOP.TPL", "top.tpl", "SECOND.TPL", "LINK.BUL"}) {
    SCOPED_TRACE(bulletin);
    std::string upper = bulletin;
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    const auto begun = std::chrono::steady_clock::now();
    fixture::RunResult same = Run({"TOP.TPL", bulletin});
    EXPECT_LT(std::chrono::steady_clock::now() - begun,
              std::chrono::seconds(5));
    EXPECT_EQ(1, same.exitCode);
    EXPECT_EQ("Error opening bulletin \"" + upper + "\".",
              StatusLine(same.output));
    EXPECT_NE(std::string::npos,
              same.errors.find(": the bulletin is the template itself\n"))
        << same.errors;
    EXPECT_EQ(kTemplate, fixture::ReadFile(Path("TOP.TPL")));
    EXPECT_TRUE(fs::is_symlink(Path("LINK.BUL")));
    EXPECT_TRUE(fixture::NewBulletinFilesIn(dir_.path()).empty());
  }

  const std::string list = "TOP.TPL ONE.BUL\r\nTOP.TPL JOBS.LST\r\n";
  fixture::WriteFile(Path("JOBS.LST"), list);
  fixture::RunResult itself = Run({"-R3", "-@JOBS.LST"});
  EXPECT_EQ(1, itself.exitCode);
  EXPECT_EQ("Error opening bulletin \"JOBS.LST\".", StatusLine(itself.output));
  EXPECT_EQ(list, fixture::ReadFile(Path("JOBS.LST")));
  EXPECT_EQ(GoodBulletin(), fixture::ReadFile(Path("ONE.BUL")));
}

// The screen itself cannot be written: the run does not end as a success.
TEST_F(FaultsTest, AScreenThatCannotBeWrittenEndsAsAnIoFailure) {
  std::string errors;
  int exit_code = fixture::RunWithOutputTo({"TOP.TPL", "TOP.BUL"}, dir_.path(),
                                           "/dev/full", &errors);
  EXPECT_EQ(101, exit_code);
  // The report goes to standard error when standard output failed.
  EXPECT_NE(std::string::npos, errors.find(std::to_string(ENOSPC))) << errors;
}

// A small filesystem of its own for the bulletin, mounted for the test and
// reached as the directory FULL of the BBS.
class FullDiskTest : public FaultsTest {
 protected:
  void SetUp() override {
    FaultsTest::SetUp();
    if (!disk_.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    fs::create_directory_symlink(disk_.path(), Path("FULL"));
  }

  // A template whose bulletin is about lines * 100 bytes.
  void WriteLongTemplate(int lines) {
    std::string tpl;
    for (int i = 0; i < lines; ++i) tpl += std::string(98, 'x') + "\r\n";
    fixture::WriteFile(Path("TOP.TPL"), tpl);
  }

  fixture::ScratchFilesystem disk_{1024};
};

// A disk that is full when the bulletin is begun, that fills while it is
// written, or that has room for all of it but its last part, which only
// the commit writes out: each is a writing error of the bulletin, and the
// old bulletin stays byte for byte what it was, with no new file left.
TEST_F(FullDiskTest, ABulletinThatDoesNotFitLeavesTheOldOneWhole) {
  WriteLongTemplate(3000);  // about 300 kB
  // The size the bulletin has, from a run with room for it.
  fixture::RunResult sized = Run({"TOP.TPL", "TOP.BUL"});
  ASSERT_TRUE(ShowsDone(sized.output)) << sized.output;
  const size_t size = fixture::ReadFile(Path("TOP.BUL")).size();
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  ASSERT_GT(size % 16384, page) << "the last part should span pages";
  struct Case {
    const char* when;
    size_t room;  // bytes free for the bulletin, whole pages
  };
  const Case kCases[] = {
      {"full at the start", 0},
      {"full in the middle", size / 2 / page * page},
      // Within the last 16 KiB that the buffer holds until the commit.
      {"full at the end", (size - 1) / page * page},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.when);
    const std::string old_bulletin = "yesterday's bulletin\r\n";
    fixture::WriteFile(Path("FULL/TOP.BUL"), old_bulletin);
    ASSERT_TRUE(disk_.Fill("FILLER"));
    const std::string filler = Path("FULL/FILLER");
    const auto filled = fs::file_size(filler);
    ASSERT_GT(filled, c.room);
    fs::resize_file(filler, filled - c.room);
    fixture::RunResult result = Run({"TOP.TPL", "FULL\\TOP.BUL"});
    EXPECT_EQ(1, result.exitCode);
    EXPECT_EQ("Error writing to bulletin \"FULL\\TOP.BUL\".",
              StatusLine(result.output));
    EXPECT_EQ(old_bulletin, fixture::ReadFile(Path("FULL/TOP.BUL")));
    EXPECT_TRUE(fixture::NewBulletinFilesIn(disk_.path()).empty());
    fs::remove(filler);
  }
}

TEST_F(FullDiskTest, AListLineThatFillsTheDiskLeavesTheEarlierBulletinsWhole) {
  fixture::WriteFile(Path("SMALL.TPL"), kTemplate);
  WriteLongTemplate(15000);  // 1.5 MB into 1 MB
  fixture::WriteFile(Path("JOBS.LST"),
                     "SMALL.TPL FULL\\ONE.BUL\r\nTOP.TPL FULL\\TWO.BUL\r\n"
                     "SMALL.TPL FULL\\THREE.BUL\r\n");
  fixture::RunResult result = Run({"-@JOBS.LST"});
  EXPECT_EQ(1, result.exitCode);
  EXPECT_EQ("Error writing to bulletin \"FULL\\TWO.BUL\".",
            StatusLine(result.output));
  EXPECT_EQ(GoodBulletin(), fixture::ReadFile(Path("FULL/ONE.BUL")));
  EXPECT_FALSE(fixture::FileExists(Path("FULL/TWO.BUL")));
  EXPECT_FALSE(fixture::FileExists(Path("FULL/THREE.BUL")));
  EXPECT_TRUE(fixture::NewBulletinFilesIn(disk_.path()).empty());
}

TEST_F(FullDiskTest, ABulletinOnAReadOnlyFilesystemCannotBeCreated) {
  fixture::WriteFile(Path("FULL/TOP.BUL"), "the old bulletin\r\n");
  ASSERT_TRUE(disk_.RemountReadOnly());
  fixture::RunResult result = Run({"-R3", "TOP.TPL", "FULL\\TOP.BUL"});
  EXPECT_EQ(1, result.exitCode);
  EXPECT_EQ("Error opening bulletin \"FULL\\TOP.BUL\".",
            StatusLine(result.output));
  EXPECT_EQ("the old bulletin\r\n", fixture::ReadFile(Path("FULL/TOP.BUL")));
}

// A file size limit (ulimit -f) that the bulletin outgrows is a writing
// error like a full disk, not an end by SIGXFSZ that would leave the new
// file behind.
TEST_F(FaultsTest, AFileSizeLimitLeavesTheOldBulletinWhole) {
  std::string tpl;
  for (int i = 0; i < 3000; ++i) tpl += std::string(98, 'x') + "\r\n";
  fixture::WriteFile(Path("TOP.TPL"), tpl);
  fixture::WriteFile(Path("TOP.BUL"), "yesterday's bulletin\r\n");
  fixture::RunResult result;
  {
    // Only the child writes files while the limit holds.
    fixture::FileSizeLimit limit(50000, false);
    if (!limit.set()) GTEST_SKIP() << fixture::kNoFileSizeLimitHere;
    result = RunTop();
  }
  EXPECT_EQ(1, result.exitCode);
  EXPECT_EQ("Error writing to bulletin \"TOP.BUL\".",
            StatusLine(result.output));
  EXPECT_EQ("yesterday's bulletin\r\n", fixture::ReadFile(Path("TOP.BUL")));
  EXPECT_TRUE(fixture::NewBulletinFilesIn(dir_.path()).empty());
}

// An interrupt while a long bulletin is being written removes the new file
// before the run ends; the old bulletin is left whole.
TEST_F(FaultsTest, AnInterruptWhileABulletinIsWrittenLeavesTheOldOneWhole) {
  std::string tpl;
  for (int i = 0; i < 200000; ++i) tpl += std::string(98, 'x') + "\r\n";
  fixture::WriteFile(Path("TOP.TPL"), tpl);
  const std::string old_bulletin = "yesterday's bulletin\r\n";
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    fixture::WriteFile(Path("TOP.BUL"), old_bulletin);
    RunningKsrk run({"TOP.TPL", "TOP.BUL"}, dir_.path(), false);
    ASSERT_TRUE(run.started());
    // The new file beside the old one shows that the writing has begun.
    bool writing = false;
    for (int i = 0; i < 20000 && !writing; ++i) {
      writing = !fixture::NewBulletinFilesIn(dir_.path()).empty();
      if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(writing) << "no new bulletin was begun";
    run.Signal(signal_number);
    EXPECT_EQ(255, run.Finish(std::chrono::seconds(10)));
    EXPECT_EQ(old_bulletin, fixture::ReadFile(Path("TOP.BUL")));
    EXPECT_TRUE(fixture::NewBulletinFilesIn(dir_.path()).empty());
  }
}

// Another node holds the bulletin for half a second: the run waits for it,
// saying so on the live panel's status line, and then writes the bulletin.
TEST_F(FaultsTest, ABulletinLockedForAMomentIsWaitedFor) {
  fixture::WriteFile(Path("TOP.BUL"), "yesterday's bulletin\r\n");
  std::unique_ptr<LockingChild> lock =
      NodeLocking(Path("TOP.BUL"), LockType::kShared);
  ASSERT_TRUE(lock->holding());
  const auto start = std::chrono::steady_clock::now();
  RunningKsrk run({"TOP.TPL", "TOP.BUL"}, dir_.path(), true);
  ASSERT_TRUE(run.started());
  // (The painter sends only the cells that change, so the message's
  // spaces may be skipped where the status line held spaces already.)
  EXPECT_TRUE(
      run.WaitForOutput("Waiting for TOP.BUL", std::chrono::seconds(10)))
      << run.output();
  EXPECT_TRUE(run.WaitForOutput("locked by another", std::chrono::seconds(10)))
      << run.output();
  std::this_thread::sleep_until(start + std::chrono::milliseconds(500));
  ASSERT_TRUE(run.StillRunning()) << "the run did not wait";
  lock->Release();
  EXPECT_EQ(0, run.Finish(std::chrono::seconds(20)));
  const std::string& out = run.output();
  size_t waiting = out.find("Waiting for TOP.BUL");
  EXPECT_NE(std::string::npos, waiting) << out;
  EXPECT_NE(std::string::npos, out.find("Done", waiting)) << out;
  EXPECT_EQ(GoodBulletin(), fixture::ReadFile(Path("TOP.BUL")));
  EXPECT_TRUE(fixture::NewBulletinFilesIn(dir_.path()).empty());
}

// A lock that outlasts the attempts: each attempt but the last waits about
// 10 ms, so 50 attempts report after about half a second.
TEST_F(FaultsTest, ALockOutlastingTheAttemptsIsReportedAfterTheirWaits) {
  fixture::WriteFile(Path("TOP.BUL"), "yesterday's bulletin\r\n");
  std::unique_ptr<LockingChild> lock =
      NodeLocking(Path("TOP.BUL"), LockType::kShared);
  ASSERT_TRUE(lock->holding());
  const auto start = std::chrono::steady_clock::now();
  fixture::RunResult result = Run({"-R50", "TOP.TPL", "TOP.BUL"});
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(1, result.exitCode);
  EXPECT_EQ("Error opening bulletin \"TOP.BUL\".", StatusLine(result.output));
  EXPECT_GE(took, std::chrono::milliseconds(49 * 10));
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_EQ("yesterday's bulletin\r\n", fixture::ReadFile(Path("TOP.BUL")));
  EXPECT_TRUE(fixture::NewBulletinFilesIn(dir_.path()).empty());
}

// The new bulletin keeps what the old one was: a symbolic link stays a link
// and the file it leads to is replaced; a file with a second hard link is
// written in place, so that both names show the new bulletin; the mode
// bits, and as root the owner and group, stay.
TEST_F(FaultsTest, TheNewBulletinKeepsWhatTheOldOneWas) {
  const std::string old_bulletin = "yesterday's bulletin\r\n";
  fs::create_directory(Path("REAL"));
  fixture::WriteFile(Path("REAL/TOP.BUL"), old_bulletin);
  fs::create_symlink("REAL/TOP.BUL", Path("LINKED.BUL"));
  fixture::WriteFile(Path("TWICE.BUL"), old_bulletin);
  fs::create_hard_link(Path("TWICE.BUL"), Path("OTHER.BUL"));
  fixture::WriteFile(Path("OWNED.BUL"), old_bulletin);
  ASSERT_EQ(0, chmod(Path("OWNED.BUL").c_str(), 0640));
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(0, chown(Path("OWNED.BUL").c_str(), 1234, 2345));
  }
  struct stat before;
  ASSERT_EQ(0, stat(Path("TWICE.BUL").c_str(), &before));
  for (const char* name : {"LINKED.BUL", "TWICE.BUL", "OWNED.BUL"}) {
    fixture::RunResult result = Run({"-R3", "TOP.TPL", name});
    EXPECT_EQ("Done", StatusLine(result.output)) << name << result.output;
  }
  EXPECT_TRUE(fs::is_symlink(Path("LINKED.BUL")));
  EXPECT_EQ(GoodBulletin(), fixture::ReadFile(Path("REAL/TOP.BUL")));
  struct stat after;
  ASSERT_EQ(0, stat(Path("TWICE.BUL").c_str(), &after));
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(2u, after.st_nlink);
  EXPECT_EQ(GoodBulletin(), fixture::ReadFile(Path("OTHER.BUL")));
  struct stat owned;
  ASSERT_EQ(0, stat(Path("OWNED.BUL").c_str(), &owned));
  EXPECT_EQ(0640u, owned.st_mode & 07777);
  if (root) {
    EXPECT_EQ(1234u, owned.st_uid);
    EXPECT_EQ(2345u, owned.st_gid);
  }
  EXPECT_EQ(GoodBulletin(), fixture::ReadFile(Path("OWNED.BUL")));
  EXPECT_TRUE(fixture::NewBulletinFilesIn(dir_.path()).empty());
  EXPECT_TRUE(fixture::NewBulletinFilesIn(Path("REAL")).empty());
}

// A sysop's user may write the bulletin but not create a file in its
// directory: the bulletin is written in place, and a new one cannot be
// made there. (As root, the run is made as the user nobody, whom the
// directory's mode binds.)
TEST_F(FaultsTest,
       ABulletinInADirectoryWithoutWritePermissionIsWrittenInPlace) {
  const int user = geteuid() == 0 ? 65534 : -1;
  ASSERT_EQ(0, chmod(dir_.path().c_str(), 0755));
  fs::create_directory(Path("BUL"));
  fixture::WriteFile(Path("BUL/TOP.BUL"), "yesterday's bulletin\r\n");
  ASSERT_EQ(0, chmod(Path("BUL/TOP.BUL").c_str(), 0666));
  ASSERT_EQ(0, chmod(Path("BUL").c_str(), 0555));
  // Writable again at the end, so that the directory can be removed.
  std::shared_ptr<void> writable_again(
      nullptr, [this](void*) { chmod(Path("BUL").c_str(), 0755); });
  struct stat before;
  ASSERT_EQ(0, stat(Path("BUL/TOP.BUL").c_str(), &before));
  fixture::RunResult result = fixture::RunKsrk(
      {"-R3", "TOP.TPL", "BUL\\TOP.BUL"}, dir_.path(), {"KS="}, user);
  if (user >= 0 && (result.exitCode == 126 || result.exitCode == 127)) {
    GTEST_SKIP() << "the user nobody cannot reach the test directory or "
                 << KSRK_BINARY;
  }
  EXPECT_EQ("Done", StatusLine(result.output)) << result.output;
  EXPECT_EQ(GoodBulletin(), fixture::ReadFile(Path("BUL/TOP.BUL")));
  struct stat after;
  ASSERT_EQ(0, stat(Path("BUL/TOP.BUL").c_str(), &after));
  EXPECT_EQ(before.st_ino, after.st_ino);
  fixture::RunResult made = fixture::RunKsrk({"-R3", "TOP.TPL", "BUL\\NEW.BUL"},
                                             dir_.path(), {"KS="}, user);
  EXPECT_EQ("Error opening bulletin \"BUL\\NEW.BUL\".",
            StatusLine(made.output));
  EXPECT_FALSE(fixture::FileExists(Path("BUL/NEW.BUL")));
  EXPECT_TRUE(fixture::NewBulletinFilesIn(Path("BUL")).empty());
}

// A node that shows the bulletin opens it by its name over and over while a
// list run rewrites it, from two templates in turn: every read gives the
// old bulletin or one of the two new ones, whole.
TEST_F(FaultsTest, AReaderNeverSeesAPartOfABulletin) {
  std::string first, second;
  for (int i = 0; i < 2000; ++i) {
    first += "first " + std::to_string(i) + "\r\n";
    second += "second " + std::to_string(i) + "\r\n";
  }
  fixture::WriteFile(Path("ONE.TPL"), first);
  fixture::WriteFile(Path("TWO.TPL"), second);
  ASSERT_EQ("Done", StatusLine(Run({"ONE.TPL", "ONE.BUL"}).output));
  ASSERT_EQ("Done", StatusLine(Run({"TWO.TPL", "TWO.BUL"}).output));
  const std::string kWhole[] = {"yesterday's bulletin\r\n",
                                fixture::ReadFile(Path("ONE.BUL")),
                                fixture::ReadFile(Path("TWO.BUL"))};
  fixture::WriteFile(Path("TOP.BUL"), kWhole[0]);
  std::string list;
  for (int i = 0; i < 200; ++i) {
    list += i % 2 == 0 ? "ONE.TPL TOP.BUL\r\n" : "TWO.TPL TOP.BUL\r\n";
  }
  fixture::WriteFile(Path("JOBS.LST"), list);

  std::atomic<bool> done{false};
  int reads = 0, partial = 0;
  int seen[3] = {0, 0, 0};
  std::thread reader([&] {
    while (!done) {
      std::string shown = fixture::ReadFile(Path("TOP.BUL"));
      ++reads;
      auto whole = std::find(std::begin(kWhole), std::end(kWhole), shown);
      if (whole == std::end(kWhole)) {
        ++partial;
      } else {
        ++seen[whole - std::begin(kWhole)];
      }
    }
  });
  fixture::RunResult result = Run({"-@JOBS.LST"});
  done = true;
  reader.join();
  EXPECT_EQ("Done", StatusLine(result.output));
  EXPECT_EQ(0, partial) << "of " << reads << " reads";
  EXPECT_GT(seen[1] + seen[2], 0) << "no new bulletin was read";
  EXPECT_EQ(kWhole[2], fixture::ReadFile(Path("TOP.BUL")));
  EXPECT_TRUE(fixture::NewBulletinFilesIn(dir_.path()).empty());
}

// A later line of a list file that fails ends the run there; the bulletins
// of the earlier lines stay whole and no later line is processed.
TEST_F(FaultsTest, EarlierBulletinsOfAListFileStayWholeWhenALaterLineFails) {
  struct Case {
    const char* failing_line;
    const char* want;
  };
  const Case kCases[] = {
      {"MISSING.TPL THREE.BUL", "Error opening template \"MISSING.TPL\"."},
      {"TOP.TPL NODIR\\THREE.BUL",
       "Error opening bulletin \"NODIR\\THREE.BUL\"."},
      {"TOP.TPL THREE.BUL MNOBBS", "Error opening CONFIG.KS."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.failing_line);
    fixture::TempDir dir;
    WriteBbs(dir.path());
    fixture::WriteFile(dir.File("JOBS.LST"),
                       "TOP.TPL ONE.BUL\r\nTOP.TPL TWO.BUL\r\n" +
                           std::string(c.failing_line) +
                           "\r\nTOP.TPL FOUR.BUL\r\n");
    fs::create_directory(dir.File("NOBBS"));
    fixture::RunResult result =
        fixture::RunKsrk({"-R3", "-@JOBS.LST"}, dir.path(), {"KS="});
    EXPECT_EQ(1, result.exitCode);
    EXPECT_EQ(c.want, StatusLine(result.output));
    EXPECT_EQ(GoodBulletin(), fixture::ReadFile(dir.File("ONE.BUL")));
    EXPECT_EQ(GoodBulletin(), fixture::ReadFile(dir.File("TWO.BUL")));
    EXPECT_FALSE(fixture::FileExists(dir.File("THREE.BUL")));
    EXPECT_FALSE(fixture::FileExists(dir.File("FOUR.BUL")));
  }
}

// A list file long enough that the run is still going when the signal
// comes.
void WriteLongList(const fixture::TempDir& dir) {
  std::string list;
  for (int i = 0; i < 200000; ++i) list += "TOP.TPL TOP.BUL\r\n";
  fixture::WriteFile(dir.File("JOBS.LST"), list);
}

TEST_F(FaultsTest, AnInterruptEndsALongRunWith255) {
  WriteLongList(dir_);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    fs::remove(Path("TOP.BUL"));
    RunningKsrk run({"-@JOBS.LST"}, dir_.path(), false);
    ASSERT_TRUE(run.started());
    // The first bulletin shows that the list is being worked through.
    for (int i = 0; i < 2000 && !fixture::FileExists(Path("TOP.BUL")); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(run.StillRunning()) << "the run ended before the signal";
    run.Signal(signal_number);
    EXPECT_EQ(255, run.Finish(std::chrono::seconds(10)));
    // The screen of a pipe comes at the end, the interrupt on it.
    EXPECT_EQ("Interrupted", StatusLine(run.output())) << run.output();
  }
}

// On a terminal the interrupt, a Ctrl-C typed or a SIGTERM, shows on the
// status line and leaves the terminal as it found it: its modes as before
// the run, the colour reset after the last colour the panel set, and the
// cursor below the panel.
TEST_F(FaultsTest, AnInterruptOnATerminalResetsTheTerminal) {
  WriteLongList(dir_);
  for (bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "Ctrl-C typed" : "SIGTERM");
    RunningKsrk run({"-@JOBS.LST"}, dir_.path(), true, 80, 24);
    ASSERT_TRUE(run.started());
    termios before;
    ASSERT_TRUE(run.TerminalModesBefore(&before));
    ASSERT_TRUE(run.WaitForOutput("Processing", std::chrono::seconds(10)))
        << run.output();
    if (typed) {
      run.Type("\x03");
    } else {
      run.Signal(SIGTERM);
    }
    EXPECT_EQ(255, run.Finish(std::chrono::seconds(10)));
    // The modes the program changed for its panel (echo) are back.
    termios after;
    ASSERT_TRUE(run.TerminalModes(&after));
    const tcflag_t kLocalModes = ECHO | ECHONL | ICANON | ISIG;
    EXPECT_EQ(before.c_lflag & kLocalModes, after.c_lflag & kLocalModes);
    const std::string& out = run.output();
    size_t reset = out.rfind("\x1b[0m");
    ASSERT_NE(std::string::npos, reset) << "no colour reset";
    for (const char* colour : {"\x1b[3", "\x1b[9", "\x1b[1;3"}) {
      size_t last = out.rfind(colour);
      EXPECT_TRUE(last == std::string::npos || last < reset)
          << "a colour is set after the reset";
    }
    EXPECT_EQ(std::string::npos, out.find("Done"));
    // "Interrupted" in light red, and the prompt's line below the panel.
    EXPECT_EQ("\x1b[91m", fixture::ColourBefore(out, "Interrupted")) << out;
    EXPECT_EQ("\x1b[18;1H", fixture::LastCursorMove(out));
  }
}

// A run that waits for another process's lock on its template ends on an
// interrupt as anywhere else: "Interrupted" on the screen (the plain one at
// the end, or the panel with the cursor below it) and exit code 255, the
// template's wait given up at once and the bulletin never begun; standard
// error says what the run was waiting for.
TEST_F(FaultsTest, AnInterruptWhileWaitingForALockEndsTheRunInOrder) {
  fixture::LockingChild node(Path("TOP.TPL"), LockType::kExclusive,
                             LockCall::kFlock);
  ASSERT_TRUE(node.holding());
  for (bool terminal : {false, true}) {
    SCOPED_TRACE(terminal ? "Ctrl-C on a terminal" : "SIGTERM, no terminal");
    const std::string errors = Path("errors.txt");
    RunningKsrk run({"TOP.TPL", "TOP.BUL"}, dir_.path(), terminal, 80, 24,
                    errors);
    ASSERT_TRUE(run.started());
    if (terminal) {
      ASSERT_TRUE(
          run.WaitForOutput("Waiting for TOP.TPL", std::chrono::seconds(10)))
          << run.output();
      run.Type("\x03");
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ASSERT_TRUE(run.StillRunning()) << "the run did not wait";
      run.Signal(SIGTERM);
    }
    EXPECT_EQ(255, run.Finish(std::chrono::seconds(5)));
    const std::string& out = run.output();
    if (terminal) {
      EXPECT_EQ("\x1b[91m", fixture::ColourBefore(out, "Interrupted")) << out;
      EXPECT_EQ("\x1b[18;1H", fixture::LastCursorMove(out));
    } else {
      EXPECT_EQ("Interrupted", StatusLine(out)) << out;
    }
    EXPECT_EQ(
        "ksrk: interrupted while waiting for TOP.TPL: locked by another "
        "process\n",
        fixture::ReadFile(errors));
    EXPECT_FALSE(fixture::FileExists(Path("TOP.BUL")));
    EXPECT_TRUE(fixture::NewBulletinFilesIn(dir_.path()).empty());
  }
}

// A terminal smaller than 80 x 24 gets the plain-text screen at the end,
// its lines cut to the terminal's width, with the interrupt on it.
TEST_F(FaultsTest, AnInterruptOnASmallTerminalShowsOnItsPlainScreen) {
  WriteLongList(dir_);
  RunningKsrk run({"-@JOBS.LST"}, dir_.path(), true, 70, 20);
  ASSERT_TRUE(run.started());
  for (int i = 0; i < 2000 && !fixture::FileExists(Path("TOP.BUL")); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(run.StillRunning()) << "the run ended before the signal";
  run.Type("\x03");
  EXPECT_EQ(255, run.Finish(std::chrono::seconds(10)));
  EXPECT_EQ(std::string::npos, run.output().find('\x1b')) << run.output();
  // The terminal turns each line feed into CR LF.
  EXPECT_NE(std::string::npos, run.output().find("│STATUS: Interrupted\r\n"))
      << run.output();
}

}  // namespace
