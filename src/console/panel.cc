#include "console/panel.h"

#include <initializer_list>
#include <string>

#include "console/screen.h"
#include "run/settings.h"
#include "text/number.h"
#include "text/short_string.h"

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

constexpr uint8_t kFrameColour = 9;
constexpr uint8_t kHeadingColour = 8;
constexpr uint8_t kLabelColour = 7;
constexpr uint8_t kMarkColour = 12;
constexpr uint8_t kNameColour = 14;
constexpr uint8_t kValueColour = 11;

// Field positions in the window (column, row) and widths.
constexpr int kPathColumn = 12, kTemplateRow = 3, kBulletinRow = 4;
constexpr int kPathWidth = 67;
constexpr int kFilterRow = 5, kFlagRow = 6;
constexpr int kLowBoxColumn = 3, kLowValueColumn = 14;
constexpr int kHighBoxColumn = 27, kHighValueColumn = 39;
constexpr int kDateBoxColumn = 52, kDateValueColumn = 71;
constexpr int kNonAbortableColumn = 3, kPauseBeginningColumn = 23;
constexpr int kPauseEndingColumn = 45, kClearScreenColumn = 64;
constexpr int kMainDirectoryColumn = 21, kMainDirectoryRow = 11;
constexpr int kMainDirectoryWidth = 58;
constexpr int kListBoxColumn = 3, kListNameColumn = 16, kListRow = 12;
constexpr int kListNameWidth = 63;
constexpr int kStatusColumn = 10, kStatusRow = 13, kStatusWidth = 69;

void Put(uint8_t colour, std::string_view characters) {
  SetColour(colour);
  Write(characters);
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
    line.replace(label.column - 2, label.text.size(), label.text);
  }
  return line;
}

// A row inside the frame: the labels in light grey between two verticals.
void LabelRow(std::initializer_list<Label> labels) {
  Put(kFrameColour, std::string(1, kVertical));
  Put(kLabelColour, LabelLine(labels));
  Put(kFrameColour, std::string(1, kVertical));
  WriteLineEnd();
}

// A top border whose heading words sit on a tab that closes at tab_end, and
// the line under the heading that meets the left border.
void HeadingRows(std::initializer_list<std::string_view> words, int tab_end) {
  Put(kFrameColour, std::string(1, kTopLeft));
  bool first = true;
  for (std::string_view word : words) {
    if (!first) Put(kFrameColour, std::string(1, kHorizontal));
    Put(kHeadingColour, word);
    first = false;
  }
  Put(kFrameColour, kTopTee + Repeat(kHorizontal, 78 - tab_end) + kTopRight);
  WriteLineEnd();
  Put(kFrameColour, kLeftTee + Repeat(kHorizontal, tab_end - 2) +
                        kBottomRight + Repeat(' ', 78 - tab_end) + kVertical);
  WriteLineEnd();
}

void BottomRow() {
  Put(kFrameColour, kBottomLeft + Repeat(kHorizontal, 77) + kBottomRight);
  WriteLineEnd();
}

// A path row: the label, then spaces in the frame colour up to the frame.
void PathRow(std::string_view label) {
  Put(kFrameColour, std::string(1, kVertical));
  Put(kLabelColour, label);
  Put(kFrameColour, Repeat(' ', 68) + kVertical);
  WriteLineEnd();
}

void Box(int column, int row, bool checked) {
  GotoXY(column, row);
  SetColour(kMarkColour);
  Write(checked ? std::string_view(&kCheckMark, 1) : std::string_view(" "));
}

// "s", the level and two spaces (the spaces erase the digits of a longer
// level shown before); four spaces for level 0.
void LevelValue(int column, uint8_t level) {
  GotoXY(column, kFilterRow);
  SetColour(kValueColour);
  if (level == 0) {
    Write("    ");
    return;
  }
  text::Text value = text::Join("s", text::FormatInteger(level).view());
  value.Append("  ");
  Write(value.view());
}

