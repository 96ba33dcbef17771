#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/run.h"
#include "bulletin/job.h"
#include "console/panel.h"
#include "io/file_error.h"
#include "modes/bulletin_run.h"
#include "session/board.h"
#include "testing/bbs_test_fixture.h"
#include "testing/fake_env.h"
#include "testing/program_run.h"
#include "testing/record_writer.h"
#include "testing/screen_text.h"
#include "testing/test_bbs.h"
#include "testing/test_support.h"
#include "testing/working_directory.h"
#include "text/short_string.h"

namespace app {
namespace {

using modes::RunListFile;
using session::RunState;

using fixture::ModelRow;

constexpr int kMainDirectoryRow = 14;  // screen rows of the panel's fields
constexpr int kMainDirectoryColumn = 21, kMainDirectoryWidth = 58;
constexpr int kBulletinRow = 7;
constexpr int kListFileRow = 15;

// Runs of whole list files on a run state, drive C: standing for the test's
// directory with a BBS in BBS\. The passes rebuild their section of the
// statistics from scratch, so a marker value left in a section shows that
// its pass did not run.
class RunListFileTest : public fixture::BbsTest {
 protected:
  void SetUp() override {
    BbsTest::SetUp();
    fixture::WriteTestBbs(Path("BBS"), "C:\\BBS\\", 42);
    Write("BBS/T.TPL", "STATS #C #D #K\r\n");
    run_ = std::make_unique<RunState>();
    run_->settings.mainDirectory = "C:\\BBS\\";
    run_->settings.listFileName = "C:\\LIST.LST";
    run_->settings.retryCount = 1;
    run_->config.dataDirectory = "C:\\BBS\\";
    console::DrawTitle(run_->console);
    console::DrawStatusPanel(run_->console, run_->settings.mainDirectory);
  }

  void WriteList(const std::string& lines) const { Write("LIST.LST", lines); }
  std::string Bulletin(const std::string& name) const {
    return fixture::ReadFile(Path(name));
  }
  // The panel's main directory field, without trailing blanks.
  std::string MainDirectoryField() const {
    std::string field = fixture::RowText(
        run_->console.screen, kMainDirectoryRow, kMainDirectoryColumn,
        kMainDirectoryColumn + kMainDirectoryWidth - 1);
    return field.erase(field.find_last_not_of(' ') + 1);
  }

