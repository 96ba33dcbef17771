/*
 * Tests the path from the words of a command line to the settings and job of a run, and the path
 * rules applied afterwards. The fixture sends each list of parameters through ParseCommand and
 * session::StartUp with a fake environment, then either keeps the resulting settings and job for
 * the assertions or returns the text that the BadOption quotes. State carries over between calls
 * within a test, so table-driven tests call Restart before each case. The plain tests at the end
 * call ParametersFrom and ResolveJobPaths directly, without the fixture.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bulletin/job.h"
#include "session/failure.h"
#include "session/option_values.h"
#include "session/settings.h"
#include "testing/fake_env.h"
#include "testing/fixed_clock.h"
#include "text/characters.h"

namespace app {
namespace {

using Parameters = std::vector<std::string>;
using session::BadOption;
using session::kPlaceholderText;
using session::ResolveJobPaths;
using session::RunSettings;

// Builds the expected quotation for the window cases, since a rejected parameter is quoted
// upper-cased whatever case it was typed in.
std::string UpperCased(std::string parameter) {
  for (char& c : parameter) c = text::UpperCaseChar(c);
  return parameter;
}

// The settings as the run starts them from its parameters: with sharing,
// so 1000 attempts per open, and "KS" as settings_.mainDirectory holds it.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }

  // Leaves env_ alone, so a clock set once at the top of a test holds for all of its cases.
  void Restart() {
    settings_ = RunSettings{};
    settings_.retryCount = 1000;
    settings_.sharing = true;
    job_ = bulletin::BulletinJob{};
  }

  // Reads parameters; the text a rejected one quotes, or nothing when the
  // command line is accepted.
  std::optional<std::string> Rejected(const Parameters& parameters) {
    // The fake environment is filled from settings_, so a test chooses sharing and "KS" by
    // changing settings_ before the call.
    env_.sharing = settings_.sharing;
    env_.variables["KS"] = settings_.mainDirectory.str();
    try {
      session::StartingPoint start =
          session::StartUp(ParseCommand(parameters), env_);
      // Reached only when nothing was thrown: after a bad option settings_ and job_ keep what they
      // held before the call. An exception that is not a BadOption passes through and fails the
      // test.
      settings_ = start.settings;
      job_ = start.job;
    } catch (const BadOption& bad) {
      return std::string(bad.quoted.view());
    }
    return std::nullopt;
  }

  RunSettings settings_;
  bulletin::BulletinJob job_;
  fixture::FakeEnv env_;
};

// The flag between the two paths takes no place of its own, so the second path still becomes the
// bulletin.
TEST_F(CommandLineTest, PositionalParametersFillTemplateThenBulletin) {
  ASSERT_EQ(std::nullopt, Rejected({"top.tpl", "-a", "c:\\bbs\\top.bul"}));
  EXPECT_EQ("TOP.TPL", job_.templatePath.view());
  EXPECT_EQ("C:\\BBS\\TOP.BUL", job_.bulletinPath.view());
  EXPECT_TRUE(job_.nonAbortable);
}

TEST_F(CommandLineTest, LongPositionalIsCutTo79) {
  ASSERT_EQ(std::nullopt, Rejected({std::string(100, 'x'), "b"}));
  EXPECT_EQ(std::string(79, 'X'), job_.templatePath.view());
}

// The byte \x82 lies outside A to Z and must come through unchanged. The hex escape ends at the z;
// a letter from a to f in its place would become part of the escape.
TEST_F(CommandLineTest, ParametersAreUpperCasedLettersOnly) {
  ASSERT_EQ(std::nullopt, Rejected({"-@list\x82z.lst", "-mc:\\bbs"}));
  EXPECT_EQ("LIST\x82Z.LST", settings_.listFileName.view());
  EXPECT_EQ("C:\\BBS\\", settings_.mainDirectory.view());
}

// IsOption wants at least two characters after a leading "/" is seen, counting the slash itself:
// "/" alone is a template, "/a" is an option.
TEST_F(CommandLineTest, LoneSlashIsPositionalAndSlashOptionsWork) {
  ASSERT_EQ(std::nullopt, Rejected({"/", "/a", "/b", "b.txt"}));
  EXPECT_EQ("/", job_.templatePath.view());
  EXPECT_EQ("B.TXT", job_.bulletinPath.view());
  EXPECT_TRUE(job_.nonAbortable);
  EXPECT_TRUE(job_.pauseBeginning);
}

TEST_F(CommandLineTest, FlagsIgnoreTheirTails) {
  ASSERT_EQ(std::nullopt, Rejected({"-Axyz", "-B123", "-e-", "-Cfoo"}));
  EXPECT_TRUE(job_.nonAbortable);
  EXPECT_TRUE(job_.pauseBeginning);
  EXPECT_TRUE(job_.pauseEnding);
  EXPECT_TRUE(job_.clearScreen);
}

TEST_F(CommandLineTest, BadParametersAreRejectedQuotingTheirText) {
  struct Case {
    Parameters parameters;
    std::string quoted;
  };
  const std::string kPlaceholder(kPlaceholderText);
  // The quoted text is not always the offending parameter. TakeListFile quotes the template path,
  // which is the placeholder after a first -@ and T.TXT after a template; it looks at that path
  // before it looks for an empty name, so "t.txt", "-@" quotes T.TXT as well.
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
      {{"-x", "-y"}, "-X"},                    // the first one is quoted
      {{"--foo"}, "--FOO"},                    // an unknown long option
      {{"--"}, "--"},
      {{"--help=now"}, "--HELP=NOW"},  // a value it does not take
  };
  for (const Case& c : kCases) {
    Restart();
    EXPECT_EQ(c.quoted, Rejected(c.parameters))
        << ::testing::PrintToString(c.parameters);
  }
}

// Parameters are read in order and the throw at -X ends the loop, so StartUp does not run and both
// members still hold the values of Restart.
TEST_F(CommandLineTest, FirstBadParameterStopsTheReadingBeforeLaterOnes) {
  ASSERT_EQ("-X", Rejected({"-x", "-L5", "-mc:\\bbs"}));
  EXPECT_EQ(0, job_.lowSecurityLevel);
  // The main directory rule is not reached either.
  EXPECT_TRUE(settings_.mainDirectory.empty());
}

// With both paths filled, TakePositional finds no empty place, which is how a later template or
// bulletin is refused.
TEST_F(CommandLineTest, ListFileSetsThePlaceholderInBothPaths) {
  ASSERT_EQ(std::nullopt, Rejected({"-@c:\\lists\\all.lst"}));
  EXPECT_EQ("C:\\LISTS\\ALL.LST", settings_.listFileName.view());
  EXPECT_EQ(kPlaceholderText, job_.templatePath.view());
  EXPECT_EQ(kPlaceholderText, job_.bulletinPath.view());
}

TEST_F(CommandLineTest, RetryCountTakesTheLow16BitsAsSigned) {
  struct Case {
    const char* parameter;
    int expected;
  };
  // 70000 - 65536 gives 4464 and 65541 gives 5. 40000 reads as -25536 and 32768 as -32768, so both
  // become 1, as does text that is not a number. "$" introduces hexadecimal: $10 is 16.
  const Case kCases[] = {
      {"-R5", 5},     {"-R0", 1},     {"-R-3", 1},       {"-RX", 1},
      {"-R", 1},      {"-R40000", 1}, {"-R70000", 4464}, {"-R32767", 32767},
      {"-R32768", 1}, {"-R65537", 1}, {"-R$10", 16},     {"-R65541", 5},
  };
  for (const Case& c : kCases) {
    Restart();
    ASSERT_EQ(std::nullopt, Rejected({c.parameter})) << c.parameter;
    EXPECT_EQ(c.expected, settings_.retryCount) << c.parameter;
  }
}

// Without sharing the count stays at 1 whatever -R says. A value that does not convert is no bad
// option either, because RetryCount turns it into 1 instead of throwing.
TEST_F(CommandLineTest, RetryOptionDoesNothingWithoutSharing) {
  settings_.sharing = false;
  settings_.retryCount = 1;
  ASSERT_EQ(std::nullopt, Rejected({"-R50"}));
  EXPECT_EQ(1, settings_.retryCount);
  ASSERT_EQ(std::nullopt, Rejected({"-RX"}));  // accepted all the same
  EXPECT_EQ(1, settings_.retryCount);
}

TEST_F(CommandLineTest, SecurityLevelsTakeTheLow8Bits) {
  struct Case {
    const char* parameter;
    int low, high;
  };
  // 256 leaves 0, 300 leaves 300 - 256 = 44, and -1 becomes 255. The other level is expected to
  // stay 0, which needs the fresh job of each case.
  const Case kCases[] = {
      {"-L10", 10, 0},  {"-L256", 0, 0},   {"-L-1", 255, 0},
      {"-l300", 44, 0}, {"-H$FF", 0, 255}, {"-H200", 0, 200},
  };
  for (const Case& c : kCases) {
    Restart();
    ASSERT_EQ(std::nullopt, Rejected({c.parameter})) << c.parameter;
    EXPECT_EQ(c.low, job_.lowSecurityLevel) << c.parameter;
    EXPECT_EQ(c.high, job_.highSecurityLevel) << c.parameter;
  }
}

// MM/DD/YY, or MM/DD/YYYY kept as MM/DD/YY; anything after the date is
// not read.
TEST_F(CommandLineTest, DateIsStoredAsMonthDayAndTwoYearDigits) {
  struct Case {
    const char* parameter;
    const char* stored;
  };
  // Separators are kept as typed and may differ within one date: 12-01.1996 becomes 12-01.96. Of a
  // four-digit year the last two digits stay, so 12/01/20256 is read as far as 2025 and gives 25.
  const Case kCases[] = {
      {"-D12/31/96", "12/31/96"},
      {"-D12-31-96", "12-31-96"},
      {"-D12.31.96", "12.31.96"},
      {"/D01/01/97", "01/01/97"},
      {"-D12/01/2025", "12/01/25"},
      {"-D12-01.1996", "12-01.96"},
      {"-D01/31/00", "01/31/00"},
      {"-D12/01/20256", "12/01/25"},
      {"-D12/01/96XY", "12/01/96"},
      // Ten characters without four year digits: the first eight count.
      {"-D12/01/20X5", "12/01/20"},
  };
  for (const Case& c : kCases) {
    Restart();
    ASSERT_EQ(std::nullopt, Rejected({c.parameter})) << c.parameter;
    EXPECT_EQ(c.stored, job_.dateToIgnore.view()) << c.parameter;
  }
}

// The form of these dates is right, so it is the range check that refuses them; a four-digit year
// does not spare the month and day from it.
TEST_F(CommandLineTest, DateOutOfRangeIsABadOption) {
  for (const char* parameter :
       {"-D13/01/96", "-D00/01/96", "-D12/32/96", "-D12/00/96", "-D99.00-00",
        "-D13/45/25", "-D13/01/2025", "-D12/00/2025"}) {
    Restart();
    // The cases hold no lower-case letters, so the upper-cased quotation equals the parameter as
    // given.
    std::string quoted = parameter;
    EXPECT_EQ(quoted, Rejected({parameter})) << parameter;
  }
}

// -W: the first day of a window of that many days ending today.
TEST_F(CommandLineTest, WindowCountsBackFromToday) {
  env_.now = fixture::TimeAt(2026, 12, 23);
  struct Case {
    const char* parameter;
    const char* stored;  // nullptr: a bad option
  };
  // The number is subtracted from today: 0 gives 12/23/26 itself, 30 gives 11/23/26, and 366 goes
  // one day past a full year to 12/22/25. A leading zero is accepted, but a sign, a space, "$" or
  // a number above 9999 is not.
  const Case kCases[] = {
      {"-W30", "11/23/26"},   {"-w0", "12/23/26"},    {"/W1", "12/22/26"},
      {"-W9999", "08/08/99"}, {"-W0366", "12/22/25"}, {"-W10000", nullptr},
      {"-W", nullptr},        {"-WX", nullptr},       {"-W-1", nullptr},
      {"-W+5", nullptr},      {"-W5X", nullptr},      {"-W$1F", nullptr},
      {"-W 5", nullptr},
  };
  for (const Case& c : kCases) {
    Restart();
    const std::optional<std::string> rejected = Rejected({c.parameter});
    if (c.stored == nullptr) {
      EXPECT_EQ(UpperCased(c.parameter), rejected) << c.parameter;
    } else {
      ASSERT_EQ(std::nullopt, rejected) << c.parameter;
      EXPECT_EQ(c.stored, job_.dateToIgnore.view()) << c.parameter;
    }
  }
  // Before 1980 two-digit years cannot say it: the earliest is 01/01/80.
  env_.now = fixture::TimeAt(1985, 6, 1);
  // 9999 days before June 1985 falls in January 1958, well below the limit.
  Restart();
  ASSERT_EQ(std::nullopt, Rejected({"-W9999"}));
  EXPECT_EQ("01/01/80", job_.dateToIgnore.view());
}

TEST_F(CommandLineTest, LaterOptionOverridesEarlier) {
  ASSERT_EQ(std::nullopt, Rejected({"-L5", "-L7", "-Mc:\\one", "-Md:\\two",
                                    "-D01/01/90", "-D02/02/92"}));
  EXPECT_EQ(7, job_.lowSecurityLevel);
  EXPECT_EQ("D:\\TWO\\", settings_.mainDirectory.view());
  EXPECT_EQ("02/02/92", job_.dateToIgnore.view());
  // -D and -W alike.
  env_.now = fixture::TimeAt(2026, 12, 23);
  // The order matters both ways: TakeWindow sets the day count from which the start-up works out
  // the date, and TakeDate clears that count, so whichever comes last decides.
  Restart();
  ASSERT_EQ(std::nullopt, Rejected({"-D01/01/90", "-W30"}));
  EXPECT_EQ("11/23/26", job_.dateToIgnore.view());
  Restart();
  ASSERT_EQ(std::nullopt, Rejected({"-W30", "-D01/01/90"}));
  EXPECT_EQ("01/01/90", job_.dateToIgnore.view());
}

TEST_F(CommandLineTest, MainDirectoryRule) {
  struct Case {
    std::string start;  // the value "KS" gave
    Parameters parameters;
    std::string expected;
  };
  const std::string k78(78, 'D');
  const std::string k79(79, 'D');
  // A path holds 79 characters. 78 leave room for the closing "\", 79 do not and go without it,
  // and a longer value is cut to 79 before the "\" is considered. An empty -M still replaces the
  // value of "KS".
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
    Restart();
    settings_.mainDirectory = c.start;
    ASSERT_EQ(std::nullopt, Rejected(c.parameters)) << c.start;
    EXPECT_EQ(c.expected, settings_.mainDirectory.view()) << c.start;
  }
}

TEST(ParametersFromTest, SkipsEmptyElementsAndCutsTo255) {
  std::string long_one(300, 'a');
  std::string empty;
  std::string name = "ksrk", first = "-a";
  // argv wants writable characters, hence the named strings and data(). The first element is the
  // program name and is skipped, so four elements with one empty leave two parameters.
  char* argv[] = {name.data(), empty.data(), first.data(), long_one.data()};
  Parameters parameters = ParametersFrom(4, argv);
  ASSERT_EQ(2u, parameters.size());
  EXPECT_EQ("-a", parameters[0]);
  EXPECT_EQ(std::string(255, 'a'), parameters[1]);
}

TEST(ResolveJobPathsTest, FalseWhenEitherPathIsEmpty) {
  bulletin::BulletinJob job;
  job.templatePath = "T.TXT";
  EXPECT_FALSE(ResolveJobPaths("C:\\BBS\\", &job));
  // Clears the template, so that this time only the bulletin is set.
  job.templatePath.Clear();
  job.bulletinPath = "B.TXT";
  EXPECT_FALSE(ResolveJobPaths("C:\\BBS\\", &job));
}

TEST(ResolveJobPathsTest, ExpandsALeadingTilde) {
  struct Case {
    const char* main_directory;
    const char* path;
    std::string expected;
  };
  // Only the first "~" is replaced, and one "\" right after it is dropped, because the main
  // directory brings its own. A lone "~" with an empty directory expands to nothing and still
  // succeeds, so paths count as empty by what they hold before the expansion.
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
    bulletin::BulletinJob job;
    job.templatePath = c.path;
    job.bulletinPath = c.path;
    ASSERT_TRUE(ResolveJobPaths(c.main_directory, &job)) << c.path;
    EXPECT_EQ(c.expected, job.templatePath.view()) << c.path;
    EXPECT_EQ(c.expected, job.bulletinPath.view()) << c.path;
  }
}

TEST(ResolveJobPathsTest, ExpandedPathIsCutTo79) {
  // The directory takes 71 characters, which leaves 8 of the 79 for the name: ABCDEFGH.
  const std::string main_directory = std::string(70, 'D') + "\\";
  bulletin::BulletinJob job;
  job.templatePath = "~ABCDEFGHIJKLMNOP.TXT";
  job.bulletinPath = "B";
  ASSERT_TRUE(ResolveJobPaths(main_directory, &job));
  EXPECT_EQ(std::string(70, 'D') + "\\ABCDEFGH", job.templatePath.view());
  EXPECT_EQ("B", job.bulletinPath.view());
}

}  // namespace
}  // namespace app
