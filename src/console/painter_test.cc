#include "console/painter.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "bulletin/job.h"
#include "console/console.h"
#include "console/messages.h"
#include "console/panel.h"
#include "console/screen.h"
#include "testing/child_process.h"
#include "text/glyphs.h"

namespace console {
namespace {

TEST(PlainTextScreen, DropsOnlyTrailingSpacesAndZeros) {
  Screen screen;
  Write(screen, "AB\xff");
  GotoXY(screen, 1, 2);
  Write(screen, std::string("X\0\0\0\0\0\0\0\0Y\0 \0", 13));
  GotoXY(screen, 1, 3);
  Write(screen, std::string("\xda\xc4\xbf \0", 5));
  GotoXY(screen, 80, 25);
  SetColour(screen, 12);
  Write(screen, "\x01");  // the last cell: the screen scrolls up a row
  std::string expected = "AB\u00A0\n";  // code 255 is a glyph and stays
  expected += "X        Y\n";           // code 0 inside a row is a space
  expected += "┌─┐\n";
  expected += std::string(21, '\n');
  expected += std::string(79, ' ') + "☺\n";
  // The first row scrolled away; the empty last row is not written.
  EXPECT_EQ(expected.substr(expected.find('\n') + 1), PlainTextScreen(screen));
}

TEST(PlainTextScreen, EndsWithItsLastRowThatIsNotEmpty) {
  Screen screen;
  EXPECT_EQ("", PlainTextScreen(screen));
  GotoXY(screen, 1, 3);
  Write(screen, std::string("A \0", 3));
  EXPECT_EQ("\n\nA\n", PlainTextScreen(screen));
}

// On a terminal narrower than 80 columns each line is cut to its width
// before its trailing blanks go, glyphs counted as one column each.
TEST(PlainTextScreen, LinesAreCutToTheWidth) {
  Screen screen;
  Write(screen, "\xda" + std::string(78, '\xc4') + "\xbf");
  GotoXY(screen, 1, 2);
  Write(screen, "STATUS:    Done");
  GotoXY(screen, 1, 3);
  Write(screen, std::string(70, ' ') + "X");  // X in column 71
  std::string rule;
  for (int i = 0; i < 69; ++i) rule += "─";
  EXPECT_EQ("┌" + rule + "\nSTATUS:    Done\n", PlainTextScreen(screen, 70));
  EXPECT_EQ("┌─\nST\n", PlainTextScreen(screen, 2));
}

// Live painting needs a terminal of at least 80 x 24 whose TERM is not
// "dumb"; anything else gets the plain-text screen at the end.
TEST(Painter, PaintsLiveOnlyOnATerminalOfAtLeast80By24) {
  struct Case {
    int columns, rows;
    const char* term;  // nullptr: TERM unset
    bool live;
  };
  const Case kCases[] = {
      {80, 25, "xterm", true},  {132, 50, "xterm", true},
      {80, 25, nullptr, true},  {80, 25, "dumb", false},
      {79, 25, "xterm", false}, {80, 24, "xterm", true},
      {80, 23, "xterm", false}, {70, 20, "xterm", false},
  };
  for (const Case& c : kCases) {
    int master = -1, slave = -1;
    fixture::OpenTerminal(&master, &slave, c.columns, c.rows);
    fixture::ChildResult child = fixture::RunChild(slave, master, [&c] {
      if (c.term == nullptr) {
        unsetenv("TERM");
      } else {
        setenv("TERM", c.term, 1);
      }
      Painter painter;
      painter.Begin();
      return painter.live() ? 1 : 0;
    });
    EXPECT_EQ(c.live ? 1 : 0, child.exitCode)
        << c.columns << " x " << c.rows << " " << (c.term ? c.term : "-");
    // Deciding writes nothing: the first flush clears the terminal.
    EXPECT_EQ("", child.output);
  }

  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  fixture::ChildResult piped = fixture::RunChild(fds[1], fds[0], [] {
    setenv("TERM", "xterm", 1);
    Painter painter;
    painter.Begin();
    return painter.live() ? 1 : 0;
  });
  EXPECT_EQ(0, piped.exitCode);
}

// Keys that the sysop types while the panel is painted are not echoed into
// it (the painter would never know to wipe them); Ctrl-C still interrupts,
// and the terminal's own modes come back at the end.
TEST(Painter, ALiveTerminalHasNoEchoUntilTheEnd) {
  int master = -1, slave = -1;
  fixture::OpenTerminal(&master, &slave);
  termios before{};
  ASSERT_EQ(0, tcgetattr(slave, &before));
  ASSERT_NE(0u, before.c_lflag & ECHO);
  fixture::ChildResult child = fixture::RunChild(slave, master, [before] {
    setenv("TERM", "xterm", 1);
    auto console = std::make_unique<Console>();
    console->painter.Begin();
    if (!console->painter.live()) return 99;
    termios during{};
    tcgetattr(STDOUT_FILENO, &during);
    if ((during.c_lflag & (ECHO | ECHONL)) != 0) return 98;
    if ((during.c_lflag & ISIG) == 0) return 97;
    DrawTitle(*console);
    if (console->painter.Finish(console->screen) != 0) return 96;
    termios after{};
    tcgetattr(STDOUT_FILENO, &after);
    return after.c_lflag == before.c_lflag ? 0 : 95;
  });
  EXPECT_EQ(0, child.exitCode);
}

// A small terminal: enough of the escape sequences the painter sends to
// rebuild the screen a sysop sees.
struct TerminalView {
  std::string glyphs[kRows][kColumns];
  int colours[kRows][kColumns] = {};
  int row = 1, column = 1;
  bool pendingWrap = false;
  int colour = -1;
  bool cursorShown = true;
  bool understood = true;
  int lowestRow = 0;  // the lowest row the cursor was sent to

