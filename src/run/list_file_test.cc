#include "run/list_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "console/panel.h"
#include "console/run_end.h"
#include "run/command_line.h"
#include "run/settings.h"
#include "run/test_bbs.h"
#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace run {
namespace {

// A BBS whose configuration names its own directory as the data directory,
// with a system counter that tells the BBS apart. Drive C: stands for the
// test's directory.
void WriteBbs(const fixture::TempDir& drive, const std::string& name,
              int32_t system_counter) {
  std::filesystem::create_directories(drive.File(name));
  std::string dir = drive.File(name) + "/";
  fixture::WriteFile(dir + "CONFIG.KS",
                     fixture::ConfigRecordBytes("C:\\" + name + "\\"));
  fixture::WriteFile(dir + "SYSTEM.DAT",
                     fixture::SystemRecordBytes(system_counter));
  fixture::WriteFile(dir + "USERS.DAT", fixture::UsersFileBytes({}));
  fixture::WriteFile(dir + "HISTORY.DAT", fixture::HistoryFileBytes({}));
}

constexpr int kMainDirectoryRow = 14;  // screen rows of the panel's fields
constexpr int kBulletinRow = 7;
constexpr int kListFileRow = 15;
constexpr int kStatusRow = 16;

class ListLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::ResetProgramState();
    setenv("KSRK_DRIVE_C", drive_.path().c_str(), 1);
    // What an earlier line or the command line left.
    g_job.templatePath = "KEEP.TPL";
    g_job.bulletinPath = "KEEP.BUL";
    g_job.lowSecurityLevel = 3;
    g_job.highSecurityLevel = 200;
    g_job.dateToIgnore = "01/01/90";
    SetFlags(true);
  }
  void TearDown() override { unsetenv("KSRK_DRIVE_C"); }

  static void SetFlags(bool on) {
    g_job.nonAbortable = g_job.pauseBeginning = on;
    g_job.pauseEnding = g_job.clearScreen = on;
  }
  static std::string Flags() {
    std::string flags;
    if (g_job.nonAbortable) flags += 'A';
    if (g_job.pauseBeginning) flags += 'B';
    if (g_job.pauseEnding) flags += 'E';
    if (g_job.clearScreen) flags += 'C';
    return flags;
  }

  fixture::TempDir drive_;
};

TEST_F(ListLineTest, LinesWithoutAPairAreSkippedAndChangeNothing) {
  const char* kLines[] = {
      "",       "     ",       "; comment",    "   ;T.TXT B.TXT L5",
      "single", "  single   ", "T.TXT\tB.TXT",  // a tab is no blank
  };
  for (const char* line : kLines) {
    ListLineResult result = ApplyListLine(text::Text(line));
    EXPECT_FALSE(result.hasPair) << '"' << line << '"';
    EXPECT_FALSE(result.rerunUserPass || result.rerunHistoryPass) << line;
    EXPECT_EQ("KEEP.TPL", g_job.templatePath.view()) << line;
    EXPECT_EQ(3, g_job.lowSecurityLevel) << line;
    EXPECT_EQ("ABEC", Flags()) << line;
  }
}

TEST_F(ListLineTest, PairWithoutOptionsKeepsEverySetting) {
  ListLineResult result = ApplyListLine(text::Text("   t.txt    ~b.txt   "));
  ASSERT_TRUE(result.hasPair);
  EXPECT_EQ("T.TXT", g_job.templatePath.view());
  EXPECT_EQ("~B.TXT", g_job.bulletinPath.view());
  EXPECT_EQ("ABEC", Flags());
  EXPECT_EQ(3, g_job.lowSecurityLevel);
  EXPECT_EQ("01/01/90", g_job.dateToIgnore.view());
  EXPECT_FALSE(result.rerunUserPass || result.rerunHistoryPass);
}

TEST_F(ListLineTest, TabIsAnOrdinaryCharacterOfAField) {
  ASSERT_TRUE(ApplyListLine(text::Text("t.txt\tb.txt l5")).hasPair);
  EXPECT_EQ("T.TXT\tB.TXT", g_job.templatePath.view());
  EXPECT_EQ("L5", g_job.bulletinPath.view());
  EXPECT_EQ("ABEC", Flags());  // no options field
}

