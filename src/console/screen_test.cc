#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/test_support.h"

namespace console {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { fixture::ResetProgramState(); }
};

// The characters of screen row row, columns first to last.
std::string RowText(int row, int first = 1, int last = kColumns) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    text += static_cast<char>(g_screen.cells[row - 1][column - 1].character);
  }
  return text;
}

TEST_F(ScreenTest, StartsBlankInLightGreyWithTheWholeScreenAsWindow) {
  EXPECT_EQ(7, g_screen.colour);
  EXPECT_EQ(std::string(80, ' '), RowText(25));
  EXPECT_EQ(7, g_screen.cells[24][79].colour);
  EXPECT_EQ(1, WhereX());
  EXPECT_EQ(1, WhereY());
}

TEST_F(ScreenTest, WriteTakesEveryByteAsAGlyphInTheCurrentColour) {
  SetColour(14);
  Write(std::string("A\r\n\0\x07\xff", 6));
  EXPECT_EQ(std::string("A\r\n\0\x07\xff", 6), RowText(1, 1, 6));
  for (int column = 1; column <= 6; ++column) {
    EXPECT_EQ(14, g_screen.cells[0][column - 1].colour) << column;
  }
  EXPECT_EQ(7, WhereX());
  EXPECT_EQ(1, WhereY());
}

TEST_F(ScreenTest, WritingTheLastColumnMovesToTheNextRowAtOnce) {
  SetWindow(1, 4, 80, 24);
  Write(std::string(80, 'x'));
  EXPECT_EQ(1, WhereX());
  EXPECT_EQ(2, WhereY());
  Write("yz");
  EXPECT_EQ("yz", RowText(5, 1, 2));
  WriteLineEnd();
  EXPECT_EQ(1, WhereX());
  EXPECT_EQ(3, WhereY());
}

TEST_F(ScreenTest, WrapsAtTheRightEdgeOfANarrowWindow) {
  SetWindow(11, 2, 15, 4);
  Write("abcdefg");
  EXPECT_EQ("abcde", RowText(2, 11, 15));
  EXPECT_EQ("fg   ", RowText(3, 11, 15));
  EXPECT_EQ(' ', g_screen.cells[1][15].character);  // column 16 untouched
  EXPECT_EQ(3, WhereX());
  EXPECT_EQ(2, WhereY());
}

TEST_F(ScreenTest, ScrollsOnlyTheWindowAndBlanksItsBottomRowInTheCurrentColour) {
  SetColour(9);
  Write("title");  // screen row 1, outside the window below
  SetWindow(1, 4, 80, 6);
  WriteLine("one");
  WriteLine("two");
  Write("three");
  SetColour(12);
  WriteLineEnd();  // from the window's last row: scrolls
  EXPECT_EQ("title", RowText(1, 1, 5));
  EXPECT_EQ("two", RowText(4, 1, 3));
  EXPECT_EQ("three", RowText(5, 1, 5));
  EXPECT_EQ(std::string(80, ' '), RowText(6));
  EXPECT_EQ(12, g_screen.cells[5][0].colour);
  EXPECT_EQ(12, g_screen.cells[5][79].colour);
  EXPECT_EQ(std::string(80, ' '), RowText(7));
  EXPECT_EQ(1, WhereX());
  EXPECT_EQ(3, WhereY());
}

TEST_F(ScreenTest, FillingTheLastCellOfTheWindowScrollsAtOnce) {
  SetWindow(1, 24, 80, 25);
  GotoXY(1, 2);
  Write(std::string(79, 'a') + "b");
  EXPECT_EQ(std::string(79, 'a') + "b", RowText(24));
  EXPECT_EQ(std::string(80, ' '), RowText(25));
  EXPECT_EQ(1, WhereX());
  EXPECT_EQ(2, WhereY());
}

TEST_F(ScreenTest, GotoXYCountsInTheWindowAndIgnoresPlacesOutsideIt) {
  SetWindow(1, 4, 80, 24);
  GotoXY(10, 13);
  EXPECT_EQ(16, g_screen.cursorRow);
  EXPECT_EQ(10, g_screen.cursorColumn);
  struct Case {
    int column, row;
  };
  const Case kOutside[] = {{0, 1}, {1, 0}, {81, 1}, {1, 22}, {-5, -5}};
  for (const Case& c : kOutside) {
    GotoXY(c.column, c.row);
    EXPECT_EQ(10, WhereX()) << c.column << "," << c.row;
    EXPECT_EQ(13, WhereY()) << c.column << "," << c.row;
  }
  GotoXY(80, 21);
  EXPECT_EQ(24, g_screen.cursorRow);
  EXPECT_EQ(80, g_screen.cursorColumn);
}

TEST_F(ScreenTest, ClearWindowBlanksOnlyTheWindowInTheCurrentColour) {
  Write(std::string(80 * 25 - 1, '#'));
  SetWindow(1, 4, 80, 24);
  SetColour(11);
  GotoXY(5, 5);
  ClearWindow();
  EXPECT_EQ(std::string(80, '#'), RowText(3));
  EXPECT_EQ(std::string(80, ' '), RowText(4));
  EXPECT_EQ(std::string(80, ' '), RowText(24));
  EXPECT_EQ(11, g_screen.cells[23][79].colour);
  EXPECT_EQ(std::string(79, '#') + " ", RowText(25));
  EXPECT_EQ(4, g_screen.cursorRow);
  EXPECT_EQ(1, g_screen.cursorColumn);
}

TEST_F(ScreenTest, ClearScreenBlanksEverythingAndResetsTheWindow) {
  SetWindow(1, 4, 80, 24);
  Write("text");
  SetColour(12);
  ClearScreen();
  EXPECT_EQ(std::string(80, ' '), RowText(4));
  EXPECT_EQ(12, g_screen.cells[0][0].colour);
  EXPECT_EQ(1, g_screen.windowTop);
  EXPECT_EQ(25, g_screen.windowBottom);
  EXPECT_EQ(1, g_screen.cursorRow);
  EXPECT_EQ(1, g_screen.cursorColumn);
}

TEST_F(ScreenTest, AWindowThatDoesNotFitIsRefused) {
  SetWindow(1, 4, 80, 24);
  GotoXY(3, 3);
  SetWindow(1, 0, 80, 24);
  SetWindow(5, 4, 4, 24);
  SetWindow(1, 4, 81, 24);
  EXPECT_EQ(4, g_screen.windowTop);
  EXPECT_EQ(24, g_screen.windowBottom);
  EXPECT_EQ(3, WhereX());
  EXPECT_EQ(3, WhereY());
}

}  // namespace
}  // namespace console
