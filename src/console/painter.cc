#include "console/painter.h"

#include <string_view>

#include "platform/terminal.h"
#include "text/glyphs.h"

namespace console {
namespace {

bool IsBlank(uint8_t character) { return character == ' ' || character == 0; }

// A blank shows the same in every colour: all backgrounds are black.
bool ShowsSame(const Cell& a, const Cell& b) {
  if (IsBlank(a.character) && IsBlank(b.character)) return true;
  return a.character == b.character && a.colour == b.colour;
}

// The 16 console colours as SGR 30-37 and 90-97; the background stays
// black (40). The console numbers blue as 1 and red as 4, the SGR codes the
// other way round, so each colour has its code.
constexpr int kSgrCodes[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                               90, 94, 92, 96, 91, 95, 93, 97};

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kResetColour = "\x1b[0m";

}  // namespace

void Painter::Begin() {
  *this = Painter();
  int columns = 0, rows = 0;
  if (platform::TerminalSize(&columns, &rows) && columns > 0 &&
      columns < kColumns) {
    // An 80-column line would wrap into an unreadable frame.
    plainWidth_ = columns;
  }
  if (!platform::PaintableTerminal(&columns, &rows)) return;
  if (columns < kColumns || rows < kLiveRows) return;
  live_ = true;
  paintedRows_ = rows < kRows ? rows : kRows;
  platform::SwitchEchoOff();
  // Black background, light grey, cleared.
  pending_ = "\x1b[0;37;40m\x1b[H\x1b[2J";
  for (auto& row : shown_) {
    for (Cell& cell : row) cell = Cell{' ', kLightGrey};
  }
  cursorRow_ = 1;
  cursorColumn_ = 1;
  colour_ = kLightGrey;
}

void Painter::Withdraw() {
  if (live_) platform::RestoreTerminalModes();
  live_ = false;
  withdrawn_ = true;
  pending_.clear();
}

void Painter::MoveCursor(int row, int column) {
  if (cursorRow_ == row && cursorColumn_ == column) return;
  pending_ += "\x1b[";
  pending_ += std::to_string(row);
  pending_ += ';';
  pending_ += std::to_string(column);
  pending_ += 'H';
  cursorRow_ = row;
  cursorColumn_ = column;
}

void Painter::SetForeground(int colour) {
  if (colour_ == colour) return;
  pending_ += "\x1b[";
  pending_ += std::to_string(kSgrCodes[colour & 0x0f]);
  pending_ += 'm';
  colour_ = colour;
}

void Painter::PaintChanges(const Screen& screen) {
  bool hidden = false;
  for (int row = 1; row <= paintedRows_; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = screen.cells[row - 1][column - 1];
      Cell& shown = shown_[row - 1][column - 1];
      if (ShowsSame(cell, shown)) continue;
      if (!hidden) {
        // The cursor stays out of sight while it jumps about.
        pending_ += kHideCursor;
        hidden = true;
      }
      MoveCursor(row, column);
      SetForeground(cell.colour & 0x0f);
      pending_ += text::GlyphFor(cell.character);
      shown = cell;
      cursorColumn_ = column == kColumns ? 0 : column + 1;
    }
  }
  MoveCursor(screen.cursorRow < paintedRows_ ? screen.cursorRow : paintedRows_,
             screen.cursorColumn);
  if (hidden) pending_ += kShowCursor;
}

int Painter::SendPending() {
  int error_number = platform::WriteStandardOutput(pending_);
  pending_.clear();
  if (error_number != 0) failed_ = true;
  return error_number;
}

int Painter::Flush(const Screen& screen) {
  if (!live_ || failed_) return 0;
  PaintChanges(screen);
  if (pending_.empty()) return 0;
  return SendPending();
}

int Painter::Finish(const Screen& screen) {
  if (withdrawn_) return 0;
  if (!live_) {
    return platform::WriteStandardOutput(PlainTextScreen(screen, plainWidth_));
  }
  platform::RestoreTerminalModes();
  if (failed_) {
    // One last try to leave the terminal usable; the failure that stopped
    // the painting has been reported already.
    platform::WriteStandardOutput(std::string(kResetColour) +
                                  std::string(kShowCursor));
    return 0;
  }
  PaintChanges(screen);
  pending_ += kResetColour;
  pending_ += kShowCursor;
  return SendPending();
}

std::string PlainTextScreen(const Screen& screen, int width) {
  if (width > kColumns) width = kColumns;
  std::string text;
  size_t last_row_end = 0;  // the end of the last row that is not empty
  for (const auto& row : screen.cells) {
    int end = width;
    while (end > 0 && IsBlank(row[end - 1].character)) --end;
    for (int column = 0; column < end; ++column) {
      text += text::GlyphFor(row[column].character);
    }
    text += '\n';
    if (end > 0) last_row_end = text.size();
  }
  text.resize(last_row_end);
  return text;
}

}  // namespace console