  TerminalView() {
    for (auto& r : glyphs) {
      for (std::string& g : r) g = "?";  // never cleared
    }
  }

  void Control(const std::string& params, char final) {
    if (final == 'H') {
      size_t semi = params.find(';');
      row = std::atoi(params.substr(0, semi).c_str());
      column = std::atoi(params.substr(semi + 1).c_str());
      if (row > lowestRow) lowestRow = row;
      pendingWrap = false;
    } else if (final == 'J' && params == "2") {
      for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) glyphs[r][c] = " ";
      }
    } else if (final == 'm') {
      size_t start = 0;
      while (start <= params.size()) {
        size_t end = params.find(';', start);
        if (end == std::string::npos) end = params.size();
        int p = std::atoi(params.substr(start, end - start).c_str());
        // SGR codes to console colours: 31 red is 4, 34 blue is 1, ...
        static const std::map<int, int> kColours = {
            {30, 0},  {34, 1},  {32, 2},  {36, 3}, {31, 4},  {35, 5},
            {33, 6},  {37, 7},  {90, 8},  {94, 9}, {92, 10}, {96, 11},
            {91, 12}, {95, 13}, {93, 14}, {97, 15}};
        if (p == 0) {
          colour = -1;
        } else if (kColours.count(p) != 0) {
          colour = kColours.at(p);
        } else if (p != 40) {
          understood = false;
        }
        start = end + 1;
      }
    } else if (params == "?25" && (final == 'l' || final == 'h')) {
      cursorShown = final == 'h';
    } else {
      understood = false;
    }
  }

  void Print(const std::string& glyph) {
    if (pendingWrap) {
      ++row;
      column = 1;
      pendingWrap = false;
    }
    glyphs[row - 1][column - 1] = glyph;
    colours[row - 1][column - 1] = colour;
    if (column == kColumns) {
      pendingWrap = true;
    } else {
      ++column;
    }
  }

  void Feed(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t j = i + 2;
        while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7e)) ++j;
        if (j >= bytes.size()) {
          understood = false;
          return;
        }
        Control(bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
        continue;
      }
      size_t length = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
      if (b < 0x20) understood = false;
      Print(bytes.substr(i, length));
      i += length;
    }
  }
};

using Steps = std::function<void(Console&)>;

// Runs steps painted live on a terminal in a child, then on a model here;
// returns the model, and what the terminal shows in *view.
std::unique_ptr<Console> PaintTwice(const Steps& steps, TerminalView* view,
                                    int rows = kRows) {
  fixture::ChildResult child = fixture::RunOnTerminal(
      [&steps] {
        auto console = std::make_unique<Console>();
        console->painter.Begin();
        if (!console->painter.live()) return 99;
        steps(*console);
        return console->painter.Finish(console->screen);
      },
      kColumns, rows);
  EXPECT_EQ(0, child.exitCode);
  view->Feed(child.output);
  auto model = std::make_unique<Console>();
  steps(*model);
  return model;
}

