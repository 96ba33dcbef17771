/*
 * Draws the console panel into an in-memory screen and compares its characters, colours and cursor
 * with what the layout demands. The fixture draws the title first, which sets the text window, and
 * the tests of the panel then draw its frame before they fill fields. Expected positions are
 * window positions; two fixture helpers turn them into screen cells. Many checks overfill a field
 * or fill it twice, because a field must stop short of the frame at column 79 and must blank what
 * it held before.
 */
#include "console/panel.h"

#include <gtest/gtest.h>

#include <string>

#include "bulletin/job.h"
#include "console/console.h"
#include "console/screen.h"
#include "testing/screen_text.h"
#include "text/title.h"

namespace console {
namespace {

// The check mark of the boxes: byte 251, the square root sign of code
// page 437.
const std::string kCheck(1, static_cast<char>(251));

// Single-line frame pieces of code page 437: the corners (top left, top right, bottom left, bottom
// right), the tee that opens downwards, the tee on the left side, and the horizontal and vertical
// lines.
const char kTl = static_cast<char>(218), kTr = static_cast<char>(191);
const char kBl = static_cast<char>(192), kBr = static_cast<char>(217);
const char kTt = static_cast<char>(194), kLt = static_cast<char>(195);
const char kH = static_cast<char>(196), kV = static_cast<char>(179);

// Each test gets a new fixture and so a blank console. The helpers count rows from the window's
// top and rely on DrawTitle having put that at screen row 4; columns are the same in window and
// screen.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override { DrawTitle(console_); }

  // Characters of window row row, columns first to last.
  std::string WindowText(int row, int first, int last) const {
    // Window row 1 is screen row 4, hence the 3 added to a 1-based screen row.
    return fixture::RowText(console_.screen, row + 3, first, last);
  }

  // Takes column before row, the reverse of WindowText. The cell array is 0-based, so window row 1
  // is cells[3], which is row + 2.
  int WindowColour(int column, int row) const {
    return console_.screen.cells[row + 2][column - 1].colour;
  }

