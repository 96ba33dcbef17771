#include "platform/process_end.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "console/run_end.h"

namespace platform {
namespace {

TEST(ExitCodeForIoFailure, IsTheErrorNumberOr101ForAFullDisk) {
  struct Case {
    int error_number;
    int exit_code;
  };
  const Case kCases[] = {
      {ENOSPC, 101}, {EDQUOT, 101}, {EFBIG, 101}, {EIO, EIO},
      {EACCES, EACCES}, {EPIPE, EPIPE}, {EBADF, EBADF},
      // Never a success, never the interrupt's 255.
      {0, EIO}, {-1, EIO}, {255, EIO}, {1000, EIO},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.exit_code, ExitCodeForIoFailure(c.error_number))
        << c.error_number;
  }
}

TEST(EndWithIoFailure, EndsTheRunWithTheExitCodeAndTheNumberToReport) {
  struct Case {
    int error_number;
    int exit_code;
    int reported;
  };
  const Case kCases[] = {{ENOSPC, 101, ENOSPC}, {EIO, EIO, EIO}, {0, EIO, EIO}};
  for (const Case& c : kCases) {
    try {
      console::EndWithIoFailure(c.error_number);
      ADD_FAILURE() << "returned";
    } catch (const console::RunEnded& end) {
      EXPECT_EQ(c.exit_code, end.exitCode) << c.error_number;
      EXPECT_EQ(c.reported, end.ioErrorNumber) << c.error_number;
    }
  }
}

// Runs body in a child process whose standard output is /dev/null and
// returns its exit code (-1 when a signal ended it).
template <typename Body>
int ExitCodeOfChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) {
    FILE* null_out = freopen("/dev/null", "w", stdout);
    (void)null_out;
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstallInterruptHandlers, KeepsAnInterruptThatTheParentIgnores) {
  // Started under nohup, or in the background of a script, the run keeps
  // on through the hangup or the Ctrl-C that it was told to ignore; a
  // signal left at its default still ends it with 255.
  for (int ignored : {SIGINT, SIGTERM, SIGHUP}) {
    int exit_code = ExitCodeOfChild([ignored] {
      for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
      signal(ignored, SIG_IGN);
      InstallInterruptHandlers();
      raise(ignored);
      int other = ignored == SIGHUP ? SIGINT : SIGHUP;
      struct sigaction now {};
      sigaction(other, nullptr, &now);
      if (now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN) return 2;
      return 7;
    });
    EXPECT_EQ(7, exit_code) << strsignal(ignored);
  }
  int exit_code = ExitCodeOfChild([] {
    for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
    InstallInterruptHandlers();
    raise(SIGHUP);
    return 7;
  });
  EXPECT_EQ(255, exit_code);
}

TEST(IoFailureReport, NamesTheNumberAndItsText) {
  EXPECT_EQ("KSRK: unexpected input/output error 28 (No space left on device)",
            IoFailureReport(ENOSPC));
}

}  // namespace
}  // namespace platform