// Every cell the terminal shows (its first rows) against the model of the
// same run.
void ExpectTerminalShowsModel(const TerminalView& view, const Screen& model,
                              int rows = kRows) {
  EXPECT_TRUE(view.understood);
  int differences = 0;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const Cell& cell = model.cells[r - 1][c - 1];
      std::string want = text::GlyphFor(cell.character);
      bool same = view.glyphs[r - 1][c - 1] == want;
      if (same && want != " ") same = view.colours[r - 1][c - 1] == cell.colour;
      if (!same && ++differences <= 5) {
        ADD_FAILURE() << "screen row " << r << " column " << c << ": shows \""
                      << view.glyphs[r - 1][c - 1] << "\" in "
                      << view.colours[r - 1][c - 1] << ", model \"" << want
                      << "\" in " << int{cell.colour};
      }
    }
  }
  EXPECT_EQ(model.cursorRow, view.row);
  EXPECT_EQ(model.cursorColumn, view.column);
  EXPECT_EQ(-1, view.colour);  // SGR 0 at the end
  EXPECT_TRUE(view.cursorShown);
}

TEST(Painter, ALiveTerminalShowsThePanelCellForCell) {
  const Steps steps = [](Console& console) {
    bulletin::BulletinJob job;
    job.templatePath = std::string(70, 'T');
    job.bulletinPath = "TOP.BUL";
    job.lowSecurityLevel = 255;
    job.pauseBeginning = true;
    DrawTitle(console);
    DrawStatusPanel(console, "");
    ShowJobPanel(console, job);
    ShowStatus(console, "Processing template/bulletin file", 11);
    job.templatePath = "SHORT.TPL";
    job.lowSecurityLevel = 7;
    ShowJobPanel(console, job);
    ShowListFile(console, "LIST.TXT");
    ShowStatus(console, "Done", 11);
    PlaceCursorBelowPanel(console);
  };
  TerminalView view;
  std::unique_ptr<Console> model = PaintTwice(steps, &view);
  ExpectTerminalShowsModel(view, model->screen);
  EXPECT_EQ(18, view.row);
  EXPECT_EQ(1, view.column);
}

// The usual terminal of 24 rows shows the whole panel and the usage text:
// the 25th row, below the text window, is never sent.
TEST(Painter, ATerminalOf24RowsShowsEveryRowButTheLast) {
  for (bool usage : {false, true}) {
    SCOPED_TRACE(usage ? "usage" : "panel");
    const Steps steps = [usage](Console& console) {
      DrawTitle(console);
      if (usage) {
        for (int i = 0; i < 19; ++i) WriteLine(console.screen, "usage line");
        FlushScreen(console);
        return;
      }
      DrawStatusPanel(console, "C:\\BBS\\");
      ShowStatus(console, "Done", 11);
      PlaceCursorBelowPanel(console);
    };
    TerminalView view;
    std::unique_ptr<Console> model = PaintTwice(steps, &view, 24);
    ExpectTerminalShowsModel(view, model->screen, 24);
    EXPECT_LE(view.lowestRow, 24);
    EXPECT_EQ(usage ? 23 : 18, view.row);
  }
}

// A terminal taller than the screen (80 x 50) shows its 25 rows and
// nothing below them.
TEST(Painter, ATallTerminalShowsTheScreensRowsOnly) {
  const Steps steps = [](Console& console) {
    DrawTitle(console);
    DrawStatusPanel(console, "C:\\BBS\\");
    ShowStatus(console, "Done", 11);
    PlaceCursorBelowPanel(console);
  };
  TerminalView view;
  std::unique_ptr<Console> model = PaintTwice(steps, &view, 50);
  ExpectTerminalShowsModel(view, model->screen);
  EXPECT_LE(view.lowestRow, kRows);
  EXPECT_EQ(18, view.row);
}

TEST(Painter, ALiveTerminalShowsAWrappedBadOptionAndTheCursorBelowIt) {
  const Steps steps = [](Console& console) {
    DrawTitle(console);
    ShowBadOption(console, std::string(150, '\xb1'));
  };
  TerminalView view;
  std::unique_ptr<Console> model = PaintTwice(steps, &view);
  ExpectTerminalShowsModel(view, model->screen);
  EXPECT_EQ(7, view.row);
}

}  // namespace
}  // namespace console
