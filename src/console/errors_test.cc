/*
 * Tests the reports that end a run. They do not return: the end arrives as a RunEnded exception,
 * which EndOf catches and hands back, so a test can check the exit code and then read what was
 * left on g_screen. The screen, the settings and the job are shared by the whole program, so the
 * fixture resets the state before each test and draws the title. Tests that look at the status
 * line draw the panel first.
 */
#include "console/errors.h"

#include <gtest/gtest.h>

#include <string>

#include "console/panel.h"
#include "console/run_end.h"
#include "console/screen.h"
#include "run/settings.h"
#include "testing/test_support.h"

namespace console {
namespace {

class ErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::ResetProgramState();
    // The title leaves the cursor at row 4, column 1, where the bad option tests expect their text
    // to begin.
    DrawTitle();
  }
};

// Row and columns count from 1 and both ends are included, while the cells are indexed from 0.
std::string ScreenText(int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    text += static_cast<char>(g_screen.cells[row - 1][column - 1].character);
  }
  return text;
}

// The status line's 69 cells, trailing blanks removed.
std::string StatusLine() {
  // On a blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
  // empty string.
  std::string line = ScreenText(16, 10, 78);
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// Runs the body and returns the RunEnded it throws. A body that returns normally is recorded as a
// failure, and the exit code -1 then also fails the checks for 0.
template <typename Body>
RunEnded EndOf(Body body) {
  try {
    body();
  } catch (const RunEnded& end) {
    return end;
  }
  ADD_FAILURE() << "the run did not end";
  return RunEnded{-1};
}

TEST_F(ErrorsTest, FileErrorMessagesNameTheOperationAndTheFile) {
  // ReportFileError takes no path: it reads these three names from the run's globals, so they must
  // be set before the call.
  run::g_settings.listFileName = "TOPLIST.TXT";
  run::g_job.templatePath = "C:\\BBS\\TOP.TPL";
  run::g_job.bulletinPath = "C:\\BBS\\TOP.BUL";
  struct Case {
    FileOperation operation;
    FileKind kind;
    const char* message;
  };
  const Case kCases[] = {
      {FileOperation::kOpening, FileKind::kConfiguration,
       "Error opening CONFIG.KS."},
      {FileOperation::kReading, FileKind::kConfiguration,
       "Error reading from CONFIG.KS."},
      {FileOperation::kOpening, FileKind::kSystem, "Error opening SYSTEM.DAT."},
      {FileOperation::kReading, FileKind::kSystem,
       "Error reading from SYSTEM.DAT."},
      {FileOperation::kOpening, FileKind::kUsers, "Error opening USERS.DAT."},
      {FileOperation::kReading, FileKind::kHistory,
       "Error reading from HISTORY.DAT."},
      {FileOperation::kOpening, FileKind::kListFile,
       "Error opening list file \"TOPLIST.TXT\"."},
      {FileOperation::kReading, FileKind::kTemplate,
       "Error reading from template \"C:\\BBS\\TOP.TPL\"."},
      {FileOperation::kOpening, FileKind::kBulletin,
       "Error opening bulletin \"C:\\BBS\\TOP.BUL\"."},
      {FileOperation::kWriting, FileKind::kBulletin,
       "Error writing to bulletin \"C:\\BBS\\TOP.BUL\"."},
  };
  for (const Case& c : kCases) {
    DrawStatusPanel("");
    RunEnded end = EndOf([&] { ReportFileError(c.operation, c.kind); });
    EXPECT_EQ(0, end.exitCode) << c.message;
    EXPECT_EQ(c.message, StatusLine());
    // Cell [15][9] is row 16, column 10, the first of the status line.
    EXPECT_EQ(12, g_screen.cells[15][9].colour) << c.message;
    // StopProgram goes to window position 1,15; the window begins at screen row 4, so that is row
    // 18.
    EXPECT_EQ(18, g_screen.cursorRow) << c.message;
    EXPECT_EQ(1, g_screen.cursorColumn) << c.message;
  }
}

// The message is longer than the 69 cells of the status line, so the rest of the path, the closing
// quote and the period are dropped, not wrapped.
TEST_F(ErrorsTest, ALongBulletinPathLosesTheMessageEndOnTheStatusLine) {
  DrawStatusPanel("");
  run::g_job.bulletinPath = std::string(79, 'B');
  EndOf([] { ReportFileError(FileOperation::kOpening, FileKind::kBulletin); });
  // "Error opening bulletin \"" is 24 characters; 45 of the path follow.
  EXPECT_EQ("Error opening bulletin \"" + std::string(45, 'B'), StatusLine());
  // The panel's right border in column 79 must survive the cut.
  EXPECT_EQ(static_cast<char>(179), ScreenText(16, 79, 79)[0]);
}

TEST_F(ErrorsTest, AKindThatNamesNoFileShowsNothingButStillStops) {
  DrawStatusPanel("");
  ShowStatus("Reading", 11);
  RunEnded end = EndOf([] {
    // 8 is one past kBulletin. The enum has a fixed underlying type, so the cast is well defined,
    // and KindText falls through its switch to false.
    ReportFileError(FileOperation::kOpening, static_cast<FileKind>(8));
  });
  EXPECT_EQ(0, end.exitCode);
  // The earlier text is still there because ShowStatus was not called.
  EXPECT_EQ("Reading", StatusLine());
  EXPECT_EQ(18, g_screen.cursorRow);
}

TEST_F(ErrorsTest, BadOptionIsWrittenAtTheCursorInLightRed) {
  RunEnded end = EndOf([] { ReportBadOption("-X"); });
  EXPECT_EQ(0, end.exitCode);
  const std::string message = "! \"-X\" - bad option/parameter specified.";
  EXPECT_EQ(message, ScreenText(4, 1, static_cast<int>(message.size())));
  EXPECT_EQ(12, g_screen.cells[3][0].colour);
  // A line end follows and the cursor is not moved again.
  EXPECT_EQ(5, g_screen.cursorRow);
  EXPECT_EQ(1, g_screen.cursorColumn);
}

TEST_F(ErrorsTest, ALongBadOptionContinuesOnTheNextRowsAndIsCutAt255) {
  struct Case {
    int textLength;
    int lastRow;      // screen row of the message's last character
    int lastColumn;   // its column
    int cursorRow;    // after the line end
  };
  // The message adds 38 characters to the text.
  const Case kCases[] = {
      {42, 4, 80, 6},    // exactly 80: the full row moves on, then the line end
      {100, 5, 58, 6},
      {255, 7, 15, 8},   // 255 characters in all, the closing text lost
  };
  for (const Case& c : kCases) {
    // Each round writes at the cursor of the same global screen, so it has to start afresh.
    fixture::ResetProgramState();
    DrawTitle();
    std::string text(c.textLength, 'P');
    EndOf([&] { ReportBadOption(text); });
    // Four rows hold 320 characters, enough for the longest message of 255.
    std::string shown = ScreenText(4, 1, 80) + ScreenText(5, 1, 80) +
                        ScreenText(6, 1, 80) + ScreenText(7, 1, 80);
    std::string message =
        "! \"" + text + "\" - bad option/parameter specified.";
    message = message.substr(0, 255);
    EXPECT_EQ(message, shown.substr(0, message.size())) << c.textLength;
    // Ties the table to the length: for 100 characters, (5 - 4) * 80 + 58 = 138, which is 100 +
    // 38.
    int end_index = (c.lastRow - 4) * 80 + c.lastColumn;
    EXPECT_EQ(static_cast<size_t>(end_index), message.size()) << c.textLength;
    EXPECT_EQ(12, g_screen.cells[c.lastRow - 1][c.lastColumn - 1].colour)
        << c.textLength;
    EXPECT_EQ(c.cursorRow, g_screen.cursorRow) << c.textLength;
    EXPECT_EQ(1, g_screen.cursorColumn) << c.textLength;
  }
}

TEST_F(ErrorsTest, StopProgramLeavesTheCursorBelowThePanel) {
  DrawStatusPanel("");
  ShowStatus("Done", 11);
  RunEnded end = EndOf([] { StopProgram(); });
  EXPECT_EQ(0, end.exitCode);
  // An orderly stop carries no I/O error number.
  EXPECT_EQ(0, end.ioErrorNumber);
  EXPECT_EQ(18, g_screen.cursorRow);
  EXPECT_EQ(1, g_screen.cursorColumn);
  EXPECT_EQ("Done", StatusLine());
}

}  // namespace
}  // namespace console