  fixture::ScopedVariable drive_{"KSRK_DRIVE_C", dir_.path()};
  std::unique_ptr<RunState> run_;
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
    run_->stats.user.countedUsers = kUntouchedUsers;
    run_->stats.history.dayCount = kUntouchedDays;
    WriteList(std::string("~T.TPL ~T.BUL") + c.options + "\r\n");
    RunListFile(*run_);
    EXPECT_EQ(c.user, run_->stats.user.countedUsers != kUntouchedUsers)
        << c.options;
    EXPECT_EQ(c.history, run_->stats.history.dayCount != kUntouchedDays)
        << c.options;
  }
}

TEST_F(RunListFileTest, ListOfNothingUsableMakesNoBulletin) {
  WriteList(
      "; only comments\r\n\r\n      \r\n  ;x y\r\nsingle\r\n"
      "~T.TPL\t~T.BUL\r\n");
  RunListFile(*run_);
  EXPECT_FALSE(fixture::FileExists(Path("BBS/T.BUL")));
}

TEST_F(RunListFileTest, FailingLineLeavesEarlierBulletinsWritten) {
  WriteList(
      "~T.TPL ~ONE.BUL\r\n~MISSING.TPL ~TWO.BUL\r\n~T.TPL ~THREE.BUL\r\n");
  std::optional<io::FileError> error =
      FileErrorOf([this] { RunListFile(*run_); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(io::FileKind::kTemplate, error->kind);
  EXPECT_EQ(io::FileOperation::kOpening, error->operation);
  EXPECT_EQ("C:\\BBS\\MISSING.TPL", error->path);
  // No pass ran in this run: the first line marks none.
  EXPECT_EQ("STATS 0 0 0",
            fixture::LineStartingWith(Bulletin("BBS/ONE.BUL"), "STATS"));
  EXPECT_FALSE(fixture::FileExists(Path("BBS/TWO.BUL")));
  EXPECT_FALSE(fixture::FileExists(Path("BBS/THREE.BUL")));
}

TEST_F(RunListFileTest, MissingListFileEndsTheRun) {
  std::optional<io::FileError> error =
      FileErrorOf([this] { RunListFile(*run_); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(io::FileKind::kListFile, error->kind);
  EXPECT_EQ(io::FileOperation::kOpening, error->operation);
  EXPECT_EQ("C:\\LIST.LST", error->path);
}

// An option M shows the new directory on the panel and reads its records
// before anything else of the line: the line's tilde expands with it, and
// its bulletin has the statistics of the new directory.
TEST_F(RunListFileTest, MainDirectoryOptionShowsAndReadsTheNewDirectory) {
  fixture::WriteTestBbs(Path("OTHER"), "C:\\OTHER\\", 77);
  Write("OTHER/T.TPL", "SYSTEM #E\r\n");
  WriteList("~T.TPL ~T.BUL MC:\\OTHER\r\n");
  std::vector<std::string> field_at_open;
  fixture::FakeEnv env;
  run_->env = &env;
  env.beforeAttempt = [this, &field_at_open] {
    field_at_open.push_back(MainDirectoryField());
  };
  RunListFile(*run_);
  // The list file is opened under the old directory, every later file
  // under the new one.
  ASSERT_LT(1u, field_at_open.size());
  EXPECT_EQ("C:\\BBS\\", field_at_open.front());
  for (size_t i = 1; i < field_at_open.size(); ++i) {
    EXPECT_EQ("C:\\OTHER\\", field_at_open[i]) << "open " << i;
  }
  EXPECT_EQ("C:\\OTHER\\", run_->config.dataDirectory.view());
  EXPECT_EQ(77, run_->system.systemCounter);
  EXPECT_EQ("SYSTEM 77",
            fixture::LineStartingWith(Bulletin("OTHER/T.BUL"), "SYSTEM"));
  EXPECT_FALSE(fixture::FileExists(Path("BBS/T.BUL")));
}

// A directory whose CONFIG.KS cannot be opened ends the run at that line,
// including one of 79 characters, which keeps no "\" and so names no file
// in it.
TEST_F(RunListFileTest, UnreadableMainDirectoryEndsTheRun) {
  for (const std::string& option :
       {std::string("MC:\\NOWHERE"), "MC:\\" + std::string(76, 'd') + "X"}) {
    WriteList("~T.TPL ~T.BUL " + option + "\r\n");
    std::optional<io::FileError> error =
        FileErrorOf([this] { RunListFile(*run_); });
    ASSERT_TRUE(error.has_value()) << option;
    EXPECT_EQ(io::FileKind::kConfiguration, error->kind) << option;
    EXPECT_EQ(io::FileOperation::kOpening, error->operation) << option;
    EXPECT_FALSE(fixture::FileExists(Path("BBS/T.BUL"))) << option;
  }
}

TEST_F(RunListFileTest, EmptyMainDirectoryOptionReadsTheCurrentDirectory) {
  fixture::WriteTestBbs(Path("HERE"), "C:\\HERE\\", 7);
  Write("HERE/T", "SYSTEM #E\r\n");
  WriteList("~t ~b m l5\r\n");
  fixture::WorkingDirectory in_here(Path("HERE"));
  RunListFile(*run_);
  EXPECT_EQ("<Current Directory>", MainDirectoryField());
  EXPECT_TRUE(run_->settings.mainDirectory.empty());
  EXPECT_EQ(7, run_->system.systemCounter);
  EXPECT_EQ(5, run_->job.lowSecurityLevel);
  EXPECT_EQ("SYSTEM 7",
            fixture::LineStartingWith(Bulletin("HERE/B"), "SYSTEM"));
}

// The whole program on a list file: every line kind, every option, the
// values carried from line to line and the flags cleared per options field.
class ListFileProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::WriteTestBbs(drive_.File("BBS"), "C:\\BBS\\", 42);
    fixture::WriteTestBbs(drive_.File("OTHER"), "C:\\OTHER\\", 77);
    for (const char* dir : {"BBS", "OTHER"}) {
      fixture::WriteFile(drive_.File(std::string(dir) + "/T.TPL"),
                         "STATS #C #D #E #K #L #M\r\n");
    }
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
  fixture::ScopedVariable drive_variable_{"KSRK_DRIVE_C", drive_.path()};
  fixture::ScopedVariable ks_{"KS", "C:\\BBS"};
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
  auto run = std::make_unique<RunState>();
  fixture::ProgramResult result =
      fixture::RunProgramOn(*run, {"-@c:\\bbs\\all.lst", "-C", "-L5"});
  const console::Screen& screen = run->console.screen;
  EXPECT_EQ(0, result.exitCode);
  EXPECT_EQ("11 Done", fixture::StatusLine(screen)) << result.output;
  // The panel shows the last pair, its directory and the list file.
  EXPECT_NE(std::string::npos,
            ModelRow(screen, kBulletinRow).find("C:\\OTHER\\B7.BUL"));
  EXPECT_NE(std::string::npos,
            ModelRow(screen, kMainDirectoryRow).find("C:\\OTHER\\"));
  EXPECT_NE(std::string::npos,
            ModelRow(screen, kListFileRow).find("C:\\BBS\\ALL.LST"));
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
    EXPECT_EQ(e.stats, fixture::LineStartingWith(Bulletin(e.path), "STATS"))
        << e.path;
    EXPECT_EQ(e.lead_in, LeadIn(e.path)) << e.path;
  }
  // -E on the third line: the closing pause line.
  std::string b3 = Bulletin("BBS/B3.BUL");
  EXPECT_EQ("~SP\r\n", b3.substr(b3.size() - 5));
}

}  // namespace
}  // namespace app
