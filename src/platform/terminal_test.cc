#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "testing/child_process.h"

namespace platform {
namespace {

// Runs WaitForKey in a child whose standard input is a pseudo-terminal; the
// parent types `typed` (nothing: it hangs up instead) once the child waits.
// The child's exit code: 1 when a key came, +2 when the terminal got its
// line editing and echo back, +4 when nothing more was left to read.
int WaitForKeyOn(const std::string& typed) {
  int master = -1, slave = -1;
  fixture::OpenTerminal(&master, &slave);
  pid_t pid = fork();
  if (pid == 0) {
    close(master);
    dup2(slave, STDIN_FILENO);
    int result = WaitForKey() ? 1 : 0;
    termios modes{};
    tcgetattr(STDIN_FILENO, &modes);
    if ((modes.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO)) result += 2;
    pollfd left{STDIN_FILENO, POLLIN, 0};
    if (poll(&left, 1, 0) == 0) result += 4;
    _exit(result);
  }
  close(slave);
  usleep(100 * 1000);  // the child is waiting by now
  if (typed.empty()) {
    close(master);
  } else {
    ssize_t written = write(master, typed.data(), typed.size());
    EXPECT_EQ(static_cast<ssize_t>(typed.size()), written);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!typed.empty()) close(master);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WaitForKey, TakesOneKeyWholeAndGivesTheModesBack) {
  EXPECT_EQ(1 + 2 + 4, WaitForKeyOn("x"));
  // An arrow key sends three bytes; all of them answer the one wait.
  EXPECT_EQ(1 + 2 + 4, WaitForKeyOn("\x1b[A"));
}

TEST(WaitForKey, IsFalseWhenTheTerminalHangsUp) {
  EXPECT_EQ(0, WaitForKeyOn("") & 1);
}

// A pause of a run in the background of its terminal's session (a job
// started with "&") does not touch the terminal's modes, which would stop
// the run with SIGTTOU until the sysop brought it to the foreground: it
// waits for no key. The child's exit code: 0 when the wait ended at once,
// 1 when it would have waited, 2 when the run was stopped.
int WaitForKeyInTheBackground() {
  int master = -1, slave = -1;
  fixture::OpenTerminal(&master, &slave);
  pid_t session = fork();
  if (session == 0) {
    close(master);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);  // a process group that is not the foreground one
      signal(SIGTTOU, SIG_DFL);
      dup2(slave, STDIN_FILENO);
      _exit(WaitForKey() ? 1 : 0);
    }
    int status = 0;
    waitpid(job, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
      kill(job, SIGKILL);
      waitpid(job, &status, 0);
      _exit(2);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
  }
  close(slave);
  int status = 0;
  waitpid(session, &status, 0);
  close(master);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WaitForKey, InTheBackgroundOfItsTerminalDoesNotWait) {
  EXPECT_EQ(0, WaitForKeyInTheBackground());
}

}  // namespace
}  // namespace platform