TEST_F(ListLineTest, LongFieldsAreCutTo79) {
  std::string long_name(100, 't');
  ASSERT_TRUE(ApplyListLine(text::Text(long_name + " " + long_name)).hasPair);
  EXPECT_EQ(std::string(79, 'T'), g_job.templatePath.view());
  EXPECT_EQ(std::string(79, 'T'), g_job.bulletinPath.view());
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
  };
  for (const Case& c : kCases) {
    SetUp();
    std::string line = std::string("t.txt b.txt ") + c.options;
    ListLineResult result = ApplyListLine(text::Text(line));
    ASSERT_TRUE(result.hasPair) << line;
    EXPECT_EQ(c.flags, Flags()) << line;
    EXPECT_EQ(c.low, g_job.lowSecurityLevel) << line;
    EXPECT_EQ(c.high, g_job.highSecurityLevel) << line;
    EXPECT_EQ(c.date, g_job.dateToIgnore.view()) << line;
    EXPECT_EQ(c.user, result.rerunUserPass) << line;
    EXPECT_EQ(c.history, result.rerunHistoryPass) << line;
  }
}

TEST_F(ListLineTest, MainDirectoryOptionRereadsTheRecordsAtOnce) {
  WriteBbs(drive_, "BBS", 42);
  console::DrawTitle();
  console::DrawStatusPanel("");
  ListLineResult result = ApplyListLine(text::Text("t.txt b.txt mc:\\bbs a"));
  EXPECT_EQ("C:\\BBS\\", run_test::ModelRow(kMainDirectoryRow).substr(20, 7));
  ASSERT_TRUE(result.hasPair);
  EXPECT_EQ("C:\\BBS\\", g_settings.mainDirectory.view());
  EXPECT_EQ(42, bbsdata::g_system.systemCounter);
  EXPECT_TRUE(result.rerunUserPass);
  EXPECT_TRUE(result.rerunHistoryPass);
  EXPECT_EQ("A", Flags());  // the letters of the value are no flags
}

// 79 characters leave no room for the "\", so the configuration's path is
// the directory itself and cannot be opened; the value is kept all the same.
TEST_F(ListLineTest, MainDirectoryOfMaximumLengthKeepsNoBackslash) {
  std::string name(76, 'd');  // C:\ and 76 characters: 79 in all
  EXPECT_THROW(ApplyListLine(text::Text("t b MC:\\" + name + "EXTRA")),
               console::RunEnded);
  EXPECT_EQ("C:\\" + std::string(76, 'D'), g_settings.mainDirectory.view());
}

// An empty M makes the current directory the main directory and, like any
// M, reads its records and marks both passes.
TEST_F(ListLineTest, EmptyMainDirectoryOptionUsesTheCurrentDirectory) {
  WriteBbs(drive_, "HERE", 7);
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(drive_.File("HERE"));
  g_settings.mainDirectory = "C:\\BBS\\";
  console::DrawTitle();
  console::DrawStatusPanel(g_settings.mainDirectory);
  ListLineResult result = ApplyListLine(text::Text("~t ~b m l5"));
  EXPECT_EQ("<Current Directory>",
            run_test::ModelRow(kMainDirectoryRow).substr(20, 19));
  EXPECT_EQ(std::string::npos,
            run_test::ModelRow(kMainDirectoryRow).find("BBS"));
  std::filesystem::current_path(previous);
  EXPECT_TRUE(g_settings.mainDirectory.empty());
  EXPECT_EQ(7, bbsdata::g_system.systemCounter);
  EXPECT_TRUE(result.rerunUserPass);
  EXPECT_TRUE(result.rerunHistoryPass);
  EXPECT_EQ(5, g_job.lowSecurityLevel);
  ASSERT_TRUE(ResolveJobPaths());
  EXPECT_EQ("T", g_job.templatePath.view());
}

TEST_F(ListLineTest, OptionsApplyBeforeTheTildeIsExpanded) {
  WriteBbs(drive_, "OTHER", 1);
  g_settings.mainDirectory = "C:\\BBS\\";
  ASSERT_TRUE(ApplyListLine(text::Text("~T.TXT ~B.TXT MC:\\OTHER")).hasPair);
  ASSERT_TRUE(ResolveJobPaths());
  EXPECT_EQ("C:\\OTHER\\T.TXT", g_job.templatePath.view());
  EXPECT_EQ("C:\\OTHER\\B.TXT", g_job.bulletinPath.view());
}

