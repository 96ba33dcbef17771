// The program as a sysop on Linux meets it: files saved by a Linux editor,
// exit codes that cron and scripts act on, dates typed with four-digit
// years, the DOS and GNU ways to ask for help, diagnostics that name the
// host file, terminals of 80 x 24 and smaller, an interrupt, and the
// Debian package.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/file_situations.h"
#include "testing/record_writer.h"
#include "testing/screen_text.h"
#include "testing/test_support.h"

namespace {

// A small BBS in dir: CONFIG.KS naming DATA\ as the data directory, one
// caller (ANN, 40 calls) and one day.
void WriteSmallBbs(const fixture::TempDir& dir) {
  std::filesystem::create_directories(dir.File("DATA"));
  fixture::WriteFile(dir.File("CONFIG.KS"),
                     fixture::ConfigRecordBytes("DATA\\"));
  fixture::WriteFile(dir.File("DATA/SYSTEM.DAT"),
                     fixture::SystemRecordBytes(1000));
  fixture::UserFields ann;
  ann.name = "ANN";
  ann.a = 40;
  fixture::WriteFile(dir.File("DATA/USERS.DAT"),
                     fixture::UsersFileBytes({ann}));
  fixture::DayFields day;
  day.date = "06/15/96";
  day.a = 700;
  fixture::WriteFile(dir.File("DATA/HISTORY.DAT"),
                     fixture::HistoryFileBytes({day}));
}

class LinuxHabitsTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteSmallBbs(dir_); }

  fixture::RunResult Run(const std::vector<std::string>& args,
                         std::vector<std::string> env = {}) {
    env.insert(env.begin(), "KS=");  // unless the test sets it
    return fixture::RunKsrk(args, dir_.path(), env);
  }
  std::string Read(const std::string& name) const {
    return fixture::ReadFile(dir_.File(name));
  }
  void Write(const std::string& name, const std::string& bytes) const {
    fixture::WriteFile(dir_.File(name), bytes);
  }

  fixture::TempDir dir_;
};

// The lines of a bulletin between its header line (the title's) and its
// trailer line, with their CR LF.
std::string Body(const std::string& bulletin) {
  size_t header = bulletin.find("Kestrane Ranks v3.00");
  size_t start = bulletin.find("\r\n", header);
  size_t trailer = bulletin.find("\r\n`08", start + 2);
  if (header == std::string::npos || trailer == std::string::npos) {
    return "<no frame>";
  }
  return bulletin.substr(start + 2, trailer - start);
}

// Templates and list files saved by a Linux editor, LF alone after each
// line, read as DOS ones are; the bulletins still end their lines with
// CR LF.
TEST_F(LinuxHabitsTest, LinuxLineEndsWorkInTemplatesAndListFiles) {
  Write("TOP.TPL", "; the leader\n%6=June\nTop: !NA !VA\n\nDay: @DAT @DAD\n");
  Write("RANKS.LST",
        "; made nightly\nTOP.TPL ONE.BUL L5\nTOP.TPL TWO.BUL B\n"
        "TOP.TPL THREE.BUL\r\n");
  fixture::RunResult result = Run({"-@RANKS.LST"});
  EXPECT_EQ(0, result.exitCode) << result.output;
  const std::string body = "Top: ANN 40\r\n\r\nDay: June 15\r\n";
  EXPECT_EQ(body, Body(Read("ONE.BUL")));
  EXPECT_EQ(body, Body(Read("TWO.BUL")));
  EXPECT_EQ("~SP\r\n", Read("TWO.BUL").substr(0, 5));  // its own option B
  EXPECT_EQ(body, Body(Read("THREE.BUL")));
}

