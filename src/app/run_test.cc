#include "app/run.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "bulletin/job.h"
#include "console/colours.h"
#include "console/panel.h"
#include "console/screen.h"
#include "modes/bulletin_run.h"
#include "session/failure.h"
#include "session/settings.h"
#include "testing/fake_env.h"
#include "testing/program_run.h"
#include "testing/screen_text.h"
#include "testing/test_bbs.h"
#include "testing/test_support.h"
#include "text/characters.h"
#include "text/title.h"

namespace app {
namespace {

using fixture::ModelRow;

constexpr int kBadOptionRow = 4;  // the top row of the text window

using session::RunState;

// Whole runs of the program inside the test process, each on a state of its
// own that counts its open attempts. Drive C: stands for a directory of the
// test that holds a small BBS in BBS\.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::WriteTestBbs(drive_.File("BBS"), "C:\\BBS\\", 42);
  }

  // A fresh run of args; the state stays for the test to read.
  fixture::ProgramResult Run(const std::vector<std::string>& args) {
    run_ = std::make_unique<RunState>();
    opens_ = 0;
    run_->env = &env_;
    env_.beforeAttempt = [this] { ++opens_; };
    return fixture::RunProgramOn(*run_, args);
  }
  const console::Screen& Screen() const { return run_->console.screen; }

  fixture::TempDir drive_;
  fixture::ScopedVariable drive_variable_{"KSRK_DRIVE_C", drive_.path()};
  // "KS" names the test's BBS unless a test says otherwise.
  fixture::ScopedVariable ks_{"KS", "c:\\bbs"};
  fixture::FakeEnv env_;
  std::unique_ptr<RunState> run_;
  int opens_ = 0;
};

std::string Trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

// The usage screen as the run without parameters leaves it: the rows from
// the top of the window (screen row 4) to the row above the cursor.
std::vector<std::string> UsageRows(const console::Screen& screen) {
  std::vector<std::string> rows;
  for (int row = kBadOptionRow; row < screen.cursorRow; ++row) {
    rows.push_back(ModelRow(screen, row));
  }
  return rows;
}

// An option that the usage screen names: "-X[placeholder]  - what it does",
// after the "OPTIONS:" label on the first of them. Empty placeholder for a
// flag; letter 0 for a row that names no option.
struct NamedOption {
  char letter = 0;
  std::string placeholder;
};

NamedOption OptionNamedBy(std::string row) {
  NamedOption option;
  if (row.rfind("OPTIONS:", 0) == 0) row.erase(0, 8);
  row = Trimmed(row);
  if (row.size() < 2 || row[0] != '-' || row[1] == ' ') return option;
  option.letter = row[1];
  if (row.size() > 2 && row[2] == '[') {
    option.placeholder = row.substr(2, row.find(']') - 1);
  }
  return option;
}

// What a sysop types for each placeholder of the usage screen.
const std::map<std::string, std::string> kExampleValues = {
    {"", ""},       {"[dir]", "C:\\BBS"},   {"[#]", "5"}, {"[file]", "X.LST"},
    {"[sl]", "10"}, {"[date]", "01/01/97"},
};

// True when the command line of the one parameter is accepted, as the run
// reads it with sharing.
bool Accepted(const std::string& parameter) {
  try {
    return ParseCommand({parameter}).mode == session::Mode::kRun;
  } catch (const session::BadOption&) {
    return false;
  }
}

TEST_F(ProgramTest, WithoutParametersShowsTheTitleAndUsageOnly) {
  // An empty element is no parameter.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{""}}) {
    SCOPED_TRACE(args.size());
    fixture::ProgramResult result = Run(args);
    EXPECT_EQ(0, result.exitCode);
    EXPECT_EQ(text::kTitleLine, Trimmed(ModelRow(Screen(), 1)));
    EXPECT_EQ(text::kCreditLine, Trimmed(ModelRow(Screen(), 2)));
    EXPECT_EQ("", ModelRow(Screen(), 3));
    std::vector<std::string> usage = UsageRows(Screen());
    ASSERT_FALSE(usage.empty());
    EXPECT_NE("", usage.front());  // from the top of the window
    // The usage fits the window without scrolling, and nothing follows.
    EXPECT_LE(Screen().cursorRow, Screen().windowBottom);
    for (int row = Screen().cursorRow; row <= console::kRows; ++row) {
      EXPECT_EQ("", ModelRow(Screen(), row)) << "row " << row;
    }
    // The plain-text screen is the model's, and no report follows it.
    EXPECT_EQ(ModelRow(Screen(), kBadOptionRow),
              fixture::ScreenLine(result.output, kBadOptionRow));
    EXPECT_EQ("", fixture::ScreenLine(result.output, console::kRows + 1));
  }
}