  Console console_;
};

// One line of the panel's layout: window row, columns first to last, the
// characters (a single character fills the whole span) and their colour.
struct Span {
  int row, first, last;
  std::string chars;
  int colour;
};

// Expands a span to the text expected on screen: the horizontal line over columns 31 to 78 becomes
// 48 copies, while a longer text is returned unchanged, whatever the span's width.
std::string Fill(const Span& s) {
  int width = s.last - s.first + 1;
  if (s.chars.size() == 1) return std::string(width, s.chars[0]);
  return s.chars;
}

std::string C(char c) { return std::string(1, c); }

// A line of n characters starts at column 40 - n/2: 20 characters start at column 30 after 29
// blanks, 68 at column 6 after 5. The lengths are asserted first because the blanks on both sides
// are worked out from them.
TEST_F(PanelTest, TitleLinesAreCentredInLightRedAboveTheWindow) {
  ASSERT_EQ(20u, text::kTitleLine.size());
  ASSERT_EQ(68u, text::kCreditLine.size());
  EXPECT_EQ(std::string(29, ' ') + std::string(text::kTitleLine) +
                std::string(31, ' '),
            fixture::RowText(console_.screen, 1));
  EXPECT_EQ(std::string(5, ' ') + std::string(text::kCreditLine) +
                std::string(7, ' '),
            fixture::RowText(console_.screen, 2));
  EXPECT_EQ(12, console_.screen.cells[0][29].colour);
  EXPECT_EQ(12, console_.screen.cells[1][5].colour);
  EXPECT_EQ(4, console_.screen.windowTop);
  EXPECT_EQ(24, console_.screen.windowBottom);
  EXPECT_EQ(4, console_.screen.cursorRow);
  EXPECT_EQ(1, console_.screen.cursorColumn);
}

TEST_F(PanelTest, StatusPanelHasEveryCharacterAndColourOfItsLayout) {
  DrawStatusPanel(console_, "C:\\BBS\\");
  // The spans cover window rows 1 to 14 up to column 79, except columns 28 to 78 of row 11, to the
  // right of the directory. Row 8 is the gap between the two frames and runs to column 80.
  const Span kLayout[] = {
      {1, 1, 1, C(kTl), 9},
      {1, 2, 8, "CURRENT", 8},
      {1, 9, 9, C(kH), 9},
      {1, 10, 17, "BULLETIN", 8},
      {1, 18, 18, C(kH), 9},
      {1, 19, 29, "INFORMATION", 8},
      {1, 30, 30, C(kTt), 9},
      {1, 31, 78, C(kH), 9},
      {1, 79, 79, C(kTr), 9},
      {2, 1, 1, C(kLt), 9},
      {2, 2, 29, C(kH), 9},
      {2, 30, 30, C(kBr), 9},
      {2, 31, 78, " ", 9},
      {2, 79, 79, C(kV), 9},
      {3, 1, 1, C(kV), 9},
      {3, 2, 10, "TEMPLATE:", 7},
      {3, 11, 78, " ", 9},
      {3, 79, 79, C(kV), 9},
      {4, 1, 1, C(kV), 9},
      {4, 2, 10, "BULLETIN:", 7},
      {4, 11, 78, " ", 9},
      {4, 79, 79, C(kV), 9},
      {5, 1, 1, C(kV), 9},
      {5, 2, 12, "[ ] Low SL:", 7},
      {5, 13, 25, " ", 7},
      {5, 26, 37, "[ ] High SL:", 7},
      {5, 38, 50, " ", 7},
      {5, 51, 69, "[ ] Date to Ignore:", 7},
      {5, 70, 78, " ", 7},
      {5, 79, 79, C(kV), 9},
      {6, 1, 1, C(kV), 9},
      {6, 2, 18, "[ ] Non-Abortable", 7},
      {6, 19, 21, " ", 7},
      {6, 22, 40, "[ ] Pause Beginning", 7},
      {6, 41, 43, " ", 7},
      {6, 44, 59, "[ ] Pause Ending", 7},
      {6, 60, 62, " ", 7},
      {6, 63, 78, "[ ] Clear Screen", 7},
      {6, 79, 79, C(kV), 9},
      {7, 1, 1, C(kBl), 9},
      {7, 2, 78, C(kH), 9},
      {7, 79, 79, C(kBr), 9},
      {8, 1, 80, " ", 7},
      {9, 1, 1, C(kTl), 9},
      {9, 2, 14, "MISCELLANEOUS", 8},
      {9, 15, 15, C(kH), 9},
      {9, 16, 26, "INFORMATION", 8},
      {9, 27, 27, C(kTt), 9},
      {9, 28, 78, C(kH), 9},
      {9, 79, 79, C(kTr), 9},
      {10, 1, 1, C(kLt), 9},
      {10, 2, 26, C(kH), 9},
      {10, 27, 27, C(kBr), 9},
      {10, 28, 78, " ", 9},
      {10, 79, 79, C(kV), 9},
      {11, 1, 1, C(kV), 9},
      {11, 2, 19, "Main KS Directory:", 7},
      {11, 20, 20, " ", 7},
      {11, 21, 27, "C:\\BBS\\", 14},
      {11, 79, 79, C(kV), 9},
      {12, 1, 1, C(kV), 9},
      {12, 2, 14, "[ ] LISTFILE:", 7},
      {12, 15, 78, " ", 7},
      {12, 79, 79, C(kV), 9},
      {13, 1, 1, C(kV), 9},
      {13, 2, 8, "STATUS:", 7},
      {13, 9, 78, " ", 7},
      {13, 79, 79, C(kV), 9},
      {14, 1, 1, C(kBl), 9},
      {14, 2, 78, C(kH), 9},
      {14, 79, 79, C(kBr), 9},
  };
  for (const Span& s : kLayout) {
    std::string want = Fill(s);
    // Catches a miscounted span in the table itself, and keeps the index into want below within
    // bounds.
    ASSERT_EQ(static_cast<size_t>(s.last - s.first + 1), want.size())
        << "row " << s.row << " col " << s.first;
    EXPECT_EQ(want, WindowText(s.row, s.first, s.last))
        << "row " << s.row << " col " << s.first;
    for (int column = s.first; column <= s.last; ++column) {
      // Blanks in the gap row show no colour, so theirs is left open.
      if (want[column - s.first] == ' ' && s.row == 8) continue;
      EXPECT_EQ(s.colour, WindowColour(column, s.row))
          << "row " << s.row << " col " << column;
    }
  }
  // Column 80 is never written; nothing is drawn below the panel.
  for (int row = 1; row <= 21; ++row) {
    EXPECT_EQ(' ', WindowText(row, 80, 80)[0]) << row;
  }
  EXPECT_EQ(std::string(80, ' '), WindowText(15, 1, 80));
  // The directory is written last, and its yellow stays current.
  EXPECT_EQ(14, console_.screen.colour);
}

// The field spans columns 21 to 78, 58 cells. The 19 characters of the placeholder leave 39
// blanks, and a directory of 79 characters loses its last 21 so that the frame at column 79
// survives.
TEST_F(PanelTest, MainDirectoryShowsCurrentDirectoryWhenEmptyAndIsCutAt58) {
  DrawStatusPanel(console_, "");
  EXPECT_EQ("<Current Directory>" + std::string(39, ' '),
            WindowText(11, 21, 78));
  std::string long_directory(79, 'D');
  ShowMainDirectory(console_, long_directory);
  EXPECT_EQ(std::string(58, 'D'), WindowText(11, 21, 78));
  EXPECT_EQ(14, WindowColour(78, 11));
  EXPECT_EQ(static_cast<char>(179), WindowText(11, 79, 79)[0]);
  // Five characters and 53 blanks: the rest of the long directory must be gone.
  ShowMainDirectory(console_, "C:\\X\\");
  EXPECT_EQ("C:\\X\\" + std::string(53, ' '), WindowText(11, 21, 78));
}

// Options left unset are expected as a blank in the mark's colour, since an empty box is written
// too and not skipped.
TEST_F(PanelTest, JobPanelShowsEveryFieldWithItsMarksAndColours) {
  DrawStatusPanel(console_, "");
  bulletin::BulletinJob job;
  job.templatePath = "TOP.TPL";
  job.bulletinPath = "TOP.BUL";
  job.lowSecurityLevel = 10;
  job.highSecurityLevel = 255;
  job.dateToIgnore = "12/31/96";
  job.nonAbortable = true;
  job.pauseEnding = true;
  ShowJobPanel(console_, job);
  // Column comes before row here, unlike in Span.
  struct Field {
    int column, row;
    std::string text;
    int colour;
  };
  // The blanks that end a text check that nothing follows the value. The colour is compared at the
  // first cell only.
  const Field kFields[] = {
      {12, 3, "TOP.TPL ", 14}, {12, 4, "TOP.BUL ", 14}, {3, 5, kCheck, 12},
      {14, 5, "s10  ", 11},    {27, 5, kCheck, 12},     {39, 5, "s255  ", 11},
      {52, 5, kCheck, 12},     {71, 5, "12/31/96", 11}, {3, 6, kCheck, 12},
      {23, 6, " ", 12},        {45, 6, kCheck, 12},     {64, 6, " ", 12},
  };
  for (const Field& f : kFields) {
    int last = f.column + static_cast<int>(f.text.size()) - 1;
    EXPECT_EQ(f.text, WindowText(f.row, f.column, last))
        << f.column << "," << f.row;
    EXPECT_EQ(f.colour, WindowColour(f.column, f.row))
        << f.column << "," << f.row;
  }
  // The labels around the boxes are untouched.
  EXPECT_EQ("[" + kCheck + "] Low SL: s10", WindowText(5, 2, 16));
  EXPECT_EQ(12, console_.screen.colour);
}

// The first job leaves marks, a level and a date on the panel, so the empty job has to erase them;
// on a freshly drawn panel the test would pass even if nothing were written.
TEST_F(PanelTest, WithNoOptionsAllSevenBoxesAreEmpty) {
  DrawStatusPanel(console_, "");
  bulletin::BulletinJob job;
  job.lowSecurityLevel = 5;
  job.nonAbortable = job.pauseBeginning = job.pauseEnding = true;
  job.clearScreen = true;
  job.dateToIgnore = "01/01/95";
  ShowJobPanel(console_, job);
  ShowJobPanel(console_, bulletin::BulletinJob());
  // Pairs of column and row, swapped below for WindowText.
  const int kBoxes[][2] = {{3, 5},  {27, 5}, {52, 5}, {3, 6},
                           {23, 6}, {45, 6}, {64, 6}};
  for (const auto& box : kBoxes) {
    EXPECT_EQ(" ", WindowText(box[1], box[0], box[0]))
        << box[0] << "," << box[1];
  }
  EXPECT_EQ(std::string(6, ' '), WindowText(5, 14, 19));
  EXPECT_EQ(std::string(8, ' '), WindowText(5, 71, 78));
}

// The path field has 67 cells, columns 12 to 78, and the level field six, columns 14 to 19. Ten
// characters therefore need 57 blanks after them, and s7 needs four.
TEST_F(PanelTest, AShorterValueLeavesNothingOfTheLongerOneBefore) {
  DrawStatusPanel(console_, "");
  bulletin::BulletinJob job;
  job.templatePath = std::string(70, 'T');
  job.lowSecurityLevel = 255;
  ShowJobPanel(console_, job);
  EXPECT_EQ(std::string(67, 'T'), WindowText(3, 12, 78));
  EXPECT_EQ(static_cast<char>(179), WindowText(3, 79, 79)[0]);
  EXPECT_EQ("s255  ", WindowText(5, 14, 19));

  job.templatePath = "0123456789";
  job.lowSecurityLevel = 7;
  ShowJobPanel(console_, job);
  EXPECT_EQ("0123456789" + std::string(57, ' '), WindowText(3, 12, 78));
  EXPECT_EQ("s7    ", WindowText(5, 14, 19));

  // Level 0 means no limit is shown: the mark and the number both go.
  job.lowSecurityLevel = 0;
  ShowJobPanel(console_, job);
  EXPECT_EQ(" ", WindowText(5, 3, 3));
  EXPECT_EQ(std::string(6, ' '), WindowText(5, 14, 19));
}

// A period shows between the high level and the date to ignore, and goes
// again with the job after it; a job without one leaves that place as the
// panel was drawn.
TEST_F(PanelTest, APeriodShowsBesideTheDateToIgnore) {
  DrawStatusPanel(console_, "");
  // Kept to compare with the row after the period has been shown and removed; only characters are
  // compared, not colours.
  const std::string drawn = WindowText(5, 1, 80);
  bulletin::BulletinJob job;
  job.highSecurityLevel = 255;
  ShowJobPanel(console_, job);
  EXPECT_EQ(7, WindowColour(45, 5)) << "untouched";
  job.periodDays = 9999;
  ShowJobPanel(console_, job);
  // The four digits end at column 49, which leaves one blank before the date's box at column 51.
  EXPECT_EQ("s255  P9999 [ ] Date", WindowText(5, 39, 58));
  EXPECT_EQ(11, WindowColour(45, 5));
  job.periodDays = 7;
  ShowJobPanel(console_, job);
  EXPECT_EQ("P7    [", WindowText(5, 45, 51));
  ShowJobPanel(console_, bulletin::BulletinJob());
  EXPECT_EQ(drawn, WindowText(5, 1, 80));
}

// The name has columns 16 to 78, so 63 of the 70 characters fit before the frame.
TEST_F(PanelTest, ListFileBoxIsCheckedAndTheNameCutAt63) {
  DrawStatusPanel(console_, "");
  ShowListFile(console_, std::string(70, 'L'));
  EXPECT_EQ(kCheck, WindowText(12, 3, 3));
  EXPECT_EQ(12, WindowColour(3, 12));
  EXPECT_EQ(std::string(63, 'L'), WindowText(12, 16, 78));
  EXPECT_EQ(14, WindowColour(78, 12));
  EXPECT_EQ(static_cast<char>(179), WindowText(12, 79, 79)[0]);
}

// The message has 100 characters and columns 10 to 78 hold 69. Done then needs 65 blanks after it
// to cover the rest.
TEST_F(PanelTest, StatusShowsTheFirst69CharactersAndADoneLeavesNothingOfThem) {
  DrawStatusPanel(console_, "");
  ShowStatus(console_, std::string(99, 'm') + "!", 12);
  EXPECT_EQ(std::string(69, 'm'), WindowText(13, 10, 78));
  EXPECT_EQ(12, WindowColour(78, 13));
  EXPECT_EQ(static_cast<char>(179), WindowText(13, 79, 79)[0]);
  ShowStatus(console_, "Done", 11);
  EXPECT_EQ("Done" + std::string(65, ' '), WindowText(13, 10, 78));
  EXPECT_EQ(11, WindowColour(10, 13));
  // The blanks take the colour current before the message's own.
  EXPECT_EQ(12, WindowColour(78, 13));
  EXPECT_EQ(11, console_.screen.colour);
  // The field is blanked first and the message written from column 10 again, so the cursor ends
  // right after its four characters, at column 14.
  EXPECT_EQ(14, WhereX(console_.screen));
  EXPECT_EQ(13, WhereY(console_.screen));
}

TEST_F(PanelTest, TheCursorGoesBelowThePanelAndTheStatusStays) {
  DrawStatusPanel(console_, "");
  ShowStatus(console_, "Done", 11);
  PlaceCursorBelowPanel(console_);
  // Window row 15 is screen row 4 + 15 - 1 = 18.
  EXPECT_EQ(18, console_.screen.cursorRow);
  EXPECT_EQ(1, console_.screen.cursorColumn);
  EXPECT_EQ("11 Done", fixture::StatusLine(console_.screen));
}

}  // namespace
}  // namespace console
