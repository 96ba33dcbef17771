/*
 * Checks the program from start to exit, by what the screen shows and what the bulletin file
 * holds. Runs through fixture::RunKsrk give plain text, so they check wording and rows; colours
 * are read from the console model, console::g_screen. That model is filled either in this process,
 * by calling the drawing functions and RunBulletins directly, or in a forked child that runs Main
 * and sends its screen back through a pipe. Work in this process shares global settings, job and
 * screen, so the state is reset before each such use.
 */
#include "run/run_bulletins.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/panel.h"
#include "console/screen.h"
#include "platform/sharing.h"
#include "run/settings.h"
#include "run/test_bbs.h"
#include "run/usage.h"
#include "testing/test_support.h"

namespace run {
namespace {

using run_test::LineStartingWith;
using run_test::ScreenLine;

constexpr int kBadOptionRow = 4;  // the top row of the text window
// Counted from 1, as ScreenLine counts; StatusOf subtracts 1 to index the model's cells.
constexpr int kStatusRow = 16;    // the panel's status line

// Adjacent literals join, so a comma, not a source line, ends a usage line. There are 19 entries,
// and the tests below rely on that count and on the -R entry being the fifth.
const char* const kUsage[] = {
    "KSRK usage: KSRK <options> [<~>template file] [<~>bulletin file] "
    "<options>",
    "",
    "OPTIONS: -M[dir]  - Main Kestrane directory.  Overrides the \"KS\" OS "
    "environment",
    "                    variable, if set.",
    "         -R[#]    - Sets the retry count for opening files.  Default "
    "1000.",
    "         -@[file] - List file containing template/bulletin filenames for",
    "                    multiple bulletins in one run.",
    "         -L[sl]   - Security level or lower to ignore.",
    "         -H[sl]   - Security level or higher to ignore.",
    "         -D[date] - Date and earlier to ignore.  MM/DD/YY format.",
    "         -A       - Disable option to abort the bulletin.  Default OFF.",
    "         -B       - Pause beginning of the bulletin.  Default OFF.",
    "         -E       - Pause end of the bulletin.  Default OFF.",
    "         -C       - Clear screen before displaying the bulletin.  Default "
    "OFF.",
    "",
    "A ~ can be used to substitute the main Kestrane directory when entering "
    "the",
    "template/bulletin file parameters, or in a list file.",
    "",
    "The OS environment variable \"KS\" can be set to the main Kestrane "
    "directory.",
};

// Removes leading blanks only, which takes away the centring of a title line. A string of blanks
// becomes empty, because find_first_not_of then gives npos and erase removes the whole text.
std::string Trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

TEST(ProgramTest, WithoutParametersShowsTheTitleAndUsage) {
  fixture::TempDir dir;
  // An empty element is no parameter.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{""}}) {
    // "KS" is set here although the usage screen must come up without reading it.
    fixture::RunResult run = fixture::RunKsrk(args, dir.path(), {"KS=C:\\X"});
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ(std::string(kTitleLine), Trimmed(ScreenLine(run.output, 1)));
    EXPECT_EQ(std::string(kCreditLine), Trimmed(ScreenLine(run.output, 2)));
    EXPECT_EQ("", ScreenLine(run.output, 3));
    for (int i = 0; i < 19; ++i) {
      EXPECT_EQ(kUsage[i], ScreenLine(run.output, 4 + i))
          << "usage line " << i + 1;
    }
    EXPECT_EQ("", ScreenLine(run.output, 23));
  }
}

class UsageColourTest : public ::testing::Test {
 protected:
  void SetUp() override { fixture::ResetProgramState(); }
};

// Stands in for the sharing check, to get the case without file sharing on a host that has it.
bool NoSharing() { return false; }

TEST_F(UsageColourTest, RetryLineIsDarkGreyOnlyWithoutSharing) {
  for (bool sharing : {true, false}) {
    fixture::ResetProgramState();
    if (!sharing) platform::SetSharingForTesting(&NoSharing);
    console::DrawTitle();
    WriteUsage();
    // Screen rows 4 to 22 hold the 19 lines; the -R line is the fifth.
    for (int line = 1; line <= 19; ++line) {
      // An empty usage line leaves its cells unwritten, so their colour says nothing about
      // WriteUsage.
      if (kUsage[line - 1][0] == '\0') continue;  // nothing written
      int expected = (line == 5 && !sharing) ? 8 : 7;
      EXPECT_EQ(expected, console::g_screen.cells[line + 2][9].colour)
          << "line " << line << (sharing ? " with" : " without") << " sharing";
    }
  }
}

// One faulty command line and the exact text expected on row 4. The parameter is quoted there in
// upper case.
struct BadCase {
  std::vector<std::string> args;
  const char* message;
};

// Covers an unknown option, a third file name, and -@ clashing with a path that is already set.
// Since -@ stores the placeholder in both paths, a second -@ finds them taken and the message
// quotes that placeholder.
TEST(ProgramTest, BadParameterShowsItsMessageBeforeAnyFileIsTouched) {
  // "KS" names a directory that does not exist: nothing is opened.
  const BadCase kCases[] = {
      {{"-x"}, "! \"-X\" - bad option/parameter specified."},
      {{"t.tpl", "t.bul", "third"},
       "! \"THIRD\" - bad option/parameter specified."},
      {{"t.tpl", "-@l.lst"}, "! \"T.TPL\" - bad option/parameter specified."},
      // The placeholder (code 0) shows as a blank.
      {{"-@a.lst", "-@b.lst"}, "! \" \" - bad option/parameter specified."},
      {{"-@"}, "! \"-@\" - bad option/parameter specified."},
  };
  fixture::TempDir dir;
  for (const BadCase& c : kCases) {
    fixture::RunResult run =
        fixture::RunKsrk(c.args, dir.path(), {"KS=C:\\NOWHERE"});
    // A bad parameter still ends the run with exit code 0, so only the screen tells it from
    // success.
    EXPECT_EQ(0, run.exitCode) << c.message;
    EXPECT_EQ(c.message, ScreenLine(run.output, kBadOptionRow));
    EXPECT_EQ("", ScreenLine(run.output, kBadOptionRow + 1)) << c.message;
  }
}

// Gives each test its own temporary directory that acts as drive C, with the three-user, three-day
// BBS in C:\BBS.
class SinglePairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run_test::WriteTestBbs(drive_.File("BBS"), "C:\\BBS\\", 42);
    // "KS" is in lower case and lacks the closing "\" on purpose: the last test expects the panel
    // to show it as c:\bbs\.
    env_ = {"KSRK_DRIVE_C=" + drive_.path(), "KS=c:\\bbs"};
  }
  fixture::TempDir drive_;
  std::vector<std::string> env_;
};