// The usage screen reads nothing: no BBS file and not even "KS", which
// names a BBS that could be read here.
TEST_F(ProgramTest, UsageScreenReadsNoFileAndNoMainDirectory) {
  Run({});
  EXPECT_EQ(0, opens_);
  EXPECT_TRUE(run_->settings.mainDirectory.empty());
  for (int row = 1; row <= console::kRows; ++row) {
    EXPECT_EQ(std::string::npos, ModelRow(Screen(), row).find("c:\\bbs"))
        << "row " << row;
    EXPECT_EQ(std::string::npos, ModelRow(Screen(), row).find("STATUS:"))
        << "row " << row;
  }
}

TEST_F(ProgramTest, UsageLinesFitTheEightyColumns) {
  Run({});
  // A line longer than a row would run into its last column and on.
  for (int row = 1; row <= console::kRows; ++row) {
    EXPECT_EQ(' ', Screen().cells[row - 1][console::kColumns - 1].character)
        << ModelRow(Screen(), row);
  }
}

// The options the usage screen names, each typed with an example of its
// placeholder, are those that the command line accepts: none is missing
// from the screen, and none that it names is refused.
TEST_F(ProgramTest, UsageNamesExactlyTheOptionsTheCommandLineAccepts) {
  Run({});
  std::set<char> named;
  for (const std::string& row : UsageRows(Screen())) {
    NamedOption option = OptionNamedBy(row);
    if (option.letter == 0) continue;
    named.insert(option.letter);
    auto example = kExampleValues.find(option.placeholder);
    ASSERT_NE(kExampleValues.end(), example)
        << "no example for " << option.placeholder << " in: " << row;
    std::string parameter = std::string("-") + option.letter + example->second;
    EXPECT_TRUE(Accepted(parameter)) << parameter;
  }
  std::set<char> accepted;
  for (int c = 1; c < 256; ++c) {
    char letter = static_cast<char>(c);
    for (const char* value : {"", "5", "01/01/97"}) {
      if (Accepted(std::string("-") + letter + value)) {
        accepted.insert(text::UpperCaseChar(letter));
      }
    }
  }
  EXPECT_EQ(std::string(named.begin(), named.end()),
            std::string(accepted.begin(), accepted.end()));
}

// Light grey throughout; without file sharing the -R line is dark grey,
// since -R then does nothing.
TEST_F(ProgramTest, UsageIsLightGreyAndTheRetryLineDarkGreyWithoutSharing) {
  for (bool sharing : {true, false}) {
    SCOPED_TRACE(sharing ? "with sharing" : "without sharing");
    env_.sharing = sharing;
    Run({});
    std::vector<std::string> usage = UsageRows(Screen());
    int retry_lines = 0;
    for (int i = 0; i < static_cast<int>(usage.size()); ++i) {
      bool retry_line = OptionNamedBy(usage[i]).letter == 'R';
      retry_lines += retry_line ? 1 : 0;
      console::Colour expected =
          retry_line && !sharing ? console::kDarkGrey : console::kLightGrey;
      for (const console::Cell& cell : Screen().cells[kBadOptionRow - 1 + i]) {
        if (cell.character == ' ') continue;
        EXPECT_EQ(expected, cell.colour) << usage[i];
      }
    }
    EXPECT_EQ(1, retry_lines);
  }
}

TEST_F(ProgramTest, BadParameterShowsItsMessageBeforeAnyFileIsTouched) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case kCases[] = {
      {{"-x"}, "! \"-X\" - bad option/parameter specified."},
      {{"t.tpl", "t.bul", "third"},
       "! \"THIRD\" - bad option/parameter specified."},
      {{"t.tpl", "-@l.lst"}, "! \"T.TPL\" - bad option/parameter specified."},
      // The placeholder (code 0) shows as a blank.
      {{"-@a.lst", "-@b.lst"}, "! \" \" - bad option/parameter specified."},
      {{"-@"}, "! \"-@\" - bad option/parameter specified."},
  };
  for (const Case& c : kCases) {
    fixture::ProgramResult result = Run(c.args);
    EXPECT_EQ(2, result.exitCode) << c.message;
    EXPECT_EQ(0, opens_) << c.message;
    EXPECT_EQ(c.message, fixture::ScreenLine(result.output, kBadOptionRow));
    EXPECT_EQ("", fixture::ScreenLine(result.output, kBadOptionRow + 1))
        << c.message;
  }
}

TEST_F(ProgramTest, SinglePairMakesTheBulletinWithTheCommandLineOptions) {
  fixture::WriteFile(drive_.File("BBS/TOP.TPL"), "STATS #C #D #E #K #L #M\r\n");
  fixture::ProgramResult result =
      Run({"-l10", "-D12/31/96", "~top.tpl", "~\\top.bul"});
  EXPECT_EQ(0, result.exitCode);
  EXPECT_EQ("11 Done", fixture::StatusLine(Screen())) << result.output;
  std::string bulletin = fixture::ReadFile(drive_.File("BBS/TOP.BUL"));
  EXPECT_EQ("STATS 2 2 42 10 0 12/31/96",
            fixture::LineStartingWith(bulletin, "STATS"));
  // The boxes of the options given hold the check mark.
  EXPECT_NE(std::string::npos,
            fixture::ScreenLine(result.output, 8).find("[√] Low SL: s10"))
      << result.output;
}