TEST_F(ListLineTest, UnreadableMainDirectoryEndsTheRun) {
  EXPECT_THROW(ApplyListLine(text::Text("t b MC:\\NOWHERE")),
               console::RunEnded);
}

// In-process runs of whole list files. The passes rebuild their section of
// the statistics from scratch, so a marker value left in a section shows
// that its pass did not run.
class RunListFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::ResetProgramState();
    setenv("KSRK_DRIVE_C", drive_.path().c_str(), 1);
    run_test::WriteTestBbs(drive_.File("BBS"), "C:\\BBS\\", 42);
    fixture::WriteFile(drive_.File("BBS/T.TPL"), "STATS #C #D #K\r\n");
    g_settings.mainDirectory = "C:\\BBS\\";
    g_settings.listFileName = "C:\\LIST.LST";
    g_settings.retryCount = 1;
    bbsdata::g_config.dataDirectory = "C:\\BBS\\";
  }
  void TearDown() override { unsetenv("KSRK_DRIVE_C"); }

  void WriteList(const std::string& lines) {
    fixture::WriteFile(drive_.File("LIST.LST"), lines);
  }
  std::string Bulletin(const std::string& name) {
    return fixture::ReadFile(drive_.File("BBS/" + name));
  }

  fixture::TempDir drive_;
};

constexpr uint32_t kUntouchedUsers = 999;
constexpr int32_t kUntouchedDays = 999;

TEST_F(RunListFileTest, RunsExactlyThePassesTheLineMarks) {
  struct Case {
    const char* options;
    bool user, history;
  };
  const Case kCases[] = {
      {"", false, false},
      {" a b", false, false},
      {" L5", true, false},
      {" L", true, false},
      {" h9", true, false},
      {" D12/31/96", false, true},
      {" DAB-01/02/3", false, true},
      {" DABC", false, false},
      {" MC:\\BBS", true, true},
  };
  for (const Case& c : kCases) {
    bbsdata::g_stats.user.countedUsers = kUntouchedUsers;
    bbsdata::g_stats.history.dayCount = kUntouchedDays;
    WriteList(std::string("~T.TPL ~T.BUL") + c.options + "\r\n");
    RunListFile();
    EXPECT_EQ(c.user, bbsdata::g_stats.user.countedUsers != kUntouchedUsers)
        << c.options;
    EXPECT_EQ(c.history, bbsdata::g_stats.history.dayCount != kUntouchedDays)
        << c.options;
  }
}

TEST_F(RunListFileTest, ListOfNothingUsableMakesNoBulletin) {
  WriteList(
      "; only comments\r\n\r\n      \r\n  ;x y\r\nsingle\r\n"
      "~T.TPL\t~T.BUL\r\n");
  RunListFile();
  EXPECT_FALSE(fixture::FileExists(drive_.File("BBS/T.BUL")));
}

TEST_F(RunListFileTest, FailingLineLeavesEarlierBulletinsWritten) {
  WriteList(
      "~T.TPL ~ONE.BUL\r\n~MISSING.TPL ~TWO.BUL\r\n~T.TPL ~THREE.BUL\r\n");
  EXPECT_THROW(RunListFile(), console::RunEnded);
  // No pass ran in this run: the first line marks none.
  EXPECT_EQ("STATS 0 0 0",
            run_test::LineStartingWith(Bulletin("ONE.BUL"), "STATS"));
  EXPECT_FALSE(fixture::FileExists(drive_.File("BBS/TWO.BUL")));
  EXPECT_FALSE(fixture::FileExists(drive_.File("BBS/THREE.BUL")));
}

TEST_F(RunListFileTest, MissingListFileEndsTheRun) {
  console::DrawTitle();
  console::DrawStatusPanel(g_settings.mainDirectory);
  EXPECT_THROW(RunListFile(), console::RunEnded);
  EXPECT_NE(std::string::npos,
            run_test::ModelRow(kStatusRow)
                .find("Error opening list file \"C:\\LIST.LST\"."))
      << run_test::ModelRow(kStatusRow);
}

