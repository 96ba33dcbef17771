#include "platform/process_end.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace platform {
namespace {

TEST(ExitCodeForIoFailure, IsTheErrorNumberOr101ForAFullDisk) {
  struct Case {
    int error_number;
    int exit_code;
  };
  const Case kCases[] = {
      {ENOSPC, 101},
      {EDQUOT, 101},
      {EFBIG, 101},
      {EIO, EIO},
      {EACCES, EACCES},
      {EPIPE, EPIPE},
      {EBADF, EBADF},
      // Never a success, never the interrupt's 255.
      {0, EIO},
      {-1, EIO},
      {255, EIO},
      {1000, EIO},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.exit_code, ExitCodeForIoFailure(c.error_number))
        << c.error_number;
  }
}

struct ChildEnd {
  int exitCode = -1;   // -1 when a signal ended it
  std::string output;  // what it wrote to standard output
};

// Runs body in a child process whose standard output is a pipe and returns
// how it ended.
template <typename Body>
ChildEnd RunChild(Body body) {
  int out[2];
  if (pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    dup2(out[1], STDOUT_FILENO);
    close(out[1]);
    _exit(body());
  }
  close(out[1]);
  ChildEnd end;
  char bytes[256];
  ssize_t got;
  while ((got = read(out[0], bytes, sizeof bytes)) != 0) {
    if (got > 0) end.output.append(bytes, static_cast<size_t>(got));
    if (got < 0 && errno != EINTR) break;
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return end;
}

TEST(InstallInterruptHandlers, KeepsAnInterruptThatTheParentIgnores) {
  // Started under nohup, or in the background of a script, the run keeps
  // on through the hangup or the Ctrl-C that it was told to ignore; a
  // signal left at its default still ends it with 255.
  for (int ignored : {SIGINT, SIGTERM, SIGHUP}) {
    ChildEnd end = RunChild([ignored] {
      for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
      signal(ignored, SIG_IGN);
      InstallInterruptHandlers(false);
      raise(ignored);
      int other = ignored == SIGHUP ? SIGINT : SIGHUP;
      struct sigaction now {};
      sigaction(other, nullptr, &now);
      if (now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN) return 2;
      return 7;
    });
    EXPECT_EQ(7, end.exitCode) << strsignal(ignored);
  }
}

// The first interrupt is only noted, and taken once by the run, which then
// ends in order. A second one ends the process at once with 255, and so
// does a run that has not ended a second after the first; only a console
// that paints the terminal live asks for its colour and cursor to be given
// back then, so that the shell prompt does not land inside the panel.
TEST(InstallInterruptHandlers, NotesTheFirstInterruptForTheRunToTake) {
  for (int interrupt : {SIGINT, SIGTERM, SIGHUP}) {
    ChildEnd end = RunChild([interrupt] {
      for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
      InstallInterruptHandlers(true);
      if (TakeInterrupt()) return 2;
      raise(interrupt);
      if (!TakeInterrupt()) return 3;
      if (TakeInterrupt()) return 4;  // once only
      alarm(0);                       // the run ended in time
      return 7;
    });
    EXPECT_EQ(7, end.exitCode) << strsignal(interrupt);
    EXPECT_EQ("", end.output) << strsignal(interrupt);
  }
}

TEST(InstallInterruptHandlers, ASecondInterruptOrNoEndInTimeEndsAtOnce) {
  for (bool reset_terminal : {false, true}) {
    for (bool second : {true, false}) {
      ChildEnd end = RunChild([reset_terminal, second] {
        for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
        InstallInterruptHandlers(reset_terminal);
        raise(SIGINT);
        if (second) raise(SIGTERM);
        sleep(5);  // a run that does not get to its next step
        return 7;
      });
      EXPECT_EQ(255, end.exitCode) << second;
      EXPECT_EQ(reset_terminal ? "\x1b[0m\x1b[?25h\r\n" : "", end.output)
          << second;
    }
  }
}

// The file registered to be removed goes with the interrupt, before the
// process ends; one that is no longer registered, or a path the handler's
// buffer cannot hold, is left alone.
TEST(InstallInterruptHandlers, RemoveTheRegisteredFile) {
  fixture::TempDir dir;
  const std::string kept = dir.File("KEPT");
  const std::string removed = dir.File("REMOVED");
  ChildEnd end = RunChild([&] {
    for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
    InstallInterruptHandlers(false);
    fixture::WriteFile(kept, "kept");
    fixture::WriteFile(removed, "removed");
    if (RemoveOnInterrupt(std::string(5000, 'x'))) return 2;
    if (!RemoveOnInterrupt(kept)) return 3;
    KeepOnInterrupt(kept);
    if (!RemoveOnInterrupt(removed)) return 4;
    KeepOnInterrupt(kept);  // another path: the registration stays
    raise(SIGTERM);         // noted: the run would end at its next step
    raise(SIGTERM);         // a second one ends the process at once
    return 7;
  });
  EXPECT_EQ(255, end.exitCode);
  EXPECT_TRUE(fixture::FileExists(kept));
  EXPECT_FALSE(fixture::FileExists(removed));
}

// Each handler runs with the other interrupts and the one-second alarm held
// off, so that the end of the process (which removes the new bulletin and
// gives the terminal back) is never entered again from inside itself.
TEST(InstallInterruptHandlers,
     HoldTheOtherInterruptsAndTheAlarmOffWhileTheyRun) {
  ChildEnd end = RunChild([] {
    for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
    InstallInterruptHandlers(false);
    int failures = 0;
    for (int handled : {SIGINT, SIGTERM, SIGHUP, SIGALRM}) {
      struct sigaction installed {};
      sigaction(handled, nullptr, &installed);
      for (int held : {SIGINT, SIGTERM, SIGHUP, SIGALRM}) {
        if (sigismember(&installed.sa_mask, held) != 1) ++failures;
      }
    }
    return failures;
  });
  EXPECT_EQ(0, end.exitCode);
}

TEST(IoFailureReport, NamesTheNumberAndItsText) {
  EXPECT_EQ("KSRK: unexpected input/output error 28 (No space left on device)",
            IoFailureReport(ENOSPC));
}

}  // namespace
}  // namespace platform
