#include "console/panel.h"

#include <initializer_list>
#include <string>

#include "console/colours.h"
#include "console/screen.h"
#include "text/number.h"
#include "text/short_string.h"
#include "text/title.h"

namespace console {

namespace {

// Code page 437 frame characters.
constexpr char kVertical = static_cast<char>(179);
constexpr char kTopRight = static_cast<char>(191);
constexpr char kBottomLeft = static_cast<char>(192);
constexpr char kTopTee = static_cast<char>(194);
constexpr char kLeftTee = static_cast<char>(195);
constexpr char kHorizontal = static_cast<char>(196);
constexpr char kBottomRight = static_cast<char>(217);
constexpr char kTopLeft = static_cast<char>(218);

constexpr Colour kFrameColour = kLightBlue;
constexpr Colour kHeadingColour = kDarkGrey;
constexpr Colour kLabelColour = kLightGrey;
constexpr Colour kMarkColour = kLightRed;
constexpr Colour kNameColour = kYellow;
constexpr Colour kValueColour = kLightCyan;
constexpr Colour kTitleColour = kLightRed;

// Field positions in the window (column, row) and widths.
constexpr int kPathColumn = 12, kTemplateRow = 3, kBulletinRow = 4;
constexpr int kPathWidth = 67;
constexpr int kFilterRow = 5, kFlagRow = 6;
constexpr int kLowBoxColumn = 3, kLowValueColumn = 14;
constexpr int kHighBoxColumn = 27, kHighValueColumn = 39;
constexpr int kDateBoxColumn = 52, kDateValueColumn = 71;
// The period of a job with one ("P7"), in the free columns between the
// high level and the date to ignore.
constexpr int kPeriodColumn = 45, kPeriodWidth = 5;
constexpr int kNonAbortableColumn = 3, kPauseBeginningColumn = 23;
constexpr int kPauseEndingColumn = 45, kClearScreenColumn = 64;
constexpr int kMainDirectoryColumn = 21, kMainDirectoryRow = 11;
constexpr int kMainDirectoryWidth = 58;
constexpr int kListBoxColumn = 3, kListNameColumn = 16, kListRow = 12;
constexpr int kListNameWidth = 63;
constexpr int kStatusColumn = 10, kStatusRow = 13, kStatusWidth = 69;

void Put(Screen& s, uint8_t colour, std::string_view characters) {
  SetColour(s, colour);
  Write(s, characters);
}

std::string Repeat(char c, int count) { return std::string(count, c); }

struct Label {
  int column;  // panel column of the label's first character
  std::string_view text;
};

// Panel columns 2-78 holding the labels at their columns, spaces elsewhere.
std::string LabelLine(std::initializer_list<Label> labels) {
  std::string line(77, ' ');
  for (const Label& label : labels) {
    // Index 0 is panel column 2, as the frame takes column 1. A label must end by column 78, or
    // the line grows past 77 characters and pushes the right border out; "[ ] Clear Screen" at 63
    // has 16 characters and just fits.
    line.replace(label.column - 2, label.text.size(), label.text);
  }
  return line;
}

// A row inside the frame: the labels in light grey between two verticals.
void LabelRow(Screen& s, std::initializer_list<Label> labels) {
  Put(s, kFrameColour, std::string(1, kVertical));
  Put(s, kLabelColour, LabelLine(labels));
  Put(s, kFrameColour, std::string(1, kVertical));
  WriteLineEnd(s);
}

// A top border whose heading words sit on a tab that closes at tab_end, and
// the line under the heading that meets the left border.
void HeadingRows(Screen& s, std::initializer_list<std::string_view> words,
                 int tab_end) {
  // The caller works out tab_end from the words: corner, words and one line character between each
  // pair must fill the columns before it. CURRENT, BULLETIN and INFORMATION take 1 + 7 + 1 + 8 + 1
  // + 11 = 29 columns, so the tee lands in column 30. The second row puts its corner in that same
  // column.
  Put(s, kFrameColour, std::string(1, kTopLeft));
  bool first = true;
  for (std::string_view word : words) {
    if (!first) Put(s, kFrameColour, std::string(1, kHorizontal));
    Put(s, kHeadingColour, word);
    first = false;
  }
  Put(s, kFrameColour, kTopTee + Repeat(kHorizontal, 78 - tab_end) + kTopRight);
  WriteLineEnd(s);
  Put(s, kFrameColour,
      kLeftTee + Repeat(kHorizontal, tab_end - 2) + kBottomRight +
          Repeat(' ', 78 - tab_end) + kVertical);
  WriteLineEnd(s);
}

void BottomRow(Screen& s) {
  Put(s, kFrameColour, kBottomLeft + Repeat(kHorizontal, 77) + kBottomRight);
  WriteLineEnd(s);
}

// A path row: the label, then spaces in the frame colour up to the frame.
void PathRow(Screen& s, std::string_view label) {
  Put(s, kFrameColour, std::string(1, kVertical));
  Put(s, kLabelColour, label);
  // The 68 spaces fit a label of exactly nine characters: 1 + 9 + 68 puts the border in column 79.
  Put(s, kFrameColour, Repeat(' ', 68) + kVertical);
  WriteLineEnd(s);
}

void Box(Screen& s, int column, int row, bool checked) {
  GotoXY(s, column, row);
  SetColour(s, kMarkColour);
  // The mark is a single char with no terminating zero, so the view is given its length. An
  // unchecked box writes a space to wipe an earlier mark.
  Write(s, checked ? std::string_view(&kCheckMark, 1) : std::string_view(" "));
}

// "s", the level and two spaces (the spaces erase the digits of a longer
// level shown before); four spaces for level 0.
// "P" and the days of a period; blanks where an earlier job showed one.
// A panel that never showed a period is left as it was drawn.
void PeriodValue(Screen& s, int days) {
  const Cell& first =
      s.cells[s.windowTop + kFilterRow - 2][s.windowLeft + kPeriodColumn - 2];
  if (days <= 0 && first.character == ' ') return;
  GotoXY(s, kPeriodColumn, kFilterRow);
  SetColour(s, kValueColour);
  text::Text value;
  if (days > 0) value = text::Join("P", text::FormatInteger(days).view());
  while (value.size() < kPeriodWidth) value.Append(' ');
  Write(s, value.view());
}

// "s", the level and two spaces (the spaces erase the digits of a longer
// level shown before); four spaces for level 0.
void LevelValue(Screen& s, int column, uint8_t level) {
  GotoXY(s, column, kFilterRow);
  SetColour(s, kValueColour);
  if (level == 0) {
    Write(s, "    ");
    return;
  }
  text::Text value = text::Join("s", text::FormatInteger(level).view());
  // Level 7 gives "s7  ", four characters, which covers an earlier "s255".
  value.Append("  ");
  Write(s, value.view());
}

// Blanks a field of width columns, then writes the first width characters
// of value.
void BlankedField(Screen& s, int column, int row, int width,
                  std::string_view value) {
  GotoXY(s, column, row);
  Write(s, Repeat(' ', width));
  GotoXY(s, column, row);
  Write(s, value.substr(0, width));
}

}  // namespace

void DrawTitle(Console& console) {
  Screen& s = console.screen;
  ClearScreen(s);
  SetColour(s, kTitleColour);
  // Centres by length: a line of 20 characters would start in column 30. The cast keeps the
  // subtraction signed.
  GotoXY(s, 40 - static_cast<int>(text::kTitleLine.size()) / 2, 1);
  WriteLine(s, text::kTitleLine);
  GotoXY(s, 40 - static_cast<int>(text::kCreditLine.size()) / 2, 2);
  WriteLine(s, text::kCreditLine);
  WriteLineEnd(s);
  SetWindow(s, 1, 4, kColumns, 24);
  FlushScreen(console);
}

void DrawStatusPanel(Console& console, std::string_view mainDirectory) {
  Screen& s = console.screen;
  ClearWindow(s);
  // Set before the rows are drawn, so it is already true if the flush at the end throws.
  console.panelDrawn = true;
  HeadingRows(s, {"CURRENT", "BULLETIN", "INFORMATION"}, 30);
  PathRow(s, "TEMPLATE:");
  PathRow(s, "BULLETIN:");
  LabelRow(
      s,
      {{2, "[ ] Low SL:"}, {26, "[ ] High SL:"}, {51, "[ ] Date to Ignore:"}});
  LabelRow(s, {{2, "[ ] Non-Abortable"},
               {22, "[ ] Pause Beginning"},
               {44, "[ ] Pause Ending"},
               {63, "[ ] Clear Screen"}});
  BottomRow(s);
  WriteLineEnd(s);
  HeadingRows(s, {"MISCELLANEOUS", "INFORMATION"}, 27);
  LabelRow(s, {{2, "Main KS Directory:"}});
  LabelRow(s, {{2, "[ ] LISTFILE:"}});
  LabelRow(s, {{2, "STATUS:"}});
  // This border is the panel's 14th row: seven for the first frame, one blank, six for the second.
  // The field row constants and the cursor row 15 depend on that count.
  BottomRow(s);
  ShowMainDirectory(console, mainDirectory);  // flushes
}

void ShowJobPanel(Console& console, const bulletin::BulletinJob& job) {
  Screen& s = console.screen;
  SetColour(s, kNameColour);
  BlankedField(s, kPathColumn, kTemplateRow, kPathWidth,
               job.templatePath.view());
  BlankedField(s, kPathColumn, kBulletinRow, kPathWidth,
               job.bulletinPath.view());

  Box(s, kLowBoxColumn, kFilterRow, job.lowSecurityLevel != 0);
  LevelValue(s, kLowValueColumn, job.lowSecurityLevel);
  Box(s, kHighBoxColumn, kFilterRow, job.highSecurityLevel != 0);
  LevelValue(s, kHighValueColumn, job.highSecurityLevel);
  PeriodValue(s, job.periodDays);

  Box(s, kDateBoxColumn, kFilterRow, !job.dateToIgnore.empty());
  GotoXY(s, kDateValueColumn, kFilterRow);
  SetColour(s, kValueColour);
  Write(s, job.dateToIgnore.empty() ? std::string_view("        ")
                                    : job.dateToIgnore.view());

  Box(s, kNonAbortableColumn, kFlagRow, job.nonAbortable);
  Box(s, kPauseBeginningColumn, kFlagRow, job.pauseBeginning);
  Box(s, kPauseEndingColumn, kFlagRow, job.pauseEnding);
  Box(s, kClearScreenColumn, kFlagRow, job.clearScreen);
  FlushScreen(console);
}

void ShowMainDirectory(Console& console, std::string_view mainDirectory) {
  Screen& s = console.screen;
  // The old text is blanked in whatever colour is current.
  GotoXY(s, kMainDirectoryColumn, kMainDirectoryRow);
  Write(s, Repeat(' ', kMainDirectoryWidth));
  GotoXY(s, kMainDirectoryColumn, kMainDirectoryRow);
  SetColour(s, kNameColour);
  Write(s, mainDirectory.empty()
               ? std::string_view("<Current Directory>")
               : mainDirectory.substr(0, kMainDirectoryWidth));
  FlushScreen(console);
}

void ShowListFile(Console& console, std::string_view listFileName) {
  Screen& s = console.screen;
  Box(s, kListBoxColumn, kListRow, true);
  GotoXY(s, kListNameColumn, kListRow);
  SetColour(s, kNameColour);
  Write(s, listFileName.substr(0, kListNameWidth));
  FlushScreen(console);
}

void ShowStatus(Console& console, std::string_view message, uint8_t colour) {
  Screen& s = console.screen;
  GotoXY(s, kStatusColumn, kStatusRow);
  Write(s, Repeat(' ', kStatusWidth));
  // Blanking moved the cursor to the end of the field, so it has to go back before the message is
  // written.
  GotoXY(s, kStatusColumn, kStatusRow);
  SetColour(s, colour);
  Write(s, message.substr(0, kStatusWidth));
  FlushScreen(console);
}

void PlaceCursorBelowPanel(Console& console) {
  GotoXY(console.screen, 1, 15);
  FlushScreen(console);
}

}  // namespace console