// A four-digit year keeps its last two digits, on the command line and in
// a list line; a month or day that no calendar has is refused on the
// command line and is no date in a list line.
TEST_F(LinuxHabitsTest, DatesTakeFourYearDigitsAndRefuseNonsense) {
  Write("DATE.TPL", "Date: #M, days #D\n");
  fixture::RunResult four = Run({"-D12/01/2025", "DATE.TPL", "ONE.BUL"});
  EXPECT_EQ(0, four.exitCode) << four.output;
  EXPECT_EQ("Date: 12/01/25, days 0\r\n", Body(Read("ONE.BUL")));

  fixture::RunResult nonsense = Run({"-D13/45/25", "DATE.TPL", "TWO.BUL"});
  EXPECT_EQ(2, nonsense.exitCode);
  EXPECT_EQ("! \"-D13/45/25\" - bad option/parameter specified.",
            fixture::ScreenLine(nonsense.output, 4));
  EXPECT_FALSE(fixture::FileExists(dir_.File("TWO.BUL")));

  Write("DATES.LST",
        "DATE.TPL THREE.BUL D06/15/1996\nDATE.TPL FOUR.BUL D13/45/25\n");
  fixture::RunResult list = Run({"-D12/01/2025", "-@DATES.LST"});
  EXPECT_EQ(0, list.exitCode) << list.output;
  EXPECT_EQ("Date: 06/15/96, days 1\r\n", Body(Read("THREE.BUL")));
  EXPECT_EQ("Date: , days 1\r\n", Body(Read("FOUR.BUL")));
}

// Help, asked the GNU way or the DOS way, anywhere on the command line,
// is the usage text and the long options as plain lines on a pipe and on a
// terminal alike: no title, no colour, no screen, exit code 0, and no file
// read.
TEST_F(LinuxHabitsTest, HelpIsPlainTextWhateverStandardOutputIs) {
  fixture::RunResult piped = Run({"--help"});
  EXPECT_EQ(0, piped.exitCode);
  const std::string& help = piped.output;
  EXPECT_EQ(0u, help.find("KSRK usage: KSRK <options> [<~>template file]"))
      << help;
  EXPECT_NE(std::string::npos,
            help.find("-C       - Clear screen before displaying the bulletin."
                      "  Default OFF.\n"));
  EXPECT_NE(std::string::npos,
            help.find("main Kestrane directory.\n\n         --help        - "))
      << help;
  EXPECT_NE(std::string::npos, help.find("\n         --version     - "));
  EXPECT_EQ(std::string::npos, help.find("Kestrane Ranks v3.00"));
  EXPECT_EQ(std::string::npos, help.find('\x1b'));
  EXPECT_EQ('\n', help.back());
  EXPECT_EQ("", piped.errors);

  for (const std::vector<std::string>& args : {std::vector<std::string>{"-?"},
                                               {"/?"},
                                               {"-x", "--HELP"},
                                               {"TOP.TPL", "TOP.BUL", "/?"},
                                               {"--version", "-?"}}) {
    fixture::RunResult again = Run(args);
    EXPECT_EQ(0, again.exitCode) << args.back();
    EXPECT_EQ(help, again.output) << args.back();
  }
  EXPECT_FALSE(fixture::FileExists(dir_.File("TOP.BUL")));

  if (!fixture::TerminalsCanBeMade()) GTEST_SKIP() << fixture::kNoTerminalHere;
  fixture::RunResult on_terminal =
      fixture::RunKsrkOnTerminal({"--help"}, dir_.path(), 80, 24);
  EXPECT_EQ(0, on_terminal.exitCode);
  EXPECT_EQ(help, on_terminal.output);
}

TEST_F(LinuxHabitsTest, VersionIsTwoLinesAndNothingElse) {
  const std::string version =
      "ksrk 3.00\nCopyright (c) 2026 the KSRK developers. Free for all "
      "Kestrane sysops\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"-x", "--Version", "-@"}}) {
    fixture::RunResult result = Run(args);
    EXPECT_EQ(0, result.exitCode) << args.front();
    EXPECT_EQ(version, result.output) << args.front();
  }
  if (!fixture::TerminalsCanBeMade()) GTEST_SKIP() << fixture::kNoTerminalHere;
  fixture::RunResult on_terminal =
      fixture::RunKsrkOnTerminal({"--version"}, dir_.path(), 80, 24);
  EXPECT_EQ(0, on_terminal.exitCode);
  EXPECT_EQ(version, on_terminal.output);
}

