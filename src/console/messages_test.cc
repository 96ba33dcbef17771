/*
 * Tests the message texts and what they leave on the screen model. Each test works on a Console of
 * its own, not on shared state, and calls the Show functions directly, as they return once the
 * message is shown. File errors and lock waits are checked both as text and on the status line,
 * since the line may cut what the text holds in full. fixture::StatusLine puts the colour number
 * before the text, so one comparison covers both.
 */
#include "console/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/panel.h"
#include "console/screen.h"
#include "io/file_error.h"
#include "testing/screen_text.h"

namespace console {
namespace {

using io::FileError;
using io::FileKind;
using io::FileOperation;

// The fixture object, and with it the console, is new for each test; drawing the title puts the
// cursor at row 4, column 1.
class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { DrawTitle(console_); }

  // Rows and columns count from 1, and the last column is included.
  std::string ScreenText(int row, int first, int last) const {
    return fixture::RowText(console_.screen, row, first, last);
  }

  Console console_;
};

TEST_F(MessagesTest, FileErrorMessagesNameTheOperationAndTheFile) {
  struct Case {
    FileOperation operation;
    FileKind kind;
    const char* path;
    const char* message;
  };
  // The BBS files are named by their kind alone, whatever their path.
  const Case kCases[] = {
      {FileOperation::kOpening, FileKind::kConfiguration, "C:\\BBS\\CONFIG.KS",
       "Error opening CONFIG.KS."},
      {FileOperation::kReading, FileKind::kConfiguration, "CONFIG.KS",
       "Error reading from CONFIG.KS."},
      {FileOperation::kOpening, FileKind::kSystem, "D:\\DATA\\SYSTEM.DAT",
       "Error opening SYSTEM.DAT."},
      {FileOperation::kReading, FileKind::kSystem, "SYSTEM.DAT",
       "Error reading from SYSTEM.DAT."},
      {FileOperation::kOpening, FileKind::kUsers, "USERS.DAT",
       "Error opening USERS.DAT."},
      {FileOperation::kReading, FileKind::kHistory, "HISTORY.DAT",
       "Error reading from HISTORY.DAT."},
      {FileOperation::kOpening, FileKind::kListFile, "TOPLIST.TXT",
       "Error opening list file \"TOPLIST.TXT\"."},
      {FileOperation::kReading, FileKind::kTemplate, "C:\\BBS\\TOP.TPL",
       "Error reading from template \"C:\\BBS\\TOP.TPL\"."},
      {FileOperation::kOpening, FileKind::kBulletin, "C:\\BBS\\TOP.BUL",
       "Error opening bulletin \"C:\\BBS\\TOP.BUL\"."},
      {FileOperation::kWriting, FileKind::kBulletin, "C:\\BBS\\TOP.BUL",
       "Error writing to bulletin \"C:\\BBS\\TOP.BUL\"."},
  };
  for (const Case& c : kCases) {
    // FileError takes the kind before the operation, the other way round from Case. The errno 2 is
    // a filler, as the message text does not use it, and the attempts are left to their default.
    const FileError error{c.kind, c.operation, c.path, 2};
    EXPECT_EQ(c.message, FileErrorText(error).str());
    // Draws the panel again, so that each message is checked on a fresh status line.
    DrawStatusPanel(console_, "");
    ShowFileError(console_, error);
    // 12 is light red, the colour of errors.
    EXPECT_EQ(std::string("12 ") + c.message,
              fixture::StatusLine(console_.screen));
    // Row 18 is the row below the panel, where the cursor goes after the message.
    EXPECT_EQ(18, console_.screen.cursorRow) << c.message;
    EXPECT_EQ(1, console_.screen.cursorColumn) << c.message;
  }
}

// The text itself is whole, 24 + 79 + 2 = 105 characters; only the status line, with its 69 cells,
// cuts it.
TEST_F(MessagesTest, ALongBulletinPathLosesTheMessageEndOnTheStatusLine) {
  DrawStatusPanel(console_, "");
  const FileError error{FileKind::kBulletin, FileOperation::kOpening,
                        std::string(79, 'B'), 2};
  EXPECT_EQ("Error opening bulletin \"" + std::string(79, 'B') + "\".",
            FileErrorText(error).str());
  ShowFileError(console_, error);
  // "Error opening bulletin \"" is 24 characters; 45 of the path follow.
  EXPECT_EQ("12 Error opening bulletin \"" + std::string(45, 'B'),
            fixture::StatusLine(console_.screen));
  // Column 79 is the panel's right border, which a message that is too long must not overwrite.
  EXPECT_EQ(static_cast<char>(179), ScreenText(16, 79, 79)[0]);
}

TEST_F(MessagesTest, AKindThatNamesNoFileShowsNothingButTheCursorStillMoves) {
  DrawStatusPanel(console_, "");
  ShowStatus(console_, "Reading", 11);
  // 8 is one past the last kind, so KindText finds no case for it.
  const FileError error{static_cast<FileKind>(8), FileOperation::kOpening, "X",
                        2};
  EXPECT_EQ("", FileErrorText(error).str());
  ShowFileError(console_, error);
  // The old message and its colour 11 stay, because ShowFileError skips ShowStatus for an empty
  // text.
  EXPECT_EQ("11 Reading", fixture::StatusLine(console_.screen));
  EXPECT_EQ(18, console_.screen.cursorRow);
  EXPECT_EQ(1, console_.screen.cursorColumn);
}

// The BBS files by their names, the others by the last part of their path,
// whatever separates it.
TEST_F(MessagesTest, LockWaitTextNamesTheFile) {
  struct Case {
    FileKind kind;
    const char* path;
    const char* name;
  };
  const Case kCases[] = {
      {FileKind::kConfiguration, "C:\\BBS\\CONFIG.KS", "CONFIG.KS"},
      {FileKind::kSystem, "DATA\\SYSTEM.DAT", "SYSTEM.DAT"},
      {FileKind::kUsers, "D:\\DATA\\USERS.DAT", "USERS.DAT"},
      {FileKind::kHistory, "HISTORY.DAT", "HISTORY.DAT"},
      {FileKind::kListFile, "C:RANKS.LST", "RANKS.LST"},
      {FileKind::kTemplate, "./top.tpl", "top.tpl"},
      {FileKind::kBulletin, "C:\\BBS\\BULL\\TOP.BUL", "TOP.BUL"},
      {FileKind::kBulletin, "TOP.BUL", "TOP.BUL"},
      {FileKind::kBulletin, "BULL\\", ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(
        "Waiting for " + std::string(c.name) + ": locked by another process",
        LockWaitText(c.kind, c.path).str())
        << c.path;
  }
}

// The wait shows on the status line; once it is over the screen is what it
// was before, the cursor and the current colour included.
TEST_F(MessagesTest, ALockWaitShowsOnTheStatusLineAndThenGoes) {
  DrawStatusPanel(console_, "");
  ShowStatus(console_, "Reading Kestrane user file (USERS.DAT)", 11);
  // A colour other than the status line's 11, so that the check at the end can tell a restored
  // colour from one left behind by the message.
  SetColour(console_.screen, 14);
  // Taken after the colour is set, so that it is the very state ShowLockWait saves.
  const Screen before = console_.screen;
  // Shows that the wait message replaces the reading message and names the file without its
  // folder.
  ShowLockWait(console_, FileKind::kUsers, "DATA\\USERS.DAT");
  EXPECT_EQ("11 Waiting for USERS.DAT: locked by another process",
            fixture::StatusLine(console_.screen));
  EndLockWait(console_);
  // The wait may leave no trace on any row, not just on the status line.
  for (int row = 1; row <= kRows; ++row) {
    EXPECT_EQ(fixture::RowText(before, row),
              fixture::RowText(console_.screen, row))
        << row;
  }
  // Compared apart from the rows above because this form also holds the colour.
  EXPECT_EQ("11 Reading Kestrane user file (USERS.DAT)",
            fixture::StatusLine(console_.screen));
  EXPECT_EQ(before.cursorRow, console_.screen.cursorRow);
  EXPECT_EQ(before.cursorColumn, console_.screen.cursorColumn);
  EXPECT_EQ(14, console_.screen.colour);
}

// No panel is drawn here: the message goes to the cursor below the title, not to a status line.
TEST_F(MessagesTest, BadOptionIsWrittenAtTheCursorInLightRed) {
  ShowBadOption(console_, "-X");
  const std::string message = "! \"-X\" - bad option/parameter specified.";
  EXPECT_EQ(message, ScreenText(4, 1, static_cast<int>(message.size())));
  // Cell [3][0] is row 4, column 1, the message's first character.
  EXPECT_EQ(12, console_.screen.cells[3][0].colour);
  // A line end follows and the cursor is not moved again.
  EXPECT_EQ(5, console_.screen.cursorRow);
  EXPECT_EQ(1, console_.screen.cursorColumn);
}

TEST_F(MessagesTest, ALongBadOptionContinuesOnTheNextRowsAndIsCutAt255) {
  struct Case {
    int textLength;
    int lastRow;     // screen row of the message's last character
    int lastColumn;  // its column
    int cursorRow;   // after the line end
  };
  // The message adds 38 characters to the text.
  const Case kCases[] = {
      {42, 4, 80, 6},  // exactly 80: the full row moves on, then the line end
      {100, 5, 58, 6},
      {255, 7, 15, 8},  // 255 characters in all, the closing text lost
  };
  for (const Case& c : kCases) {
    // A new console for each length, since the fixture's own would keep the cursor and text of the
    // round before.
    Console console;
    DrawTitle(console);
    std::string text(c.textLength, 'P');
    ShowBadOption(console, text);
    std::string shown;
    // Joins rows 4 to 7 into one string of 320 characters, so a message that wraps can be compared
    // in one piece.
    for (int row = 4; row <= 7; ++row) {
      shown += fixture::RowText(console.screen, row);
    }
    std::string message =
        "! \"" + text + "\" - bad option/parameter specified.";
    // The same cut that the message's text type makes. With 255 characters of text, 3 go to the
    // opening and 252 of the text remain.
    message = message.substr(0, 255);
    EXPECT_EQ(message, shown.substr(0, message.size())) << c.textLength;
    // Turns the expected end position into a length, to check the table itself: (7 - 4) * 80 + 15
    // = 255.
    int end_index = (c.lastRow - 4) * 80 + c.lastColumn;
    EXPECT_EQ(static_cast<size_t>(end_index), message.size()) << c.textLength;
    // The last character must be light red too, so the colour holds across the rows.
    EXPECT_EQ(12, console.screen.cells[c.lastRow - 1][c.lastColumn - 1].colour)
        << c.textLength;
    EXPECT_EQ(c.cursorRow, console.screen.cursorRow) << c.textLength;
    EXPECT_EQ(1, console.screen.cursorColumn) << c.textLength;
  }
}

}  // namespace
}  // namespace console
