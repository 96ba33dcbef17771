#include "platform/terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "console/errors.h"
#include "console/panel.h"
#include "console/run_end.h"
#include "console/screen.h"
#include "run/settings.h"
#include "testing/test_support.h"

namespace platform {
namespace {

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override { fixture::ResetProgramState(); }
};

TEST_F(TerminalTest, GlyphsFollowCodePage437) {
  struct Case {
    int code;
    const char* glyph;
  };
  const Case kCases[] = {
      {0, " "},    {1, "☺"},    {2, "☻"},   {7, "•"},   {13, "♪"},
      {27, "←"},   {31, "▼"},   {32, " "},  {65, "A"},  {126, "~"},
      {127, "⌂"},  {128, "Ç"},  {158, "₧"}, {159, "ƒ"}, {176, "░"},
      {179, "│"},  {191, "┐"},  {192, "└"}, {194, "┬"}, {195, "├"},
      {196, "─"},  {217, "┘"},  {218, "┌"}, {219, "█"}, {224, "α"},
      {225, "ß"},  {230, "µ"},  {249, "∙"}, {250, "·"}, {251, "√"},
      {254, "■"},  {255, "\u00A0"},
  };
  for (const Case& c : kCases) {
    EXPECT_STREQ(c.glyph, GlyphFor(static_cast<uint8_t>(c.code))) << c.code;
  }
}

TEST_F(TerminalTest, PlainTextScreenDropsOnlyTrailingSpacesAndZeros) {
  console::Write("AB\xff");
  console::GotoXY(1, 2);
  console::Write(std::string("X\0\0\0\0\0\0\0\0Y\0 \0", 13));
  console::GotoXY(1, 3);
  console::Write(std::string("\xda\xc4\xbf \0", 5));
  console::GotoXY(80, 25);
  console::SetColour(12);
  console::Write("\x01");  // the last cell: the screen scrolls up a row
  std::string expected = "AB\u00A0\n";  // code 255 is a glyph and stays
  expected += "X        Y\n";            // code 0 inside a row is a space
  expected += "┌─┐\n";
  expected += std::string(21, '\n');
  expected += std::string(79, ' ') + "☺\n";
  expected += "\n";
  // The first row scrolled away.
  EXPECT_EQ(expected.substr(expected.find('\n') + 1),
            PlainTextScreen(console::g_screen));
}

struct ChildResult {
  int exitCode = -1;
  std::string output;
};

std::string ReadAll(int fd) {
  std::string data;
  char chunk[4096];
  for (;;) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got > 0) {
      data.append(chunk, static_cast<size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return data;  // end of file, or EIO once a pty's other side closed
    }
  }
}