// Option -l10 leaves out ANN, whose level is 10, so two of three users remain; the date leaves out
// 12/30/96, so two of three days remain. The 42 is the counter from SetUp, and 0 is the high level
// that was not given. The two paths also show that "~" works with and without a "\" after it.
TEST_F(SinglePairTest, MakesTheBulletinWithTheCommandLineOptions) {
  fixture::WriteFile(drive_.File("BBS/TOP.TPL"), "STATS #C #D #E #K #L #M\r\n");
  fixture::RunResult run = fixture::RunKsrk(
      {"-l10", "-D12/31/96", "~top.tpl", "~\\top.bul"}, drive_.path(), env_);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_NE(std::string::npos, ScreenLine(run.output, kStatusRow).find("Done"))
      << run.output;
  std::string bulletin = fixture::ReadFile(drive_.File("BBS/TOP.BUL"));
  EXPECT_EQ("STATS 2 2 42 10 0 12/31/96", LineStartingWith(bulletin, "STATS"));
  // The boxes of the options given hold the check mark.
  EXPECT_NE(std::string::npos,
            ScreenLine(run.output, 8).find("[√] Low SL: s10"))
      << run.output;
}

// The screen model at the end of run::Main(args), run in a child process
// (so that the console's start-up and its handlers stay there) with
// standard output on /dev/null; its exit code in *exit_code.
console::Screen ScreenAfterMain(const std::vector<std::string>& args,
                                const std::vector<std::string>& env,
                                int* exit_code) {
  // If the pipe cannot be made, this default screen is returned and *exit_code is left alone, so
  // callers should start it at a failing value.
  console::Screen screen;
  int fds[2];
  if (pipe(fds) != 0) return screen;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    fixture::ResetProgramState();  // as in a program just started
    int null = open("/dev/null", O_WRONLY);
    // Leaving here sends no screen, so the parent gets too few bytes and reports -1 rather than
    // 126.
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0) _exit(126);
    for (const std::string& entry : env) {
      // Splits at the first "=", so a value may itself contain one.
      size_t eq = entry.find('=');
      setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
    }
    std::vector<std::string> copies = {"ksrk"};
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken only once copies is complete, since a growing vector could move the
    // strings they point into.
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    int code = Main(static_cast<int>(copies.size()), argv.data());
    // The screen travels as raw bytes, which works only while console::Screen holds its cells
    // directly and has no pointers to other memory.
    const char* bytes = reinterpret_cast<const char*>(&console::g_screen);
    size_t left = sizeof console::g_screen;
    while (left > 0) {
      // A pipe may accept fewer bytes than offered, so the loop goes on from where the last write
      // stopped.
      ssize_t put = write(fds[1], bytes, left);
      if (put <= 0) _exit(125);
      bytes += put;
      left -= static_cast<size_t>(put);
    }
    // Ends the child without exit handlers or a flush of stdio buffers inherited from the test
    // process.
    _exit(code);
  }
  // Without this the parent would hold a write end itself and, if the child ended early, read
  // would wait forever instead of reporting the end.
  close(fds[1]);
  char* bytes = reinterpret_cast<char*>(&screen);
  size_t got = 0;
  while (got < sizeof screen) {
    ssize_t n = read(fds[0], bytes + got, sizeof screen - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fds[0]);
  int status = 0;
  // Waiting comes after reading: a child blocked on a full pipe could not exit, and both processes
  // would hang.
  waitpid(pid, &status, 0);
  *exit_code =
      got == sizeof screen && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return screen;
}

