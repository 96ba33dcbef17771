// The three outputs of one rendering, read back as a terminal, a browser
// and a reader would read them: they must show the same cells.

#include <gtest/gtest.h>

#include <string>

#include "testing/every_colour_bulletin.h"
#include "testing/shown_cells.h"
#include "view/ansi.h"
#include "view/html.h"
#include "view/rendering.h"
#include "view/terminal.h"

namespace view {
namespace {

// Builds the expected cells straight from the rendering. Pages that show nothing are skipped, as
// AnsiFile and HtmlPage skip them, and pauses are not copied, so only cells are compared.
fixture::ShownPages ShownPagesOf(const Rendering& rendering) {
  fixture::ShownPages pages;
  for (const Page& page : rendering.pages) {
    if (PageShowsNothing(page)) continue;
    fixture::ShownPage shown;
    for (const Row& row : page.rows) {
      fixture::ShownRow cells;
      for (int c = 0; c < kColumns; ++c) {
        cells[c] = {row[c].character, row[c].foreground, row[c].background};
      }
      shown.push_back(cells);
    }
    pages.push_back(shown);
  }
  return pages;
}

std::string Joined(const std::vector<std::string>& pieces) {
  std::string all;
  for (const std::string& piece : pieces) all += piece;
  return all;
}

const SauceDate kDate{2026, 12, 22};

TEST(Outputs, AgreeCellForCell) {
  // The second input gives three pages: A; B and C; then a row of 80 cells on red, an empty row
  // and E on bright white. The third wraps into 10000 / 80 = 125 full rows. In the fourth, the
  // pause keeps Clear from dropping the blank first page, so ShownPagesOf has to skip it. The last
  // renders as one page without rows.
  const std::string kBulletins[] = {
      fixture::EveryColourBulletin(),
      "A~SCB\r\n|14C~SC~SP|20" + std::string(80, 'D') + "\r\n\r\n|31E",
      std::string(10000, '\xc4') + "\r\n",
      "~DA\r\n~SP\r\n~SC\r\n`08\xc4\xc4`0CTitle\r\n\r\n",
      "",
  };
  for (const std::string& bulletin : kBulletins) {
    const Rendering r = Render(bulletin);
    const fixture::ShownPages expected = ShownPagesOf(r);
    const std::string label = bulletin.substr(0, 40);
    EXPECT_EQ("", fixture::Difference(
                      expected, fixture::CellsOfAnsi(AnsiFile(r, "T", kDate))))
        << "ANSI of " << label;
    EXPECT_EQ("", fixture::Difference(expected,
                                      fixture::CellsOfHtml(HtmlPage(r, "T"))))
        << "HTML of " << label;
    // Both settings must give the same cells, so a prompt has to be gone from the screen once the
    // text goes on.
    for (bool prompts : {false, true}) {
      EXPECT_EQ("",
                fixture::Difference(expected, fixture::CellsOfTerminal(Joined(
                                                  TerminalText(r, prompts)))))
          << "terminal of " << label << (prompts ? " with prompts" : "");
    }
    EXPECT_EQ(fixture::GlyphText(expected), PlainText(r)) << label;
  }
}

TEST(Ansi, EndsWithCtrlZAndItsSauceRecord) {
  // The space on bright white is a visible cell, so it alone sets the iCE flag. The 80 Cs fill row
  // 3, which has no line end after it.
  const Rendering r = Render("|31 \r\nB\r\n" + std::string(80, 'C'));
  const std::string file = AnsiFile(r, "TOPTEN.BUL", kDate);
  // Stops here on a short file, since the subtractions below would wrap around.
  ASSERT_GT(file.size(), kSauceSize + 1);
  const std::string body = file.substr(0, file.size() - kSauceSize - 1);
  const std::string sauce = file.substr(file.size() - kSauceSize);
  EXPECT_EQ('\x1a', file[body.size()]);
  EXPECT_EQ(std::string::npos, body.find('\x1a'));
  std::string expected = "SAUCE00";
  expected += "TOPTEN.BUL" + std::string(25, ' ');
  expected += std::string(40, ' ');  // author and group
  expected += "20261222";
  const uint32_t size = static_cast<uint32_t>(body.size());
  for (int i = 0; i < 4; ++i) expected += static_cast<char>(size >> (8 * i));
  // The length is given because the bytes hold zeros, at which a plain literal would end. 0x50 is
  // 80, low byte first.
  expected += std::string("\x01\x01\x50\x00\x03\x00", 6);  // 80 columns, 3 rows
  expected += std::string(5, '\0');  // two zero words, no comments
  expected += '\x01';                // iCE colours: row 1 has a bright white
  expected += "IBM VGA" + std::string(15, '\0');
  EXPECT_EQ(expected, sauce);
  // The title is cut to 35 characters; without a bright background there
  // is no iCE flag.
  const std::string plain = AnsiFile(Render("x"), std::string(40, 'T'), kDate);
  const std::string plain_sauce = plain.substr(plain.size() - kSauceSize);
  EXPECT_EQ(std::string(35, 'T'), plain_sauce.substr(7, 35));
  // Offset 105 is the flag byte: 7 + 35 + 40 + 8 + 4 + 6 + 5 bytes stand before it.
  EXPECT_EQ('\0', plain_sauce[105]);
}

// Only a reset switches a bright background off, and it takes the bright
// foreground with it: the bright foreground is set again at once.
TEST(Ansi, ABrightForegroundOutlastsTheResetThatEndsABrightBackground) {
  const std::string file = AnsiFile(Render("|15|24a|16b|12c"), "T", kDate);
  const std::string body = file.substr(0, file.find('\x1a'));
  EXPECT_EQ("\x1b[0m\x1b[1;5ma\x1b[0;1mb\x1b[31mc\r\n\x1b[0m", body);
}

TEST(Ansi, WritesControlBytesThatTerminalsActOnAsQuestionMarks) {
  const std::string file =
      AnsiFile(Render("a\x07\x08\x09\x0c\x1b[2Jz\x01\x7f"), "T", kDate);
  const std::string body = file.substr(0, file.find('\x1a'));
  // Five control bytes give five question marks, and [2J stays as plain text. The 12 cells are
  // short of 80, so CR LF follows before the last reset.
  EXPECT_EQ("\x1b[0ma?????[2Jz\x01\x7f\r\n\x1b[0m", body);
}

TEST(Html, EscapesWhatHtmlGivesAMeaningAndFetchesNothing) {
  const std::string page =
      HtmlPage(Render("<Sysop> & Co \"q\" 'a' </pre><script>"),
               "</title><script>alert(1)</script> \x01\xff");
  EXPECT_NE(std::string::npos,
            page.find("&lt;Sysop&gt; &amp; Co &quot;q&quot; &#39;a&#39; "
                      "&lt;/pre&gt;&lt;script&gt;"));
  EXPECT_NE(std::string::npos,
            page.find("<title>&lt;/title&gt;&lt;script&gt;alert(1)&lt;/"
                      "script&gt; \xEF\xBF\xBD\xEF\xBF\xBD</title>"));
  // Both the title and the text hold a script tag; once its opening bracket is escaped, the first
  // pattern no longer matches.
  for (const char* never : {"<script", "src=", "href=", "url(", "@import"}) {
    EXPECT_EQ(std::string::npos, page.find(never)) << never;
  }
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n"));
  EXPECT_NE(std::string::npos, page.find("<meta charset=\"utf-8\">"));
}

TEST(Terminal, PausesCutTheTextWhereThePromptGoes) {
  const std::vector<std::string> pieces = TerminalText(
      Render("A~SPB\r\n" + std::string(80, 'C') + "~SP\r\nD"), true);
  ASSERT_EQ(3u, pieces.size());
  // The first prompt stands after "A"; the second, after a full row, at
  // the start of the next.
  EXPECT_TRUE(
      pieces[0].ends_with("A\x1b"
                          "7\x1b[0;30;47m-- Pause: press any key --"));
  // ESC 8 returns to where ESC 7 saved the cursor. Black is set before ESC [ K because the erase
  // fills with the background in force. The literal is split because the digit 8 would otherwise
  // be read as part of the hexadecimal escape.
  EXPECT_TRUE(
      pieces[1].starts_with("\x1b"
                            "8\x1b[40m\x1b[K"));
  EXPECT_TRUE(
      pieces[1].ends_with("CCC\r\n\x1b"
                          "7\x1b[0;30;47m-- Pause: press any key --"));
  EXPECT_TRUE(pieces[2].ends_with("D\x1b[K\r\n\x1b[0m"));
  // Near the end of a row the prompt is cut to what is left of it.
  const std::vector<std::string> late =
      TerminalText(Render(std::string(75, 'x') + "~SP"), true);
  // 75 cells are taken, so 80 - 75 = 5 characters of the prompt fit.
  EXPECT_TRUE(late[0].ends_with("\x1b[0;30;47m-- Pa"));
  EXPECT_EQ(1u, TerminalText(Render("A~SPB"), false).size());
}

}  // namespace
}  // namespace view
