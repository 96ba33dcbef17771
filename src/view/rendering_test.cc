/*
 * Checks how a string of text and display codes becomes pages of coloured cells, pauses and
 * clears. The tests pass a string to Render and look at the Rendering it returns. Where wording
 * and row count matter they go through RowTexts, which builds on RowText and so ignores trailing
 * spaces; where colours or exact bytes matter they read the cells directly.
 */
#include "view/rendering.h"

#include <gtest/gtest.h>

#include <string>

namespace view {
namespace {

// The characters of a row without its trailing spaces.
std::string RowText(const Row& row) {
  std::string text;
  for (const Cell& cell : row) text += static_cast<char>(cell.character);
  // For a row of spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
  // empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Blank rows keep their place as empty strings, so a comparison checks the row count too: no rows
// gives {}, one blank row gives {""}.
std::vector<std::string> RowTexts(const Page& page) {
  std::vector<std::string> texts;
  for (const Row& row : page.rows) texts.push_back(RowText(row));
  return texts;
}

TEST(Render, ColourCodesSetTheColoursOfWhatFollows) {
  struct Case {
    const char* in;
    int foreground, background;  // of the first cell
    const char* shown;
  };
  // From 16 to 31 the number after "|" is a background plus 16: "|24" gives 24 - 16 = 8. After a
  // backquote the first hex digit is the background and the second the foreground, so "`8f" gives
  // 8 and 15.
  const Case kCases[] = {
      {"X", 7, 0, "X"},
      {"|00X", 0, 0, "X"},
      {"|15X", 15, 0, "X"},
      {"|16X", 7, 0, "X"},
      {"|23X", 7, 7, "X"},
      {"|24X", 7, 8, "X"},
      {"|31X", 7, 15, "X"},
      {"|11|20X", 11, 4, "X"},
      // Two other digits show nothing and change nothing.
      {"|32X", 7, 0, "X"},
      {"|99X", 7, 0, "X"},
      {"|1X", 7, 0, "|1X"},
      {"|a1X", 7, 0, "|a1X"},
      {"|1", 7, 0, "|1"},
      {"`1eX", 14, 1, "X"},
      {"`1EX", 14, 1, "X"},
      {"`F0X", 0, 15, "X"},  // bit 7: a bright background
      {"`8fX", 15, 8, "X"},
      {"`7FX", 15, 7, "X"},
      {"`1E|03X", 3, 1, "X"},  // "|" changes the foreground only
      {"`gX", 7, 0, "`gX"},
      {"`0", 7, 0, "`0"},
  };
  for (const Case& c : kCases) {
    const Rendering r = Render(c.in);
    ASSERT_EQ(1u, r.pages.size()) << c.in;
    ASSERT_EQ(1u, r.pages[0].rows.size()) << c.in;
    const Cell& first = r.pages[0].rows[0][0];
    EXPECT_EQ(c.foreground, first.foreground) << c.in;
    EXPECT_EQ(c.background, first.background) << c.in;
    EXPECT_EQ(c.shown, RowText(r.pages[0].rows[0])) << c.in;
  }
}

TEST(Render, ColoursLastAcrossLinesAndOnlyBrightBackgroundsNeedIce) {
  Rendering r = Render("|14|17A\r\nB");
  EXPECT_EQ((Cell{'B', 14, 1}), r.pages[0].rows[1][0]);
  EXPECT_FALSE(r.brightBackground);
  EXPECT_TRUE(Render("|24 ").brightBackground);
  EXPECT_TRUE(Render("`80 ").brightBackground);
  EXPECT_FALSE(Render("|24").brightBackground);  // nothing shows on it
}

TEST(Render, LineEndsMakeRows) {
  struct Case {
    const char* in;
    std::vector<std::string> rows;
  };
  // CR LF counts as one line end but LF CR as two. A line end closes its row without opening
  // another, so "A\r\n" stays one row.
  const Case kCases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"A", {"A"}},
      {"A\r\n", {"A"}},
      {"A\r\nB", {"A", "B"}},
      {"A\rB", {"A", "B"}},
      {"A\nB", {"A", "B"}},
      {"A\n\rB", {"A", "", "B"}},
      {"A\r\n\r\nB\r\n\r\n", {"A", "", "B", ""}},
      {"|11\r\n", {""}},
  };
  for (const Case& c : kCases) {
    const Rendering r = Render(c.in);
    EXPECT_EQ(c.rows, RowTexts(r.pages[0])) << '"' << c.in << '"';
  }
}

TEST(Render, LinesWrapAtColumn80WithoutAnEmptyRow) {
  const std::string full(80, 'X');
  struct Case {
    std::string in;
    std::vector<std::string> rows;
  };
  // A line end straight after column 80 adds no row, even with a colour code in between; a second
  // line end does add an empty one.
  const Case kCases[] = {
      {full, {full}},
      {full + "\r\nY", {full, "Y"}},
      {full + "|12\r\nY", {full, "Y"}},
      {full + "\r\n\r\nY", {full, "", "Y"}},
      {full + "Y", {full, "Y"}},
      {full + "Y\r\nZ", {full, "Y", "Z"}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.rows, RowTexts(Render(c.in).pages[0])) << c.in.substr(80);
  }
  // A line of 10,000 characters is 125 full rows.
  const Rendering r = Render(std::string(10000, 'Z') + "\r\n");
  ASSERT_EQ(125u, r.pages[0].rows.size());
  EXPECT_EQ(std::string(80, 'Z'), RowText(r.pages[0].rows[124]));
}

TEST(Render, DisplayCodesClearPauseOrShowNothing) {
  Rendering r = Render("~DAA~SPB\r\n~SP");
  ASSERT_EQ(1u, r.pages.size());
  EXPECT_EQ(std::vector<std::string>{"AB"}, RowTexts(r.pages[0]));
  // The second pause stands on row 1 although the page has just one row: a pause's row may be one
  // past the last.
  EXPECT_EQ((std::vector<Pause>{{0, 1}, {1, 0}}), r.pages[0].pauses);

  // After a full row the pause stays on that row, at column 80, instead of moving to {1, 0}.
  EXPECT_EQ((std::vector<Pause>{{0, 80}}),
            Render(std::string(80, 'X') + "~SP\r\n").pages[0].pauses);
  EXPECT_EQ("~sc~Sp~da~XY", RowText(Render("~sc~Sp~da~XY").pages[0].rows[0]));

  r = Render("A\r\nB~SCC|12");
  ASSERT_EQ(2u, r.pages.size());
  EXPECT_FALSE(r.pages[0].cleared);
  EXPECT_EQ((std::vector<std::string>{"A", "B"}), RowTexts(r.pages[0]));
  EXPECT_TRUE(r.pages[1].cleared);
  EXPECT_EQ(std::vector<std::string>{"C"}, RowTexts(r.pages[1]));

  // A clear after lines that show nothing leaves one cleared page; one
  // after a pause keeps the pause's page.
  r = Render("~DA\r\n|11\r\n~SC\r\nA");
  ASSERT_EQ(1u, r.pages.size());
  EXPECT_TRUE(r.pages[0].cleared);
  // The two blank rows before the clear are gone; the empty row here comes from the line end right
  // after "~SC".
  EXPECT_EQ((std::vector<std::string>{"", "A"}), RowTexts(r.pages[0]));
  r = Render("~SP\r\n~SC\r\nA");
  ASSERT_EQ(2u, r.pages.size());
  EXPECT_TRUE(PageShowsNothing(r.pages[0]));
  EXPECT_EQ(1u, r.pages[0].pauses.size());
}

TEST(Render, EveryByteButLineEndsAndCtrlZIsAGlyph) {
  std::string bytes;
  for (int c = 1; c < 256; ++c) {
    if (c != '\r' && c != '\n' && c != 26 && c != '|' && c != '`' && c != '~') {
      bytes += static_cast<char>(c);
    }
  }
  const Rendering r = Render(bytes + "\x1a" + "after");
  const Page& page = r.pages[0];
  // The loop leaves out 6 of 255 values, so 249 bytes remain and (249 + 79) / 80 rounds up to 4
  // rows.
  ASSERT_EQ((bytes.size() + 79) / 80, page.rows.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    EXPECT_EQ(static_cast<uint8_t>(bytes[i]),
              page.rows[i / 80][i % 80].character)
        << i;
  }
  // Two literals, because C and D are hex digits and would otherwise extend the \x1a escape.
  EXPECT_EQ("AB", ShownBytes("AB\x1a"
                             "CD"));
}

}  // namespace
}  // namespace view
