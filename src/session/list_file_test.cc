#include "session/list_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bulletin/job.h"
#include "session/option_values.h"
#include "session/settings.h"
#include "testing/fake_env.h"
#include "testing/fixed_clock.h"
#include "text/short_string.h"

namespace session {
namespace {

std::string Flags(const bulletin::BulletinJob& job) {
  std::string flags;
  if (job.nonAbortable) flags += 'A';
  if (job.pauseBeginning) flags += 'B';
  if (job.pauseEnding) flags += 'E';
  if (job.clearScreen) flags += 'C';
  return flags;
}

// One list line read into what an earlier line or the command line left.
// An option M is told to the run through a callback that notes what the
// run could see at that moment.
class ListLineTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }

  void Restart() {
    settings_ = RunSettings{};
    job_ = bulletin::BulletinJob{};
    job_.templatePath = "KEEP.TPL";
    job_.bulletinPath = "KEEP.BUL";
    job_.lowSecurityLevel = 3;
    job_.highSecurityLevel = 200;
    job_.dateToIgnore = "01/01/90";
    job_.nonAbortable = job_.pauseBeginning = true;
    job_.pauseEnding = job_.clearScreen = true;
    changes_.clear();
  }

  // What the run could see when it was told of a new main directory.
  struct Change {
    std::string mainDirectory;
    int lowSecurityLevel;
    std::string flags;
  };

  ListLineResult Apply(const std::string& line) {
    return ApplyListLine(text::Text(line), &settings_, &job_, env_, [this] {
      changes_.push_back(Change{std::string(settings_.mainDirectory.view()),
                                job_.lowSecurityLevel, Flags(job_)});
    });
  }

  RunSettings settings_;
  bulletin::BulletinJob job_;
  std::vector<Change> changes_;
  fixture::FakeEnv env_;
};

TEST_F(ListLineTest, LinesWithoutAPairAreSkippedAndChangeNothing) {
  const char* kLines[] = {
      "",       "     ",       "; comment",    "   ;T.TXT B.TXT L5",
      "single", "  single   ", "T.TXT\tB.TXT",  // a tab is no blank
  };
  for (const char* line : kLines) {
    ListLineResult result = Apply(line);
    EXPECT_FALSE(result.hasPair) << '"' << line << '"';
    EXPECT_FALSE(result.rerunUserPass || result.rerunHistoryPass) << line;
    EXPECT_EQ("KEEP.TPL", job_.templatePath.view()) << line;
    EXPECT_EQ(3, job_.lowSecurityLevel) << line;
    EXPECT_EQ("ABEC", Flags(job_)) << line;
    EXPECT_TRUE(changes_.empty()) << line;
  }
}

TEST_F(ListLineTest, PairWithoutOptionsKeepsEverySetting) {
  ListLineResult result = Apply("   t.txt    ~b.txt   ");
  ASSERT_TRUE(result.hasPair);
  EXPECT_EQ("T.TXT", job_.templatePath.view());
  EXPECT_EQ("~B.TXT", job_.bulletinPath.view());
  EXPECT_EQ("ABEC", Flags(job_));
  EXPECT_EQ(3, job_.lowSecurityLevel);
  EXPECT_EQ("01/01/90", job_.dateToIgnore.view());
  EXPECT_FALSE(result.rerunUserPass || result.rerunHistoryPass);
}

TEST_F(ListLineTest, TabIsAnOrdinaryCharacterOfAField) {
  ASSERT_TRUE(Apply("t.txt\tb.txt l5").hasPair);
  EXPECT_EQ("T.TXT\tB.TXT", job_.templatePath.view());
  EXPECT_EQ("L5", job_.bulletinPath.view());
  EXPECT_EQ("ABEC", Flags(job_));  // no options field
}

TEST_F(ListLineTest, LongFieldsAreCutTo79) {
  std::string long_name(100, 't');
  ASSERT_TRUE(Apply(long_name + " " + long_name).hasPair);
  EXPECT_EQ(std::string(79, 'T'), job_.templatePath.view());
  EXPECT_EQ(std::string(79, 'T'), job_.bulletinPath.view());
}

