// How the run's end reaches the terminal or the pipe of standard output:
// the plain-text screen and the failure report, a console that cannot be
// written, and interrupts, on a pseudo-terminal painted live and on a pipe.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "app/run.h"
#include "app/run_end.h"
#include "console/console.h"
#include "console/painter.h"
#include "console/panel.h"
#include "io/file_error.h"
#include "platform/process_end.h"
#include "testing/child_process.h"
#include "testing/fake_env.h"
#include "testing/screen_text.h"

namespace app {
namespace {

using fixture::ChildResult;
using fixture::RunChild;

// The console as RunProgram starts it: painted live or not, with the
// interrupts handled and a reader that has gone made a failed write.
void StartConsole(console::Console& console) {
  console.painter.Begin();
  platform::InstallInterruptHandlers(console.painter.live());
}

// The run that the finishing tests end: the panel with a message on it.
void DrawSomething(console::Console& console) {
  console::DrawTitle(console);
  console::DrawStatusPanel(console, "C:\\BBS\\");
  console::ShowStatus(console, "Processing template/bulletin file", 11);
}

int FinishedRun(const RunOutcome& outcome) {
  auto console = std::make_unique<console::Console>();
  StartConsole(*console);
  DrawSomething(*console);
  return FinishRun(*console, outcome);
}

const std::string kFullDiskReport =
    "KSRK: unexpected input/output error 28 (No space left on device)";

TEST(RunEnd, PlainTextRunWritesTheScreenThenTheReport) {
  console::Console model;
  DrawSomething(model);
  const std::string screen = console::PlainTextScreen(model.screen);
  struct Case {
    RunOutcome outcome;
    int exitCode;
    std::string report;
  };
  const Case kCases[] = {
      {RunOutcome{0, 0}, 0, ""},
      {IoFailureOutcome(ENOSPC), 101, kFullDiskReport + "\n"},
      {IoFailureOutcome(EIO), EIO,
       "KSRK: unexpected input/output error 5 (Input/output error)\n"},
  };
  for (const Case& c : kCases) {
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    ChildResult child =
        RunChild(fds[1], fds[0], [&c] { return FinishedRun(c.outcome); });
    EXPECT_EQ(c.exitCode, child.exitCode) << c.report;
    EXPECT_EQ(screen + c.report, child.output) << c.report;
  }
}

TEST(RunEnd, AFailedScreenWriteEndsAsAnIoFailureReportedOnStandardError) {
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  ChildResult on_full = RunChild(full, -1, [] {
    return FinishedRun(RunOutcome{0, 0});
  });
  EXPECT_EQ(101, on_full.exitCode);
  EXPECT_EQ(kFullDiskReport + "\n", on_full.output);

  ChildResult closed = RunChild(-1, -1, [] {
    return FinishedRun(RunOutcome{0, 0});
  });
  EXPECT_EQ(EBADF, closed.exitCode);
  EXPECT_NE(std::string::npos, closed.output.find("error 9 ("))
      << closed.output;

  // A reader that has gone is a failed write too, not a silent death.
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  close(fds[0]);
  ChildResult broken = RunChild(fds[1], -1, [] {
    return FinishedRun(RunOutcome{0, 0});
  });
  EXPECT_EQ(EPIPE, broken.exitCode);
}

TEST(RunEnd, OnALiveTerminalTheReportFollowsAtTheCursor) {
  ChildResult child = fixture::RunOnTerminal([] {
    auto console = std::make_unique<console::Console>();
    StartConsole(*console);
    if (!console->painter.live()) return 99;
    DrawSomething(*console);
    return FinishRun(*console, IoFailureOutcome(ENOSPC));
  });
  EXPECT_EQ(101, child.exitCode);
  const std::string tail = "\x1b[0m\x1b[?25h" + kFullDiskReport + "\r\n";
  ASSERT_GE(child.output.size(), tail.size());
  EXPECT_EQ(tail, child.output.substr(child.output.size() - tail.size()));
}

TEST(RunEnd, AFailedPaintEndsTheRunAsAnIoFailure) {
  int master = -1, slave = -1;
  fixture::OpenTerminal(&master, &slave);
  ChildResult child = RunChild(slave, -1, [] {
    setenv("TERM", "xterm", 1);
    auto console = std::make_unique<console::Console>();
    StartConsole(*console);
    if (!console->painter.live()) return 99;
    // From here on every write to the console fails with ENOSPC.
    int full = open("/dev/full", O_WRONLY);
    dup2(full, STDOUT_FILENO);
    RunOutcome outcome{-1, 0};
    try {
      console::DrawTitle(*console);  // its flush fails: nothing after it runs
      console::DrawStatusPanel(*console, "");
    } catch (const io::IoFailure& failure) {
      outcome = IoFailureOutcome(failure.errorNumber);
    }
    if (console->screen.cells[3][0].character != ' ') return 98;
    return FinishRun(*console, outcome);
  });
  close(master);
  EXPECT_EQ(101, child.exitCode);
  EXPECT_EQ(kFullDiskReport + "\n", child.output);
}

// The program on a single pair, interrupted by signal_number at its first
// open attempt (of CONFIG.KS), once the title and the panel are drawn.
// Returns its exit code, or 90 when its screen does not end with
// "Interrupted" in light red on the status line and the cursor below the
// panel.
int ProgramInterruptedAtItsFirstOpen(int signal_number) {
  auto run = std::make_unique<session::RunState>();
  fixture::FakeEnv env;
  run->env = &env;
  env.beforeAttempt = [signal_number, raised = false]() mutable {
    if (!raised) raise(signal_number);
    raised = true;
  };
  int exit_code = RunProgram(*run, {"T.TPL", "T.BUL"});
  const console::Screen& screen = run->console.screen;
  if (fixture::StatusLine(screen) != "12 Interrupted" ||
      screen.cursorRow != 18 || screen.cursorColumn != 1) {
    return 90;
  }
  return exit_code;
}

// An interrupt ends the run at its next step with 255 and "Interrupted" in
// light red on the status line. On a live terminal the cursor then stands
// below the panel, the colour is reset and the terminal's modes (its echo)
// are given back; a plain-text run writes its screen with the word on it.
TEST(Interrupts, EndWith255AndInterruptedOnTheStatusLine) {
  const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  for (int signal_number : kSignals) {
    ChildResult live = fixture::RunOnTerminal([signal_number] {
      termios before{};
      tcgetattr(STDOUT_FILENO, &before);
      pid_t pid = fork();
      if (pid == 0) _exit(ProgramInterruptedAtItsFirstOpen(signal_number));
      int status = 0;
      waitpid(pid, &status, 0);
      termios after{};
      tcgetattr(STDOUT_FILENO, &after);
      if (after.c_lflag != before.c_lflag) return 96;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 95;
    });
    EXPECT_EQ(255, live.exitCode) << signal_number;
    EXPECT_EQ("\x1b[18;1H", fixture::LastCursorMove(live.output));
    const std::string end = "\x1b[0m\x1b[?25h";
    ASSERT_GE(live.output.size(), end.size());
    EXPECT_EQ(end, live.output.substr(live.output.size() - end.size()))
        << signal_number;

    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    ChildResult plain = RunChild(fds[1], fds[0], [signal_number] {
      return ProgramInterruptedAtItsFirstOpen(signal_number);
    });
    EXPECT_EQ(255, plain.exitCode) << signal_number;
    EXPECT_EQ("│STATUS: Interrupted" + std::string(58, ' ') + "│",
              fixture::ScreenLine(plain.output, 16))
        << plain.output;
    EXPECT_EQ(17, std::count(plain.output.begin(), plain.output.end(), '\n'));
  }
}

// Before the panel is drawn there is no status line to show it on: the
// screen stays as it was, and the exit code is 255 all the same.
TEST(Interrupts, BeforeThePanelLeaveTheScreenAsItIs) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  ChildResult plain = RunChild(fds[1], fds[0], [] {
    auto console = std::make_unique<console::Console>();
    StartConsole(*console);
    raise(SIGINT);
    RunOutcome outcome{0, 0};
    try {
      console::DrawTitle(*console);
    } catch (const console::Interrupted&) {
      outcome = RunOutcome{255, 0, true};
    }
    return FinishRun(*console, outcome);
  });
  EXPECT_EQ(255, plain.exitCode);
  EXPECT_EQ(std::string::npos, plain.output.find("Interrupted"));
  EXPECT_NE(std::string::npos, plain.output.find("Kestrane Ranks v3.00"));
}

}  // namespace
}  // namespace app