// The status line's characters from column 10 up to its last non-blank,
// and the colour of each.
struct StatusCells {
  std::string text;
  std::vector<int> colours;
};

StatusCells StatusCellsOf(const console::Screen& screen) {
  constexpr int kStatusRow = 16;
  const console::Cell* row = screen.cells[kStatusRow - 1];
  int last = 78;
  while (last >= 10 && row[last - 1].character == ' ') --last;
  StatusCells status;
  for (int column = 10; column <= last; ++column) {
    status.text += static_cast<char>(row[column - 1].character);
    status.colours.push_back(row[column - 1].colour);
  }
  return status;
}

// On a single pair as on a list, the progress and the end of the run are
// shown in light cyan, every character of them.
TEST_F(ProgramTest, ProcessingAndDoneAreShownInLightCyan) {
  fixture::WriteFile(drive_.File("BBS/TOP.TPL"), "STATS #C\r\n");
  // The progress stays on the status line once the pair's bulletin is made,
  // until the run's end replaces it.
  RunState run;
  run.settings.mainDirectory = "C:\\BBS\\";
  run.settings.retryCount = 1;
  run.job.templatePath = "~TOP.TPL";
  run.job.bulletinPath = "~TOP.BUL";
  console::DrawTitle(run.console);
  console::DrawStatusPanel(run.console, run.settings.mainDirectory);
  modes::MakeBulletins(run);
  StatusCells processing = StatusCellsOf(run.console.screen);
  EXPECT_EQ("Processing template/bulletin file", processing.text);
  EXPECT_EQ(std::vector<int>(processing.text.size(), console::kLightCyan),
            processing.colours);

  fixture::ProgramResult result = Run({"~TOP.TPL", "~TOP.BUL"});
  EXPECT_EQ(0, result.exitCode);
  StatusCells done = StatusCellsOf(Screen());
  EXPECT_EQ("Done", done.text);
  EXPECT_EQ(std::vector<int>(4, console::kLightCyan), done.colours);
  EXPECT_EQ("STATS 3",
            fixture::LineStartingWith(
                fixture::ReadFile(drive_.File("BBS/TOP.BUL")), "STATS"));
}

TEST_F(ProgramTest, WithoutAPairReadsTheBbsThenReportsIt) {
  fixture::ProgramResult result = Run({"-a"});
  EXPECT_EQ(2, result.exitCode);
  EXPECT_EQ("12 ! No template and/or bulletin file specified.",
            fixture::StatusLine(Screen()))
      << result.output;
  // CONFIG.KS, SYSTEM.DAT, USERS.DAT and HISTORY.DAT, once each.
  EXPECT_EQ(4, opens_);
  // "KS" is used as it stands, in its own case.
  EXPECT_NE(std::string::npos, result.output.find("c:\\bbs\\"))
      << result.output;
}

// A failure that no part of the run expects still ends in the one place
// that gives the terminal back: the screen is written, a report follows
// it, and the exit code is never that of a success.
TEST_F(ProgramTest, AnUnexpectedExceptionStillEndsTheRunInOrder) {
  struct Case {
    const char* what;
    void (*raise)();
    int exitCode;
    const char* report;
  };
  const Case kCases[] = {
      {"out of memory", [] { throw std::bad_alloc(); }, 12,
       "KSRK: unexpected input/output error 12 (Cannot allocate memory)\n"},
      {"anything else", [] { throw std::runtime_error("surprise"); }, 5,
       "KSRK: unexpected input/output error 5 (Input/output error)\n"},
      {"not even an exception", [] { throw 42; }, 5,
       "KSRK: unexpected input/output error 5 (Input/output error)\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    run_ = std::make_unique<RunState>();
    run_->env = &env_;
    env_.beforeAttempt = c.raise;
    fixture::ProgramResult result =
        fixture::RunProgramOn(*run_, {"~TOP.TPL", "~TOP.BUL"});
    EXPECT_EQ(c.exitCode, result.exitCode);
    // The plain-text screen, with the panel as far as the run drew it,
    // then the report.
    EXPECT_NE(std::string::npos, result.output.find("CURRENT─BULLETIN"))
        << result.output;
    const std::string report = c.report;
    ASSERT_GE(result.output.size(), report.size());
    EXPECT_EQ(report,
              result.output.substr(result.output.size() - report.size()));
  }
}

}  // namespace
}  // namespace app