// Each options field starts with the four flags cleared; values persist
// unless the field changes them.
TEST_F(ListLineTest, OptionsTable) {
  struct Case {
    const char* options;
    std::string flags;
    int low, high;
    const char* date;
    bool user, history;
  };
  const Case kCases[] = {
      {"L5", "", 5, 200, "01/01/90", true, false},
      {"l300", "", 44, 200, "01/01/90", true, false},
      {"L3", "", 3, 200, "01/01/90", true, false},  // unchanged still counts
      {"h7x", "", 3, 7, "01/01/90", true, false},
      {"L5H9", "", 5, 9, "01/01/90", true, false},
      {"a b e c", "ABEC", 3, 200, "01/01/90", false, false},
      {"-A -B", "AB", 3, 200, "01/01/90", false, false},
      {"xyz ?", "", 3, 200, "01/01/90", false, false},
      {"D12/31/96", "", 3, 200, "12/31/96", false, true},
      {"d12-31-96E", "E", 3, 200, "12-31-96", false, true},
      // Fewer than 8 characters after the D: D ignored, the rest scanned,
      // wherever in the field the D stands.
      {"DABC", "ABC", 3, 200, "01/01/90", false, false},
      {"A B DX C", "ABC", 3, 200, "01/01/90", false, false},
      {"A B DX23456C", "ABC", 3, 200, "01/01/90", false, false},
      {"A B D12/31/96", "AB", 3, 200, "12/31/96", false, true},
      // Values are consumed: the digits of L and the date of D are no flags.
      {"L10 D12/31/96 B", "B", 10, 200, "12/31/96", true, true},
      // Unusable values change the setting and still mark the pass.
      {"L", "", 0, 200, "01/01/90", true, false},
      {"HB", "B", 3, 0, "01/01/90", true, false},
      {"L2147483648", "", 0, 200, "01/01/90", true, false},
      {"L2147483647", "", 255, 200, "01/01/90", true, false},
      {"DAB-01/02/3C", "C", 3, 200, "", false, true},
      // MM/DD/YYYY takes all ten characters.
      {"D12/01/2025B", "B", 3, 200, "12/01/25", false, true},
      {"D12-31-1996 E", "E", 3, 200, "12-31-96", false, true},
      // A month or day out of range is no date, like a wrong shape.
      {"D13/01/96B", "B", 3, 200, "", false, true},
      {"D12/32/96", "", 3, 200, "", false, true},
      {"D00/15/2025 A", "A", 3, 200, "", false, true},
  };
  for (const Case& c : kCases) {
    Restart();
    std::string line = std::string("t.txt b.txt ") + c.options;
    ListLineResult result = Apply(line);
    ASSERT_TRUE(result.hasPair) << line;
    EXPECT_EQ(c.flags, Flags(job_)) << line;
    EXPECT_EQ(c.low, job_.lowSecurityLevel) << line;
    EXPECT_EQ(c.high, job_.highSecurityLevel) << line;
    EXPECT_EQ(c.date, job_.dateToIgnore.view()) << line;
    EXPECT_EQ(c.user, result.rerunUserPass) << line;
    EXPECT_EQ(c.history, result.rerunHistoryPass) << line;
  }
}