// Runs body in a child process whose standard output is stdout_fd (-1:
// closed) and whose standard error is a pipe; body's result is the child's
// exit code. The output read is what reaches read_fd (the pipe on standard
// error when read_fd is -1).
ChildResult RunChild(int stdout_fd, int read_fd,
                     const std::function<int()>& body) {
  int error_pipe[2];
  if (pipe(error_pipe) != 0) std::abort();
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    // The interrupts act as on a sysop's shell, whatever the test runner
    // was told to ignore.
    for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
    if (stdout_fd >= 0) {
      dup2(stdout_fd, STDOUT_FILENO);
    } else {
      close(STDOUT_FILENO);
    }
    dup2(error_pipe[1], STDERR_FILENO);
    close(error_pipe[0]);
    if (read_fd >= 0) close(read_fd);
    _exit(body());
  }
  close(error_pipe[1]);
  if (stdout_fd >= 0) close(stdout_fd);
  ChildResult result;
  if (read_fd >= 0) {
    result.output = ReadAll(read_fd);
    close(read_fd);
    ReadAll(error_pipe[0]);
  } else {
    result.output = ReadAll(error_pipe[0]);
  }
  close(error_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The run that the finishing tests end: the panel with a message on it.
void DrawSomething() {
  console::DrawTitle();
  console::DrawStatusPanel("C:\\BBS\\");
  console::ShowStatus("Processing template/bulletin file", 11);
}

int FinishedRun(int exit_code, int io_error) {
  console::StartConsole();
  DrawSomething();
  return console::FinishRun(console::RunEnded{exit_code, io_error});
}

TEST_F(TerminalTest, PlainTextRunWritesTheScreenThenTheReport) {
  DrawSomething();
  const std::string screen = PlainTextScreen(console::g_screen);
  struct Case {
    int exitCode, ioError;
    std::string report;
  };
  const Case kCases[] = {
      {0, 0, ""},
      {101, ENOSPC,
       "KSRK: unexpected input/output error 28 (No space left on device)\n"},
      {EIO, EIO, "KSRK: unexpected input/output error 5 (Input/output error)\n"},
  };
  for (const Case& c : kCases) {
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    ChildResult child = RunChild(fds[1], fds[0], [&] {
      return FinishedRun(c.exitCode, c.ioError);
    });
    EXPECT_EQ(c.exitCode, child.exitCode) << c.ioError;
    EXPECT_EQ(screen + c.report, child.output) << c.ioError;
  }
}

TEST_F(TerminalTest, AFailedScreenWriteEndsAsAnIoFailureReportedOnStandardError) {
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  ChildResult on_full = RunChild(full, -1, [] { return FinishedRun(0, 0); });
  EXPECT_EQ(101, on_full.exitCode);
  EXPECT_EQ("KSRK: unexpected input/output error 28 (No space left on device)\n",
            on_full.output);

  ChildResult closed = RunChild(-1, -1, [] { return FinishedRun(0, 0); });
  EXPECT_EQ(EBADF, closed.exitCode);
  EXPECT_NE(std::string::npos, closed.output.find("error 9 (")) << closed.output;

  // A reader that has gone is a failed write too, not a silent death.
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  close(fds[0]);
  ChildResult broken = RunChild(fds[1], -1, [] { return FinishedRun(0, 0); });
  EXPECT_EQ(EPIPE, broken.exitCode);
}

// A small terminal: enough of the escape sequences the painter sends to
// rebuild the screen a sysop sees.
struct TerminalView {
  std::string glyphs[console::kRows][console::kColumns];
  int colours[console::kRows][console::kColumns] = {};
  int row = 1, column = 1;
  bool pendingWrap = false;
  int colour = -1;
  bool cursorShown = true;
  bool understood = true;

  TerminalView() {
    for (auto& r : glyphs) {
      for (std::string& g : r) g = "?";  // never cleared
    }
  }

  void Control(const std::string& params, char final) {
    if (final == 'H') {
      size_t semi = params.find(';');
      row = std::atoi(params.substr(0, semi).c_str());
      column = std::atoi(params.substr(semi + 1).c_str());
      pendingWrap = false;
    } else if (final == 'J' && params == "2") {
      for (int r = 0; r < console::kRows; ++r) {
        for (int c = 0; c < console::kColumns; ++c) glyphs[r][c] = " ";
      }
    } else if (final == 'm') {
      size_t start = 0;
      while (start <= params.size()) {
        size_t end = params.find(';', start);
        if (end == std::string::npos) end = params.size();
        int p = std::atoi(params.substr(start, end - start).c_str());
        // SGR codes to console colours: 31 red is 4, 34 blue is 1, ...
        static const std::map<int, int> kColours = {
            {30, 0},  {34, 1},  {32, 2},  {36, 3},  {31, 4},  {35, 5},
            {33, 6},  {37, 7},  {90, 8},  {94, 9},  {92, 10}, {96, 11},
            {91, 12}, {95, 13}, {93, 14}, {97, 15}};
        if (p == 0) {
          colour = -1;
        } else if (kColours.count(p) != 0) {
          colour = kColours.at(p);
        } else if (p != 40) {
          understood = false;
        }
        start = end + 1;
      }
    } else if (params == "?25" && (final == 'l' || final == 'h')) {
      cursorShown = final == 'h';
    } else {
      understood = false;
    }
  }

  void Print(const std::string& glyph) {
    if (pendingWrap) {
      ++row;
      column = 1;
      pendingWrap = false;
    }
    glyphs[row - 1][column - 1] = glyph;
    colours[row - 1][column - 1] = colour;
    if (column == console::kColumns) {
      pendingWrap = true;
    } else {
      ++column;
    }
  }

  void Feed(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t j = i + 2;
        while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7e)) ++j;
        if (j >= bytes.size()) {
          understood = false;
          return;
        }
        Control(bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
        continue;
      }
      size_t length = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
      if (b < 0x20) understood = false;
      Print(bytes.substr(i, length));
      i += length;
    }
  }
};

