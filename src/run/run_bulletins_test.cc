#include "run/run_bulletins.h"

#include <gtest/gtest.h>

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
constexpr int kStatusRow = 16;    // the panel's status line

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

std::string Trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

TEST(ProgramTest, WithoutParametersShowsTheTitleAndUsage) {
  fixture::TempDir dir;
  // An empty element is no parameter.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{""}}) {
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

bool NoSharing() { return false; }

TEST_F(UsageColourTest, RetryLineIsDarkGreyOnlyWithoutSharing) {
  for (bool sharing : {true, false}) {
    fixture::ResetProgramState();
    if (!sharing) platform::SetSharingForTesting(&NoSharing);
    console::DrawTitle();
    WriteUsage();
    // Screen rows 4 to 22 hold the 19 lines; the -R line is the fifth.
    for (int line = 1; line <= 19; ++line) {
      if (kUsage[line - 1][0] == '\0') continue;  // nothing written
      int expected = (line == 5 && !sharing) ? 8 : 7;
      EXPECT_EQ(expected, console::g_screen.cells[line + 2][9].colour)
          << "line " << line << (sharing ? " with" : " without") << " sharing";
    }
  }
}

struct BadCase {
  std::vector<std::string> args;
  const char* message;
};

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
    EXPECT_EQ(0, run.exitCode) << c.message;
    EXPECT_EQ(c.message, ScreenLine(run.output, kBadOptionRow));
    EXPECT_EQ("", ScreenLine(run.output, kBadOptionRow + 1)) << c.message;
  }
}

class SinglePairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run_test::WriteTestBbs(drive_.File("BBS"), "C:\\BBS\\", 42);
    env_ = {"KSRK_DRIVE_C=" + drive_.path(), "KS=c:\\bbs"};
  }
  fixture::TempDir drive_;
  std::vector<std::string> env_;
};

TEST_F(SinglePairTest, MakesTheBulletinWithTheCommandLineOptions) {
  fixture::WriteFile(drive_.File("BBS/TOP.TPL"), "STATS #C #D #E #K #L #M\r\n");
  fixture::RunResult run = fixture::RunKsrk(
      {"-l10", "-D12/31/96", "~top.tpl", "~\\top.bul"}, drive_.path(), env_);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_NE(std::string::npos, ScreenLine(run.output, kStatusRow).find("Done"))
      << run.output;
  std::string bulletin = fixture::ReadFile(drive_.File("BBS/TOP.BUL"));
  EXPECT_EQ("STATS 2 2 42 10 0 12/31/96", LineStartingWith(bulletin, "STATS"));
}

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