// W and digits: the window of that many days ending today, and the history
// pass runs again; the digits are consumed. Without digits (or beyond
// 9999) the W changes nothing. D and W override each other in turn.
TEST_F(ListLineTest, WindowOptionCountsBackFromToday) {
  env_.now = fixture::TimeAt(2026, 12, 23);
  struct Case {
    const char* options;
    const char* date;
    bool history;
    std::string flags;
  };
  const Case kCases[] = {
      {"W30", "11/23/26", true, ""},
      {"w0", "12/23/26", true, ""},
      {"W0030 B", "11/23/26", true, "B"},
      {"W9999", "08/08/99", true, ""},
      {"W", "01/01/90", false, ""},
      {"W E", "01/01/90", false, "E"},
      {"WA", "01/01/90", false, "A"},
      {"W10000 C", "01/01/90", false, "C"},
      {"W30A", "11/23/26", true, "A"},
      {"W30 D12/31/96", "12/31/96", true, ""},
      {"D12/31/96 W1", "12/22/26", true, ""},
      {"-W7 -E", "12/16/26", true, "E"},
  };
  for (const Case& c : kCases) {
    Restart();
    const std::string line = std::string("t.txt b.txt ") + c.options;
    ListLineResult result = Apply(line);
    ASSERT_TRUE(result.hasPair) << line;
    EXPECT_EQ(c.date, job_.dateToIgnore.view()) << line;
    EXPECT_EQ(c.history, result.rerunHistoryPass) << line;
    EXPECT_FALSE(result.rerunUserPass) << line;
    EXPECT_EQ(c.flags, Flags(job_)) << line;
  }
}

// The run hears of the new directory as soon as the M is read: the options
// before it are applied, those after it not yet.
TEST_F(ListLineTest, MainDirectoryOptionTellsTheRunAtOnce) {
  ListLineResult result = Apply("t.txt b.txt L5 mc:\\bbs a");
  ASSERT_EQ(1u, changes_.size());
  EXPECT_EQ("C:\\BBS\\", changes_[0].mainDirectory);
  EXPECT_EQ(5, changes_[0].lowSecurityLevel);
  EXPECT_EQ("", changes_[0].flags);
  ASSERT_TRUE(result.hasPair);
  EXPECT_EQ("C:\\BBS\\", settings_.mainDirectory.view());
  EXPECT_TRUE(result.rerunUserPass);
  EXPECT_TRUE(result.rerunHistoryPass);
  EXPECT_EQ("A", Flags(job_));  // the letters of the value are no flags
}

// 79 characters leave no room for the "\"; the value is kept all the same.
TEST_F(ListLineTest, MainDirectoryOfMaximumLengthKeepsNoBackslash) {
  std::string name(76, 'd');  // C:\ and 76 characters: 79 in all
  Apply("t b MC:\\" + name + "EXTRA");
  const std::string kExpected = "C:\\" + std::string(76, 'D');
  ASSERT_EQ(1u, changes_.size());
  EXPECT_EQ(kExpected, changes_[0].mainDirectory);
  EXPECT_EQ(kExpected, settings_.mainDirectory.view());
}

// An empty M makes the current directory the main directory and, like any
// M, tells the run and marks both passes.
TEST_F(ListLineTest, EmptyMainDirectoryOptionUsesTheCurrentDirectory) {
  settings_.mainDirectory = "C:\\BBS\\";
  ListLineResult result = Apply("~t ~b m l5");
  ASSERT_EQ(1u, changes_.size());
  EXPECT_EQ("", changes_[0].mainDirectory);
  EXPECT_TRUE(settings_.mainDirectory.empty());
  EXPECT_TRUE(result.rerunUserPass);
  EXPECT_TRUE(result.rerunHistoryPass);
  EXPECT_EQ(5, job_.lowSecurityLevel);
  ASSERT_TRUE(ResolveJobPaths(settings_.mainDirectory.view(), &job_));
  EXPECT_EQ("T", job_.templatePath.view());
}

// What the run throws when it reads the new directory ends the line there.
TEST_F(ListLineTest, FailureAtTheNewDirectoryEndsTheLine) {
  struct Unreadable {};
  EXPECT_THROW(ApplyListLine(text::Text("t b MC:\\NOWHERE a L9"), &settings_,
                             &job_, env_, [] { throw Unreadable{}; }),
               Unreadable);
  EXPECT_EQ("", Flags(job_));
  EXPECT_EQ(3, job_.lowSecurityLevel);
}

}  // namespace
}  // namespace session