// The run painted on a pseudo-terminal of 80 x 25: returns what reached
// the terminal and the exit code.
ChildResult RunOnTerminal(const std::function<console::RunEnded()>& run) {
  int master = -1, slave = -1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) std::abort();
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  return RunChild(slave, master, [&] {
    setenv("TERM", "xterm", 1);
    console::StartConsole();
    if (!LiveTerminal()) return 99;
    return console::FinishRun(run());
  });
}

template <typename Body>
console::RunEnded EndOf(Body body) {
  try {
    body();
  } catch (const console::RunEnded& end) {
    return end;
  }
  return console::RunEnded{-1};
}

// Every cell the terminal shows against the model of the same run.
void ExpectTerminalShowsModel(const TerminalView& view) {
  EXPECT_TRUE(view.understood);
  const console::Screen& model = console::g_screen;
  int differences = 0;
  for (int r = 1; r <= console::kRows; ++r) {
    for (int c = 1; c <= console::kColumns; ++c) {
      const console::Cell& cell = model.cells[r - 1][c - 1];
      std::string want = GlyphFor(cell.character);
      bool same = view.glyphs[r - 1][c - 1] == want;
      if (same && want != " ") same = view.colours[r - 1][c - 1] == cell.colour;
      if (!same && ++differences <= 5) {
        ADD_FAILURE() << "screen row " << r << " column " << c << ": shows \""
                      << view.glyphs[r - 1][c - 1] << "\" in "
                      << view.colours[r - 1][c - 1] << ", model \"" << want
                      << "\" in " << int{cell.colour};
      }
    }
  }
  EXPECT_EQ(model.cursorRow, view.row);
  EXPECT_EQ(model.cursorColumn, view.column);
  EXPECT_EQ(-1, view.colour);  // SGR 0 at the end
  EXPECT_TRUE(view.cursorShown);
}

TEST_F(TerminalTest, ALiveTerminalShowsThePanelCellForCell) {
  run::BulletinJob job;
  auto run = [&job] {
    job = run::BulletinJob();
    job.templatePath = std::string(70, 'T');
    job.bulletinPath = "TOP.BUL";
    job.lowSecurityLevel = 255;
    job.pauseBeginning = true;
    return EndOf([&job] {
      console::DrawTitle();
      console::DrawStatusPanel("");
      console::ShowJobPanel(job);
      console::ShowStatus("Processing template/bulletin file", 11);
      job.templatePath = "SHORT.TPL";
      job.lowSecurityLevel = 7;
      console::ShowJobPanel(job);
      console::ShowListFile("LIST.TXT");
      console::ShowStatus("Done", 11);
      console::StopProgram();
    });
  };
  ChildResult child = RunOnTerminal(run);
  ASSERT_EQ(0, child.exitCode);
  run();
  TerminalView view;
  view.Feed(child.output);
  ExpectTerminalShowsModel(view);
  EXPECT_EQ(18, view.row);
  EXPECT_EQ(1, view.column);
}

TEST_F(TerminalTest, ALiveTerminalShowsAWrappedBadOptionAndTheCursorBelowIt) {
  auto run = [] {
    return EndOf([] {
      console::DrawTitle();
      console::ReportBadOption(std::string(150, '\xb1'));
    });
  };
  ChildResult child = RunOnTerminal(run);
  ASSERT_EQ(0, child.exitCode);
  run();
  TerminalView view;
  view.Feed(child.output);
  ExpectTerminalShowsModel(view);
  EXPECT_EQ(7, view.row);
}

