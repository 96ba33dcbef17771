/*
 * Checks the screen model's rules for writing, wrapping, scrolling, clearing and placing the
 * cursor, mostly inside a window smaller than the screen. Each test starts from a new Screen,
 * changes it through the console functions and then looks at the cells and the cursor. RowText,
 * cells and cursorRow use screen coordinates, while GotoXY, WhereX and WhereY count from the
 * window's top left, so many expected rows differ by the window's offset.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/screen_text.h"

namespace console {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  // The characters of screen row row, columns first to last.
  std::string RowText(int row, int first = 1, int last = kColumns) const {
    return fixture::RowText(screen_, row, first, last);
  }

  Screen screen_;
};

TEST_F(ScreenTest, StartsBlankInLightGreyWithTheWholeScreenAsWindow) {
  EXPECT_EQ(7, screen_.colour);
  EXPECT_EQ(std::string(80, ' '), RowText(25));
  EXPECT_EQ(7, screen_.cells[24][79].colour);
  EXPECT_EQ(1, WhereX(screen_));
  EXPECT_EQ(1, WhereY(screen_));
}

TEST_F(ScreenTest, WriteTakesEveryByteAsAGlyphInTheCurrentColour) {
  SetColour(screen_, 14);
  // The length is given because the text holds a zero byte, which would otherwise end it after
  // three characters.
  Write(screen_, std::string("A\r\n\0\x07\xff", 6));
  EXPECT_EQ(std::string("A\r\n\0\x07\xff", 6), RowText(1, 1, 6));
  for (int column = 1; column <= 6; ++column) {
    EXPECT_EQ(14, screen_.cells[0][column - 1].colour) << column;
  }
  // Carriage return, line feed and bell each took a cell; none of them moved the cursor to another
  // row.
  EXPECT_EQ(7, WhereX(screen_));
  EXPECT_EQ(1, WhereY(screen_));
}

TEST_F(ScreenTest, WritingTheLastColumnMovesToTheNextRowAtOnce) {
  SetWindow(screen_, 1, 4, 80, 24);
  Write(screen_, std::string(80, 'x'));
  // The cursor has already moved on with nothing further written, so a WriteLine of a full row
  // leaves an empty row after it.
  EXPECT_EQ(1, WhereX(screen_));
  EXPECT_EQ(2, WhereY(screen_));
  Write(screen_, "yz");
  EXPECT_EQ("yz", RowText(5, 1, 2));
  WriteLineEnd(screen_);
  EXPECT_EQ(1, WhereX(screen_));
  EXPECT_EQ(3, WhereY(screen_));
}

TEST_F(ScreenTest, WrapsAtTheRightEdgeOfANarrowWindow) {
  // Five columns by three rows: the sixth character goes to column 11 of the next row.
  SetWindow(screen_, 11, 2, 15, 4);
  Write(screen_, "abcdefg");
  EXPECT_EQ("abcde", RowText(2, 11, 15));
  EXPECT_EQ("fg   ", RowText(3, 11, 15));
  EXPECT_EQ(' ', screen_.cells[1][15].character);  // column 16 untouched
  EXPECT_EQ(3, WhereX(screen_));
  EXPECT_EQ(2, WhereY(screen_));
}

TEST_F(ScreenTest,
       ScrollsOnlyTheWindowAndBlanksItsBottomRowInTheCurrentColour) {
  SetColour(screen_, 9);
  Write(screen_, "title");  // screen row 1, outside the window below
  SetWindow(screen_, 1, 4, 80, 6);
  WriteLine(screen_, "one");
  WriteLine(screen_, "two");
  // Stands on screen row 6, the window's last, so the next line end must scroll and "one" is lost.
  Write(screen_, "three");
  SetColour(screen_, 12);
  WriteLineEnd(screen_);  // from the window's last row: scrolls
  EXPECT_EQ("title", RowText(1, 1, 5));
  EXPECT_EQ("two", RowText(4, 1, 3));
  EXPECT_EQ("three", RowText(5, 1, 5));
  EXPECT_EQ(std::string(80, ' '), RowText(6));
  EXPECT_EQ(12, screen_.cells[5][0].colour);
  EXPECT_EQ(12, screen_.cells[5][79].colour);
  EXPECT_EQ(std::string(80, ' '), RowText(7));
  EXPECT_EQ(1, WhereX(screen_));
  EXPECT_EQ(3, WhereY(screen_));
}

TEST_F(ScreenTest, FillingTheLastCellOfTheWindowScrollsAtOnce) {
  SetWindow(screen_, 1, 24, 80, 25);
  // Window row 2 is screen row 25, the last row of both window and screen.
  GotoXY(screen_, 1, 2);
  // The 80th character fills the last cell, and the scroll carries the finished row up to screen
  // row 24.
  Write(screen_, std::string(79, 'a') + "b");
  EXPECT_EQ(std::string(79, 'a') + "b", RowText(24));
  EXPECT_EQ(std::string(80, ' '), RowText(25));
  EXPECT_EQ(1, WhereX(screen_));
  EXPECT_EQ(2, WhereY(screen_));
}

TEST_F(ScreenTest, GotoXYCountsInTheWindowAndIgnoresPlacesOutsideIt) {
  SetWindow(screen_, 1, 4, 80, 24);
  GotoXY(screen_, 10, 13);
  // 4 + 13 - 1 = 16: the window's first row is row 1, not row 0.
  EXPECT_EQ(16, screen_.cursorRow);
  EXPECT_EQ(10, screen_.cursorColumn);
  struct Case {
    int column, row;
  };
  // The window has 80 columns and 21 rows, so 81 and 22 are the first values past its edges.
  const Case kOutside[] = {{0, 1}, {1, 0}, {81, 1}, {1, 22}, {-5, -5}};
  for (const Case& c : kOutside) {
    GotoXY(screen_, c.column, c.row);
    EXPECT_EQ(10, WhereX(screen_)) << c.column << "," << c.row;
    EXPECT_EQ(13, WhereY(screen_)) << c.column << "," << c.row;
  }
  GotoXY(screen_, 80, 21);
  EXPECT_EQ(24, screen_.cursorRow);
  EXPECT_EQ(80, screen_.cursorColumn);
}

TEST_F(ScreenTest, ClearWindowBlanksOnlyTheWindowInTheCurrentColour) {
  // One character short of a full screen; the 2000th would scroll row 1 away and leave row 25
  // blank.
  Write(screen_, std::string(80 * 25 - 1, '#'));
  SetWindow(screen_, 1, 4, 80, 24);
  SetColour(screen_, 11);
  GotoXY(screen_, 5, 5);
  ClearWindow(screen_);
  EXPECT_EQ(std::string(80, '#'), RowText(3));
  EXPECT_EQ(std::string(80, ' '), RowText(4));
  EXPECT_EQ(std::string(80, ' '), RowText(24));
  EXPECT_EQ(11, screen_.cells[23][79].colour);
  EXPECT_EQ(std::string(79, '#') + " ", RowText(25));
  EXPECT_EQ(4, screen_.cursorRow);
  EXPECT_EQ(1, screen_.cursorColumn);
}

TEST_F(ScreenTest, ClearScreenBlanksEverythingAndResetsTheWindow) {
  SetWindow(screen_, 1, 4, 80, 24);
  Write(screen_, "text");
  SetColour(screen_, 12);
  ClearScreen(screen_);
  EXPECT_EQ(std::string(80, ' '), RowText(4));
  // Clearing uses the current colour and does not go back to light grey.
  EXPECT_EQ(12, screen_.cells[0][0].colour);
  EXPECT_EQ(1, screen_.windowTop);
  EXPECT_EQ(25, screen_.windowBottom);
  EXPECT_EQ(1, screen_.cursorRow);
  EXPECT_EQ(1, screen_.cursorColumn);
}

TEST_F(ScreenTest, AWindowThatDoesNotFitIsRefused) {
  SetWindow(screen_, 1, 4, 80, 24);
  GotoXY(screen_, 3, 3);
  // Three refusals: a top above the screen, a left edge beyond the right one, and a right edge
  // past column 80.
  SetWindow(screen_, 1, 0, 80, 24);
  SetWindow(screen_, 5, 4, 4, 24);
  SetWindow(screen_, 1, 4, 81, 24);
  EXPECT_EQ(4, screen_.windowTop);
  EXPECT_EQ(24, screen_.windowBottom);
  // An accepted window would have put the cursor at 1, 1, so 3, 3 shows that nothing was changed.
  EXPECT_EQ(3, WhereX(screen_));
  EXPECT_EQ(3, WhereY(screen_));
}

}  // namespace
}  // namespace console
