#include "run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/run_end.h"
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
  ASSERT_FALSE(EndsRun({"-@list\x82z.lst", "-mc:\\bbs"}));
  EXPECT_EQ("LIST\x82Z.LST", g_settings.listFileName.view());
  EXPECT_EQ("C:\\BBS\\", g_settings.mainDirectory.view());
}

TEST_F(CommandLineTest, LoneSlashIsPositionalAndSlashOptionsWork) {
  ASSERT_FALSE(EndsRun({"/", "/a", "/b", "b.txt"}));
  EXPECT_EQ("/", g_job.templatePath.view());
  EXPECT_EQ("B.TXT", g_job.bulletinPath.view());
  EXPECT_TRUE(g_job.nonAbortable);
  EXPECT_TRUE(g_job.pauseBeginning);
}

TEST_F(CommandLineTest, FlagsIgnoreTheirTails) {
  ASSERT_FALSE(EndsRun({"-Axyz", "-B123", "-e-", "-Cfoo"}));
  EXPECT_TRUE(g_job.nonAbortable);
  EXPECT_TRUE(g_job.pauseBeginning);
  EXPECT_TRUE(g_job.pauseEnding);
  EXPECT_TRUE(g_job.clearScreen);
}

TEST_F(CommandLineTest, BadParametersEndTheRun) {
  struct Case {
    Parameters parameters;
  };
  const Case kCases[] = {
      {{"a", "b", "c"}},           // a third positional parameter
      {{"-"}},                     // no letter
      {{"-x"}},                    // unknown letter
      {{"/q"}},                    // unknown letter after "/"
      {{"-L"}},                    // no number
      {{"-LX"}},                   // not a number
      {{"-H5x"}},                  // trailing junk
      {{"-D1/2/96"}},              // too short
      {{"-D12/31/9X"}},            // a letter where a digit belongs
      {{"-D12:31:96"}},            // not a separator
      {{"-D12/31/9"}},             // 7 characters
      {{"-D"}},                    // empty
      {{"t.txt", "-@l.lst"}},      // -@ after a template
      {{"-@l.lst", "t.txt"}},      // a positional after -@
      {{"-@a.lst", "-@b.lst"}},    // a second -@
      {{"-@"}},                    // an empty list file name
      {{"t.txt", "-@"}},           // both
  };
  for (const Case& c : kCases) {
    fixture::ResetProgramState();
    EXPECT_TRUE(EndsRun(c.parameters)) << ::testing::PrintToString(c.parameters);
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

TEST_F(CommandLineTest, RetryOptionDoesNothingWithoutSharing) {
  platform::SetSharingForTesting(&NoSharing);
  g_settings.retryCount = 1;
  ASSERT_FALSE(EndsRun({"-R50"}));
  EXPECT_EQ(1, g_settings.retryCount);
  ASSERT_FALSE(EndsRun({"-RX"}));  // accepted all the same
}

TEST_F(CommandLineTest, DateTakesTheFirstEightCharactersOfTheDateShape) {
  struct Case {
    const char* parameter;
    const char* stored;
  };
  const Case kCases[] = {
      {"-D12/31/96", "12/31/96"},   {"-D12-31-96", "12-31-96"},
      {"-D12.31.96", "12.31.96"},   {"-D12/31/1996", "12/31/19"},
      {"-d99.00-00", "99.00-00"},   {"/D01/01/97", "01/01/97"},
  };
  for (const Case& c : kCases) {
    fixture::ResetProgramState();
    ASSERT_FALSE(EndsRun({c.parameter})) << c.parameter;
    EXPECT_EQ(c.stored, g_job.dateToIgnore.view()) << c.parameter;
  }
}

TEST_F(CommandLineTest, MainDirectoryRule) {
  struct Case {
    std::string start;  // the value "KS" gave
    Parameters parameters;
    std::string expected;
  };
  const std::string k78(78, 'D');
  const std::string k79(79, 'D');
  const Case kCases[] = {
      {"c:\\bbs", {"t"}, "c:\\bbs\\"},        // "KS" keeps its case
      {"c:\\bbs\\", {"t"}, "c:\\bbs\\"},      // already ends with "\"
      {"c:\\bbs", {"-M"}, ""},                // empty -M: current directory
      {"", {"-Mc:\\x"}, "C:\\X\\"},
      {"", {"-M" + k78}, k78 + "\\"},
      {"", {"-M" + k79}, k79},                // no room for the "\"
      {"", {"-M" + k79 + "EXTRA"}, k79},      // cut to 79 first
      {"", {"t"}, ""},
  };
  for (const Case& c : kCases) {
    fixture::ResetProgramState();
    g_settings.mainDirectory = c.start;
    ASSERT_FALSE(EndsRun(c.parameters)) << c.start;
    EXPECT_EQ(c.expected, g_settings.mainDirectory.view()) << c.start;
  }
}

TEST(ParametersFromTest, SkipsEmptyElementsAndCutsTo255) {
  std::string long_one(300, 'a');
  std::string empty;
  std::string name = "ksrk", first = "-a";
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
  g_settings.mainDirectory = std::string(70, 'D') + "\\";
  g_job.templatePath = "~ABCDEFGHIJKLMNOP.TXT";
  g_job.bulletinPath = "B";
  ASSERT_TRUE(ResolveJobPaths());
  EXPECT_EQ(std::string(70, 'D') + "\\ABCDEFGH", g_job.templatePath.view());
  EXPECT_EQ("B", g_job.bulletinPath.view());
}

}  // namespace
}  // namespace run