TEST_F(TerminalTest, OnALiveTerminalTheReportFollowsAtTheCursor) {
  ChildResult child = RunOnTerminal([] {
    DrawSomething();
    return EndOf([] { console::EndWithIoFailure(ENOSPC); });
  });
  EXPECT_EQ(101, child.exitCode);
  const std::string tail =
      "\x1b[0m\x1b[?25hKSRK: unexpected input/output error 28 (No space left "
      "on device)\r\n";
  ASSERT_GE(child.output.size(), tail.size());
  EXPECT_EQ(tail, child.output.substr(child.output.size() - tail.size()));
}

// Keys that the sysop types while the panel is painted are not echoed into
// it (the painter would never know to wipe them); Ctrl-C still interrupts,
// and the terminal's own modes come back when the run ends or is
// interrupted.
TEST_F(TerminalTest, KeysTypedDuringALiveRunAreNotEchoedIntoThePanel) {
  for (bool interrupted : {false, true}) {
    int master = -1, slave = -1;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(0, openpty(&master, &slave, nullptr, nullptr, &size));
    termios before{};
    ASSERT_EQ(0, tcgetattr(slave, &before));
    ASSERT_NE(0u, before.c_lflag & ECHO);
    ChildResult child = RunChild(slave, master, [interrupted, before] {
      pid_t run = fork();
      if (run == 0) {
        setenv("TERM", "xterm", 1);
        console::StartConsole();
        if (!LiveTerminal()) _exit(99);
        termios during{};
        tcgetattr(STDOUT_FILENO, &during);
        if ((during.c_lflag & (ECHO | ECHONL)) != 0) _exit(98);
        if ((during.c_lflag & ISIG) == 0) _exit(97);
        DrawSomething();
        if (interrupted) raise(SIGINT);
        _exit(console::FinishRun(console::RunEnded{0}));
      }
      int status = 0;
      waitpid(run, &status, 0);
      termios after{};
      tcgetattr(STDOUT_FILENO, &after);
      if (after.c_lflag != before.c_lflag) return 96;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 95;
    });
    EXPECT_EQ(interrupted ? 255 : 0, child.exitCode) << interrupted;
  }
}

TEST_F(TerminalTest, InterruptsEndWith255AfterResettingTheTerminal) {
  const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  for (int signal_number : kSignals) {
    ChildResult live = RunOnTerminal([signal_number] {
      DrawSomething();
      raise(signal_number);
      return console::RunEnded{-1};
    });
    EXPECT_EQ(255, live.exitCode) << signal_number;
    const std::string reset = "\x1b[0m\x1b[?25h\r\n";
    ASSERT_GE(live.output.size(), reset.size());
    EXPECT_EQ(reset, live.output.substr(live.output.size() - reset.size()))
        << signal_number;

    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    ChildResult plain = RunChild(fds[1], fds[0], [signal_number] {
      console::StartConsole();
      DrawSomething();
      raise(signal_number);
      return 0;
    });
    EXPECT_EQ(255, plain.exitCode) << signal_number;
    EXPECT_EQ("", plain.output) << signal_number;  // no screen, no message
  }
}

TEST_F(TerminalTest, AFailedPaintEndsTheRunAsAnIoFailure) {
  int master = -1, slave = -1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ASSERT_EQ(0, openpty(&master, &slave, nullptr, nullptr, &size));
  ChildResult child = RunChild(slave, -1, [] {
    setenv("TERM", "xterm", 1);
    console::StartConsole();
    if (!LiveTerminal()) return 99;
    // From here on every write to the console fails with ENOSPC.
    int full = open("/dev/full", O_WRONLY);
    dup2(full, STDOUT_FILENO);
    console::RunEnded end = EndOf([] {
      console::DrawTitle();  // its flush fails: nothing after it runs
      console::DrawStatusPanel("");
    });
    if (console::g_screen.cells[3][0].character != ' ') return 98;
    return console::FinishRun(end);
  });
  close(master);
  EXPECT_EQ(101, child.exitCode);
  EXPECT_EQ("KSRK: unexpected input/output error 28 (No space left on device)\n",
            child.output);
}

}  // namespace
}  // namespace platform