// The exit code tells cron and scripts how the run ended.
TEST_F(LinuxHabitsTest, ExitCodesTellHowTheRunEnded) {
  Write("TOP.TPL", "Top: !NA\n");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  };
  const Case kCases[] = {
      {{"TOP.TPL", "TOP.BUL"}, 0},
      {{}, 0},  // the usage screen
      {{"--help"}, 0},
      {{"--version"}, 0},
      {{"MISSING.TPL", "TOP.BUL"}, 1},
      {{"-@MISSING.LST"}, 1},
      {{"TOP.TPL", "NODIR\\TOP.BUL"}, 1},
      {{"-x", "TOP.TPL", "TOP.BUL"}, 2},
      {{"--rainbow"}, 2},  // an unknown long option is a bad option
      {{"TOP.TPL", "TOP.BUL", "THIRD"}, 2},
      {{"-L5"}, 2},  // no template and/or bulletin file specified
  };
  for (const Case& c : kCases) {
    fixture::RunResult result = Run(c.args);
    EXPECT_EQ(c.exitCode, result.exitCode)
        << ::testing::PrintToString(c.args) << "\n"
        << result.output;
  }
}

// The number of glyphs (UTF-8 characters) in text.
size_t GlyphCount(const std::string& text) {
  size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return count;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The usual terminal of 80 x 24 gets the live panel, never a 25th row, and
// the prompt below the panel; the plain-text screen of a pipe ends with the
// panel; a terminal smaller than 80 x 24 gets the plain-text screen with
// its lines cut to the terminal's width.
TEST_F(LinuxHabitsTest,
       TerminalsOf24RowsGetThePanelAndSmallOnesAFittingScreen) {
  if (!fixture::TerminalsCanBeMade()) GTEST_SKIP() << fixture::kNoTerminalHere;
  Write("TOP.TPL", "Top: !NA\n");
  fixture::RunResult live = fixture::RunKsrkOnTerminal(
      {"TOP.TPL", "TOP.BUL"}, dir_.path(), 80, 24, {"KS="});
  EXPECT_EQ(0, live.exitCode);
  EXPECT_NE(std::string::npos, live.output.find("\x1b[2J"));  // painted live
  EXPECT_NE(std::string::npos, live.output.find("Done"));
  EXPECT_EQ(std::string::npos, live.output.find("\x1b[25;"));
  EXPECT_EQ("\x1b[18;1H", fixture::LastCursorMove(live.output));

  fixture::RunResult piped = Run({"TOP.TPL", "TOP.BUL"});
  std::vector<std::string> lines = LinesOf(piped.output);
  ASSERT_EQ(17u, lines.size()) << piped.output;  // rows 18 to 25 are empty
  EXPECT_EQ(
      "└" +
          [] {
            std::string rule;
            for (int i = 0; i < 77; ++i) rule += "─";
            return rule;
          }() +
          "┘",
      lines.back());
  EXPECT_EQ('\n', piped.output.back());

  fixture::RunResult small = fixture::RunKsrkOnTerminal(
      {"TOP.TPL", "TOP.BUL"}, dir_.path(), 70, 20, {"KS="});
  EXPECT_EQ(0, small.exitCode);
  EXPECT_EQ(std::string::npos, small.output.find('\x1b'));
  std::vector<std::string> cut = LinesOf(small.output);
  ASSERT_EQ(lines.size(), cut.size()) << small.output;
  for (size_t i = 0; i < cut.size(); ++i) {
    EXPECT_LE(GlyphCount(cut[i]), 70u) << cut[i];
    // Each line is the start of the full one.
    EXPECT_EQ(0u, lines[i].find(cut[i])) << cut[i];
  }
  EXPECT_EQ("│STATUS: Done", cut[15]);
  EXPECT_EQ(70u, GlyphCount(cut[3]));  // the top border, cut
}

// The status line keeps its DOS wording; one line on standard error, after
// the screen, names the Linux file that was tried and why it failed.
TEST_F(LinuxHabitsTest, FileErrorsNameTheHostFileOnStandardError) {
  const std::string main = dir_.path();
  Write("TOP.TPL", "Top: !NA\n");
  struct Case {
    const char* what;
    std::vector<std::string> args, env;
    std::string status, diagnostic;
  };
  const std::string long_folder(73, 'L');  // C:\ + 73 + \TOP.TPL: 84
  std::filesystem::create_directory(dir_.File(long_folder));
  Write(long_folder + "/TOP.TPL", "Top: !NA\n");
  const Case kCases[] = {
      {"a drive without its variable",
       {"~TOP.TPL", "~TOP.BUL"},
       {"KS=C:\\", "KSRK_DRIVE_C="},
       "Error opening CONFIG.KS.",
       "ksrk: cannot open CONFIG.KS: C:\\CONFIG.KS: drive C: is not mapped "
       "(set KSRK_DRIVE_C)"},
      {"a missing file on a mapped drive",
       {"-R3", "~TOP.TPL", "~TOP.BUL"},
       {"KS=C:\\KS", "KSRK_DRIVE_C=" + main},
       "Error opening CONFIG.KS.",
       "ksrk: cannot open CONFIG.KS: C:\\KS\\CONFIG.KS is " + main +
           "/KS/CONFIG.KS: No such file or directory (no folder " + main +
           "/KS)"},
      {"a path cut to 79 characters",
       {"C:\\" + long_folder + "\\TOP.TPL", "TOP.BUL"},
       {"KSRK_DRIVE_C=" + main},
       "Error opening template \"C:\\" + long_folder.substr(0, 42),
       "ksrk: cannot open template C:\\" + long_folder + "\\TO is " + main +
           "/" + long_folder +
           "/TO: No such file or directory; the DOS path has 79 characters, "
           "where a longer one is cut"},
      {"a missing folder for the bulletin",
       {"TOP.TPL", "BULL\\TOP.BUL"},
       {},
       "Error opening bulletin \"BULL\\TOP.BUL\".",
       "ksrk: cannot open bulletin BULL\\TOP.BUL is " + main +
           "/BULL/TOP.BUL: No such file or directory (no folder " + main +
           "/BULL)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fixture::RunResult result = Run(c.args, c.env);
    EXPECT_EQ(1, result.exitCode);
    EXPECT_EQ(
        0u, fixture::ScreenLine(result.output, 16).find("│STATUS: " + c.status))
        << result.output;
    EXPECT_EQ(c.diagnostic + "\n", result.errors);
  }
}

// A board copied from elsewhere: its CONFIG.KS names a drive that this
// machine does not map, and the line says so.
TEST_F(LinuxHabitsTest, ACopiedBoardOnAnotherDriveIsToldTheVariableToSet) {
  Write("CONFIG.KS", fixture::ConfigRecordBytes("D:\\KS\\DATA\\"));
  Write("TOP.TPL", "Top: !NA\n");
  fixture::RunResult result = Run({"TOP.TPL", "TOP.BUL"}, {"KSRK_DRIVE_D="});
  EXPECT_EQ(1, result.exitCode);
  EXPECT_EQ(
      "ksrk: cannot open SYSTEM.DAT: D:\\KS\\DATA\\SYSTEM.DAT: drive D: "
      "is not mapped (set KSRK_DRIVE_D)\n",
      result.errors);
}

TEST_F(LinuxHabitsTest, ALockHeldByAnotherProcessIsNamedWithTheAttempts) {
  Write("TOP.TPL", "Top: !NA\n");
  fixture::LockingChild lock(dir_.File("TOP.TPL"),
                             fixture::LockType::kExclusive,
                             fixture::LockCall::kProcess);
  ASSERT_TRUE(lock.holding());
  fixture::RunResult result = Run({"TOP.TPL", "TOP.BUL"});
  EXPECT_EQ(1, result.exitCode);
  EXPECT_EQ("ksrk: cannot open template TOP.TPL is " + dir_.File("TOP.TPL") +
                ": held by another process's lock (1000 attempts)\n",
            result.errors);
}

TEST_F(LinuxHabitsTest, BadOptionsSayWhyOnStandardError) {
  struct Case {
    std::vector<std::string> args;
    std::string diagnostic;
  };
  const Case kCases[] = {
      {{"/srv/x.tpl", "TOP.BUL"},
       "ksrk: bad option \"/SRV/X.TPL\": a path that begins with / is read "
       "as an option; write ./ or use -M and ~"},
      {{"-x"},
       "ksrk: bad option \"-X\": no such option (ksrk --help lists "
       "them)"},
      {{"--rainbow"},
       "ksrk: bad option \"--RAINBOW\": no such long option "
       "(ksrk --help lists them)"},
      {{"-D13/45/25"},
       "ksrk: bad option \"-D13/45/25\": the month must be "
       "01-12 and the day 01-31"},
  };
  for (const Case& c : kCases) {
    fixture::RunResult result = Run(c.args);
    EXPECT_EQ(2, result.exitCode) << c.args.front();
    EXPECT_EQ(c.diagnostic + "\n", result.errors);
  }
}

}  // namespace