// The whole program on a list file: every line kind, every option, the
// values carried from line to line and the flags cleared per options field.
class ListFileProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run_test::WriteTestBbs(drive_.File("BBS"), "C:\\BBS\\", 42);
    run_test::WriteTestBbs(drive_.File("OTHER"), "C:\\OTHER\\", 77);
    for (const char* dir : {"BBS", "OTHER"}) {
      fixture::WriteFile(drive_.File(std::string(dir) + "/T.TPL"),
                         "STATS #C #D #E #K #L #M\r\n");
    }
    env_ = {"KSRK_DRIVE_C=" + drive_.path(), "KS=C:\\BBS"};
  }
  std::string Bulletin(const std::string& path) {
    return fixture::ReadFile(drive_.File(path));
  }
  // What comes before the header: one line for each flag set.
  std::string LeadIn(const std::string& path) {
    std::string bulletin = Bulletin(path);
    return bulletin.substr(0, bulletin.find("`08"));
  }
  fixture::TempDir drive_;
  std::vector<std::string> env_;
};

TEST_F(ListFileProgramTest, EachLineMakesItsBulletinWithItsSettings) {
  fixture::WriteFile(drive_.File("BBS/ALL.LST"),
                     "; bulletins of the week\r\n"
                     "\r\n"
                     "        \r\n"
                     "lonely.tpl\r\n"
                     "~t.tpl\t~tab.bul\r\n"
                     "~t.tpl ~b1.bul L10 a b\r\n"
                     "  ~t.tpl    ~b2.bul   \r\n"
                     "~t.tpl ~b3.bul D12/31/96 L300 -E\r\n"
                     "~t.tpl ~b4.bul DABC\r\n"
                     "~t.tpl ~b5.bul mc:\\other\r\n"
                     "~t.tpl ~b6.bul H100 L\r\n"
                     "~t.tpl ~b7.bul D12/31/9X\r\n");
  fixture::RunResult run = fixture::RunKsrk({"-@c:\\bbs\\all.lst", "-C", "-L5"},
                                            drive_.path(), env_);
  EXPECT_EQ(0, run.exitCode);
  EXPECT_NE(std::string::npos,
            run_test::ScreenLine(run.output, kStatusRow).find("Done"))
      << run.output;
  // The panel shows the last pair, its directory and the list file.
  EXPECT_NE(
      std::string::npos,
      run_test::ScreenLine(run.output, kBulletinRow).find("C:\\OTHER\\B7.BUL"));
  EXPECT_NE(
      std::string::npos,
      run_test::ScreenLine(run.output, kMainDirectoryRow).find("C:\\OTHER\\"));
  EXPECT_NE(
      std::string::npos,
      run_test::ScreenLine(run.output, kListFileRow).find("C:\\BBS\\ALL.LST"));
  EXPECT_FALSE(fixture::FileExists(drive_.File("BBS/TAB.BUL")));
  struct Expected {
    const char* path;
    const char* stats;
    const char* lead_in;
  };
  const Expected kBulletins[] = {
      {"BBS/B1.BUL", "STATS 2 3 42 10 0 ", "~DA\r\n~SP\r\n"},
      {"BBS/B2.BUL", "STATS 2 3 42 10 0 ", "~DA\r\n~SP\r\n"},  // flags kept
      {"BBS/B3.BUL", "STATS 2 2 42 44 0 12/31/96", ""},
      {"BBS/B4.BUL", "STATS 2 2 42 44 0 12/31/96", "~DA\r\n~SP\r\n~SC\r\n"},
      {"OTHER/B5.BUL", "STATS 2 2 77 44 0 12/31/96", ""},
      {"OTHER/B6.BUL", "STATS 2 2 77 0 100 12/31/96", ""},
      {"OTHER/B7.BUL", "STATS 2 3 77 0 100 ", ""},
  };
  for (const Expected& e : kBulletins) {
    EXPECT_EQ(e.stats, run_test::LineStartingWith(Bulletin(e.path), "STATS"))
        << e.path;
    EXPECT_EQ(e.lead_in, LeadIn(e.path)) << e.path;
  }
  // -E on the third line: the closing pause line.
  std::string b3 = Bulletin("BBS/B3.BUL");
  EXPECT_EQ("~SP\r\n", b3.substr(b3.size() - 5));
}

}  // namespace
}  // namespace run