// Blanks a field of width columns, then writes the first width characters
// of value.
void BlankedField(int column, int row, int width, std::string_view value) {
  GotoXY(column, row);
  Write(Repeat(' ', width));
  GotoXY(column, row);
  Write(value.substr(0, width));
}

}  // namespace

void DrawTitle() {
  ClearScreen();
  SetColour(12);
  GotoXY(40 - static_cast<int>(run::kTitleLine.size()) / 2, 1);
  WriteLine(run::kTitleLine);
  GotoXY(40 - static_cast<int>(run::kCreditLine.size()) / 2, 2);
  WriteLine(run::kCreditLine);
  WriteLineEnd();
  SetWindow(1, 4, kColumns, 24);
  FlushScreen();
}

void DrawStatusPanel(std::string_view mainDirectory) {
  ClearWindow();
  HeadingRows({"CURRENT", "BULLETIN", "INFORMATION"}, 30);
  PathRow("TEMPLATE:");
  PathRow("BULLETIN:");
  LabelRow({{2, "[ ] Low SL:"}, {26, "[ ] High SL:"}, {51, "[ ] Date to Ignore:"}});
  LabelRow({{2, "[ ] Non-Abortable"},
            {22, "[ ] Pause Beginning"},
            {44, "[ ] Pause Ending"},
            {63, "[ ] Clear Screen"}});
  BottomRow();
  WriteLineEnd();
  HeadingRows({"MISCELLANEOUS", "INFORMATION"}, 27);
  LabelRow({{2, "Main KS Directory:"}});
  LabelRow({{2, "[ ] LISTFILE:"}});
  LabelRow({{2, "STATUS:"}});
  BottomRow();
  ShowMainDirectory(mainDirectory);  // flushes
}

void ShowJobPanel(const run::BulletinJob& job) {
  SetColour(kNameColour);
  BlankedField(kPathColumn, kTemplateRow, kPathWidth, job.templatePath.view());
  BlankedField(kPathColumn, kBulletinRow, kPathWidth, job.bulletinPath.view());

  Box(kLowBoxColumn, kFilterRow, job.lowSecurityLevel != 0);
  LevelValue(kLowValueColumn, job.lowSecurityLevel);
  Box(kHighBoxColumn, kFilterRow, job.highSecurityLevel != 0);
  LevelValue(kHighValueColumn, job.highSecurityLevel);

  Box(kDateBoxColumn, kFilterRow, !job.dateToIgnore.empty());
  GotoXY(kDateValueColumn, kFilterRow);
  SetColour(kValueColour);
  Write(job.dateToIgnore.empty() ? std::string_view("        ")
                                 : job.dateToIgnore.view());

  Box(kNonAbortableColumn, kFlagRow, job.nonAbortable);
  Box(kPauseBeginningColumn, kFlagRow, job.pauseBeginning);
  Box(kPauseEndingColumn, kFlagRow, job.pauseEnding);
  Box(kClearScreenColumn, kFlagRow, job.clearScreen);
  FlushScreen();
}

void ShowMainDirectory(std::string_view mainDirectory) {
  // The old text is blanked in whatever colour is current.
  GotoXY(kMainDirectoryColumn, kMainDirectoryRow);
  Write(Repeat(' ', kMainDirectoryWidth));
  GotoXY(kMainDirectoryColumn, kMainDirectoryRow);
  SetColour(kNameColour);
  Write(mainDirectory.empty() ? std::string_view("<Current Directory>")
                              : mainDirectory.substr(0, kMainDirectoryWidth));
  FlushScreen();
}

void ShowListFile(std::string_view listFileName) {
  Box(kListBoxColumn, kListRow, true);
  GotoXY(kListNameColumn, kListRow);
  SetColour(kNameColour);
  Write(listFileName.substr(0, kListNameWidth));
  FlushScreen();
}

void ShowStatus(std::string_view message, uint8_t colour) {
  GotoXY(kStatusColumn, kStatusRow);
  Write(Repeat(' ', kStatusWidth));
  GotoXY(kStatusColumn, kStatusRow);
  SetColour(colour);
  Write(message.substr(0, kStatusWidth));
  FlushScreen();
}

}  // namespace console