// The status line's text (screen row 16 from column 10, trailing blanks
// removed) and the colour of each of its characters.
struct StatusText {
  std::string text;
  // Entry i is the colour of text[i].
  std::vector<int> colours;
};

// Columns count from 1 and the search goes back from column 78. On a blank line last drops to 9,
// the copying loop does not run, and both members stay empty.
StatusText StatusOf(const console::Screen& screen) {
  StatusText status;
  const console::Cell* row = screen.cells[kStatusRow - 1];
  int last = 78;
  while (last >= 10 && row[last - 1].character == ' ') --last;
  for (int column = 10; column <= last; ++column) {
    status.text += static_cast<char>(row[column - 1].character);
    status.colours.push_back(row[column - 1].colour);
  }
  return status;
}

// On a single pair as on a list, the progress and the end of the run are
// shown in light cyan.
TEST_F(SinglePairTest, ProcessingAndDoneAreShownInLightCyan) {
  fixture::WriteFile(drive_.File("BBS/TOP.TPL"), "STATS #C\r\n");

  // The progress, as the pair's pass begins: it stays on the status line
  // until the run's end replaces it.
  fixture::ResetProgramState();
  setenv("KSRK_DRIVE_C", drive_.path().c_str(), 1);
  g_settings.mainDirectory = "C:\\BBS\\";
  // The reset leaves 0 here, and at least one attempt per open is needed; Run normally sets this.
  g_settings.retryCount = 1;
  g_job.templatePath = "~TOP.TPL";
  g_job.bulletinPath = "~TOP.BUL";
  console::DrawTitle();
  console::DrawStatusPanel(g_settings.mainDirectory);
  // Returns without writing "Done", which Run does afterwards, so the progress text can still be
  // read.
  RunBulletins();
  unsetenv("KSRK_DRIVE_C");
  StatusText processing = StatusOf(console::g_screen);
  EXPECT_EQ("Processing template/bulletin file", processing.text);
  EXPECT_EQ(std::vector<int>(processing.text.size(), 11), processing.colours);

  // Removes the first pass's bulletin, so that the check at the end can only be met by the one the
  // child makes.
  std::filesystem::remove(drive_.File("BBS/TOP.BUL"));
  int exit_code = -1;
  StatusText done =
      StatusOf(ScreenAfterMain({"~TOP.TPL", "~TOP.BUL"}, env_, &exit_code));
  EXPECT_EQ(0, exit_code);
  EXPECT_EQ("Done", done.text);
  EXPECT_EQ(std::vector<int>(4, 11), done.colours);
  EXPECT_EQ(
      "STATS 3",
      LineStartingWith(fixture::ReadFile(drive_.File("BBS/TOP.BUL")), "STATS"));
}

// Option -a alone is valid but names no files, so the run gets past the parameters and the panel
// before it stops, again with exit code 0.
TEST_F(SinglePairTest, WithoutAPairReadsTheBbsThenReportsIt) {
  fixture::RunResult run = fixture::RunKsrk({"-a"}, drive_.path(), env_);
  EXPECT_EQ(0, run.exitCode);
  std::string status = ScreenLine(run.output, kStatusRow);
  EXPECT_NE(std::string::npos,
            status.find("! No template and/or bulletin file specified."))
      << run.output;
  // "KS" is used as it stands, in its own case.
  EXPECT_NE(std::string::npos, run.output.find("c:\\bbs\\")) << run.output;
}

}  // namespace
}  // namespace run
