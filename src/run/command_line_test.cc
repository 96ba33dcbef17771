/*
 * Tests how parameters are read into the program-wide g_settings and g_job. A case clears that
 * state, passes parameters to ParseCommandLine through EndsRun and compares the stored fields; a
 * bad parameter surfaces as a thrown console::RunEnded, its message read back from the cells of
 * g_screen. Because the state outlives a single parse, the table-driven tests reset it again
 * inside their loops. ParametersFrom, which yields the parameters, and ResolveJobPaths, which
 * expands the stored paths, are tested on their own at the end.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/panel.h"
#include "console/run_end.h"
#include "console/screen.h"
#include "platform/sharing.h"
#include "run/settings.h"
#include "testing/test_support.h"

namespace run {
namespace {

using Parameters = std::vector<std::string>;

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::ResetProgramState();
    g_settings.retryCount = 1000;  // the start-up default with sharing
  }
};

// Runs ParseCommandLine; true when it ended the run (always with exit 0).
bool EndsRun(const Parameters& parameters) {
  try {
    ParseCommandLine(parameters);
  } catch (const console::RunEnded& end) {
    EXPECT_EQ(0, end.exitCode);
    return true;
  }
  return false;
}

bool NoSharing() { return false; }

TEST_F(CommandLineTest, PositionalParametersFillTemplateThenBulletin) {
  // The option between the two paths does not count as a position, so the bulletin is still the
  // second positional.
  ASSERT_FALSE(EndsRun({"top.tpl", "-a", "c:\\bbs\\top.bul"}));
  EXPECT_EQ("TOP.TPL", g_job.templatePath.view());
  EXPECT_EQ("C:\\BBS\\TOP.BUL", g_job.bulletinPath.view());
  EXPECT_TRUE(g_job.nonAbortable);
}

TEST_F(CommandLineTest, LongPositionalIsCutTo79) {
  ASSERT_FALSE(EndsRun({std::string(100, 'x'), "b"}));
  EXPECT_EQ(std::string(79, 'X'), g_job.templatePath.view());
}

TEST_F(CommandLineTest, ParametersAreUpperCasedLettersOnly) {
  // The byte \x82 must come through unchanged: upper-casing touches only the letters around it.
  // The escape ends before "z", which is no hex digit.
  ASSERT_FALSE(EndsRun({"-@list\x82z.lst", "-mc:\\bbs"}));
  EXPECT_EQ("LIST\x82Z.LST", g_settings.listFileName.view());
  EXPECT_EQ("C:\\BBS\\", g_settings.mainDirectory.view());
}

TEST_F(CommandLineTest, LoneSlashIsPositionalAndSlashOptionsWork) {
  // A "/" with nothing after it is taken as a path, whereas a lone "-" is a bad parameter (see the
  // table of bad parameters below).
  ASSERT_FALSE(EndsRun({"/", "/a", "/b", "b.txt"}));
  EXPECT_EQ("/", g_job.templatePath.view());
  EXPECT_EQ("B.TXT", g_job.bulletinPath.view());
  EXPECT_TRUE(g_job.nonAbortable);
  EXPECT_TRUE(g_job.pauseBeginning);
}

TEST_F(CommandLineTest, FlagsIgnoreTheirTails) {
  // Only the letter after the "-" decides here; whatever follows it is accepted and dropped.
  ASSERT_FALSE(EndsRun({"-Axyz", "-B123", "-e-", "-Cfoo"}));
  EXPECT_TRUE(g_job.nonAbortable);
  EXPECT_TRUE(g_job.pauseBeginning);
  EXPECT_TRUE(g_job.pauseEnding);
  EXPECT_TRUE(g_job.clearScreen);
}

// The message stands on the top row of the text window (screen row 4),
// where the cursor is after the title.
std::string BadOptionRow() {
  std::string row;
  for (const console::Cell& cell : console::g_screen.cells[3]) {
    row += static_cast<char>(cell.character);
  }
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an empty
  // string.
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

TEST_F(CommandLineTest, BadParametersEndTheRunQuotingTheirText) {
  struct Case {
    Parameters parameters;
    std::string quoted;
  };
  const std::string kPlaceholder(kPlaceholderText);
  // The quoted text is upper-cased and is not always the parameter that broke the rule: when "-@"
  // meets a template, either way round, the template path is quoted, and a second "-@" quotes the
  // placeholder that the first one stored there.
  const Case kCases[] = {
      {{"a", "b", "c"}, "C"},  // a third positional
      {{"-"}, "-"},            // no letter
      {{"-x"}, "-X"},          // unknown letter
      {{"/q"}, "/Q"},
      {{"-L"}, "-L"},  // no number
      {{"-LX"}, "-LX"},
      {{"-h5x"}, "-H5X"},                    // trailing junk
      {{"-L99999999999"}, "-L99999999999"},  // beyond 32 bits
      {{"-D1/2/96"}, "-D1/2/96"},            // too short
      {{"-D12/31/9X"}, "-D12/31/9X"},
      {{"-D12:31:96"}, "-D12:31:96"},  // not a separator
      {{"-D"}, "-D"},
      {{"t.txt", "-@l.lst"}, "T.TXT"},         // -@ after a template
      {{"-@l.lst", "t.txt"}, "T.TXT"},         // a positional after -@
      {{"-@a.lst", "-@b.lst"}, kPlaceholder},  // a second -@
      {{"-@"}, "-@"},                          // an empty list file name
      {{"t.txt", "-@"}, "T.TXT"},              // the template is met first
      {{"-x", "-y"}, "-X"},                    // the first one ends the run
  };
  for (const Case& c : kCases) {
    fixture::ResetProgramState();
    // Drawn after the reset and before the parse, since the title leaves the cursor on the row
    // that BadOptionRow reads.
    console::DrawTitle();
    std::string label = ::testing::PrintToString(c.parameters);
    ASSERT_TRUE(EndsRun(c.parameters)) << label;
    EXPECT_EQ("! \"" + c.quoted + "\" - bad option/parameter specified.",
              BadOptionRow())
        << label;
    EXPECT_EQ(12, console::g_screen.cells[3][0].colour) << label;
  }
}

TEST_F(CommandLineTest, FirstBadParameterEndsTheRunBeforeLaterOnes) {
  ASSERT_TRUE(EndsRun({"-x", "-L5", "-mc:\\bbs"}));
  EXPECT_EQ(0, g_job.lowSecurityLevel);
  // The main directory rule is not reached either.
  EXPECT_TRUE(g_settings.mainDirectory.empty());
}

TEST_F(CommandLineTest, ListFileSetsThePlaceholderInBothPaths) {
  ASSERT_FALSE(EndsRun({"-@c:\\lists\\all.lst"}));
  EXPECT_EQ("C:\\LISTS\\ALL.LST", g_settings.listFileName.view());
  EXPECT_EQ(kPlaceholderText, g_job.templatePath.view());
  EXPECT_EQ(kPlaceholderText, g_job.bulletinPath.view());
}

TEST_F(CommandLineTest, RetryCountTakesTheLow16BitsAsSigned) {
  struct Case {
    const char* parameter;
    int expected;
  };
  // The number wraps to 16 bits before it is judged, and a result below 1 or an unreadable number
  // gives 1. So 70000 - 65536 = 4464 is kept and 65541 gives 5, but 40000 turns into -25536 and
  // ends as 1. A "$" starts a hexadecimal number.
  const Case kCases[] = {
      {"-R5", 5},     {"-R0", 1},     {"-R-3", 1},       {"-RX", 1},
      {"-R", 1},      {"-R40000", 1}, {"-R70000", 4464}, {"-R32767", 32767},
      {"-R32768", 1}, {"-R65537", 1}, {"-R$10", 16},     {"-R65541", 5},
  };
  for (const Case& c : kCases) {
    fixture::ResetProgramState();
    // Differs from every expected value, so a 1 found afterwards was written by the option and not
    // left over.
    g_settings.retryCount = 1000;
    ASSERT_FALSE(EndsRun({c.parameter})) << c.parameter;
    EXPECT_EQ(c.expected, g_settings.retryCount) << c.parameter;
  }
}

TEST_F(CommandLineTest, RetryOptionDoesNothingWithoutSharing) {
  platform::SetSharingForTesting(&NoSharing);
  g_settings.retryCount = 1;
  ASSERT_FALSE(EndsRun({"-R50"}));
  EXPECT_EQ(1, g_settings.retryCount);
  ASSERT_FALSE(EndsRun({"-RX"}));  // accepted all the same
}

TEST_F(CommandLineTest, SecurityLevelsTakeTheLow8Bits) {
  struct Case {
    const char* parameter;
    int low, high;
  };
  // Values wrap modulo 256 without an error: 256 gives 0, -1 gives 255 and 300 gives 44. The level
  // that was not named has to stay 0.
  const Case kCases[] = {
      {"-L10", 10, 0},  {"-L256", 0, 0},   {"-L-1", 255, 0},
      {"-l300", 44, 0}, {"-H$FF", 0, 255}, {"-H200", 0, 200},
  };
  for (const Case& c : kCases) {
    fixture::ResetProgramState();
    ASSERT_FALSE(EndsRun({c.parameter})) << c.parameter;
    EXPECT_EQ(c.low, g_job.lowSecurityLevel) << c.parameter;
    EXPECT_EQ(c.high, g_job.highSecurityLevel) << c.parameter;
  }
}

TEST_F(CommandLineTest, DateTakesTheFirstEightCharactersOfTheDateShape) {
  struct Case {
    const char* parameter;
    const char* stored;
  };
  // Characters after the eighth are dropped, so a four-digit year is cut to its first two digits:
  // 12/31/1996 is stored as 12/31/19. Separators may be mixed, and the numbers need not form a
  // real date.
  const Case kCases[] = {
      {"-D12/31/96", "12/31/96"}, {"-D12-31-96", "12-31-96"},
      {"-D12.31.96", "12.31.96"}, {"-D12/31/1996", "12/31/19"},
      {"-d99.00-00", "99.00-00"}, {"/D01/01/97", "01/01/97"},
  };
  for (const Case& c : kCases) {
    fixture::ResetProgramState();
    ASSERT_FALSE(EndsRun({c.parameter})) << c.parameter;
    EXPECT_EQ(c.stored, g_job.dateToIgnore.view()) << c.parameter;
  }
}

TEST_F(CommandLineTest, LaterOptionOverridesEarlier) {
  // The last value replaces the earlier one whole; nothing of "C:\ONE" is left in the main
  // directory.
  ASSERT_FALSE(EndsRun(
      {"-L5", "-L7", "-Mc:\\one", "-Md:\\two", "-D01/01/90", "-D02/02/92"}));
  EXPECT_EQ(7, g_job.lowSecurityLevel);
  EXPECT_EQ("D:\\TWO\\", g_settings.mainDirectory.view());
  EXPECT_EQ("02/02/92", g_job.dateToIgnore.view());
}

TEST_F(CommandLineTest, MainDirectoryRule) {
  struct Case {
    std::string start;  // the value "KS" gave
    Parameters parameters;
    std::string expected;
  };
  const std::string k78(78, 'D');
  const std::string k79(79, 'D');
  // The limit is 79 characters: 78 leave room for the "\", 79 do not. An empty value gets no "\",
  // which would turn the current directory into the root.
  const Case kCases[] = {
      {"c:\\bbs", {"t"}, "c:\\bbs\\"},    // "KS" keeps its case
      {"c:\\bbs\\", {"t"}, "c:\\bbs\\"},  // already ends with "\"
      {"c:\\bbs", {"-M"}, ""},            // empty -M: current directory
      {"", {"-Mc:\\x"}, "C:\\X\\"},
      {"", {"-M" + k78}, k78 + "\\"},
      {"", {"-M" + k79}, k79},            // no room for the "\"
      {"", {"-M" + k79 + "EXTRA"}, k79},  // cut to 79 first
      {"", {"t"}, ""},
  };
  for (const Case& c : kCases) {
    fixture::ResetProgramState();
    // Set after the reset, which would wipe it, and before the parse, which applies the rule even
    // when no -M is given.
    g_settings.mainDirectory = c.start;
    ASSERT_FALSE(EndsRun(c.parameters)) << c.start;
    EXPECT_EQ(c.expected, g_settings.mainDirectory.view()) << c.start;
  }
}

TEST(ParametersFromTest, SkipsEmptyElementsAndCutsTo255) {
  std::string long_one(300, 'a');
  std::string empty;
  std::string name = "ksrk", first = "-a";
  // Four elements go in and two come out: the program name and the empty element are left out, and
  // the 300 characters are cut to 255.
  char* argv[] = {name.data(), empty.data(), first.data(), long_one.data()};
  Parameters parameters = ParametersFrom(4, argv);
  ASSERT_EQ(2u, parameters.size());
  EXPECT_EQ("-a", parameters[0]);
  EXPECT_EQ(std::string(255, 'a'), parameters[1]);
}

class ResolveJobPathsTest : public ::testing::Test {
 protected:
  void SetUp() override { fixture::ResetProgramState(); }
};

TEST_F(ResolveJobPathsTest, FalseWhenEitherPathIsEmpty) {
  g_job.templatePath = "T.TXT";
  EXPECT_FALSE(ResolveJobPaths());
  // Cleared so that the second half has only the bulletin path set, the reverse of the first.
  g_job.templatePath.Clear();
  g_job.bulletinPath = "B.TXT";
  EXPECT_FALSE(ResolveJobPaths());
}

TEST_F(ResolveJobPathsTest, ExpandsALeadingTilde) {
  struct Case {
    const char* main_directory;
    const char* path;
    std::string expected;
  };
  const std::string k70(70, 'D');
  // Only the first "~" is replaced, and one "\" after it goes too, so that the directory's own "\"
  // is not doubled. With an empty main directory "~" expands to nothing, yet the call returns
  // true: emptiness counts only before the expansion.
  const Case kCases[] = {
      {"C:\\BBS\\", "~BULL.TXT", "C:\\BBS\\BULL.TXT"},
      {"C:\\BBS\\", "~\\BULL.TXT", "C:\\BBS\\BULL.TXT"},
      {"C:\\BBS\\", "~", "C:\\BBS\\"},
      {"C:\\BBS\\", "~~X", "C:\\BBS\\~X"},
      {"C:\\BBS\\", "A~B", "A~B"},
      {"C:\\BBS\\", "PLAIN.TXT", "PLAIN.TXT"},
      {"", "~T.TXT", "T.TXT"},
      {"", "~\\T.TXT", "T.TXT"},
      {"", "~", ""},
  };
  for (const Case& c : kCases) {
    fixture::ResetProgramState();
    g_settings.mainDirectory = c.main_directory;
    g_job.templatePath = c.path;
    g_job.bulletinPath = c.path;
    ASSERT_TRUE(ResolveJobPaths()) << c.path;
    EXPECT_EQ(c.expected, g_job.templatePath.view()) << c.path;
    EXPECT_EQ(c.expected, g_job.bulletinPath.view()) << c.path;
  }
}

TEST_F(ResolveJobPathsTest, ExpandedPathIsCutTo79) {
  // The directory takes 71 of the 79 characters, which leaves 8 for the name: ABCDEFGH.
  g_settings.mainDirectory = std::string(70, 'D') + "\\";
  g_job.templatePath = "~ABCDEFGHIJKLMNOP.TXT";
  g_job.bulletinPath = "B";
  ASSERT_TRUE(ResolveJobPaths());
  EXPECT_EQ(std::string(70, 'D') + "\\ABCDEFGH", g_job.templatePath.view());
  EXPECT_EQ("B", g_job.bulletinPath.view());
}

}  // namespace
}  // namespace run
