#include "view/ansi.h"

#include <algorithm>
#include <cstdint>

#include "view/palette.h"

namespace view {
namespace {

// The attribute state of an ANSI.SYS-style terminal: bold (1) and blink (5)
// can only be switched off by a reset (0), which also sets light grey on
// black.
class AnsiColours {
 public:
  explicit AnsiColours(std::string* out) : out_(out) {}

  void Reset() {
    *out_ += "\x1b[0m";
    foreground_ = kStartForeground;
    background_ = kStartBackground;
  }

  void Set(uint8_t foreground, uint8_t background) {
    if (foreground == foreground_ && background == background_) return;
    const bool bold = foreground >= 8, blink = background >= 8;
    const bool was_bold = foreground_ >= 8, was_blink = background_ >= 8;
    std::string parameters;
    const auto add = [&parameters](int number) {
      if (!parameters.empty()) parameters += ';';
      parameters += std::to_string(number);
    };
    if ((was_bold && !bold) || (was_blink && !blink)) {
      add(0);
      foreground_ = kStartForeground;
      background_ = kStartBackground;
      if (bold) add(1);
      if (blink) add(5);
    } else {
      if (bold && !was_bold) add(1);
      if (blink && !was_blink) add(5);
    }
    if ((foreground & 7) != (foreground_ & 7)) {
      add(30 + SgrColour(foreground));
    }
    if ((background & 7) != (background_ & 7)) {
      add(40 + SgrColour(background));
    }
    *out_ += "\x1b[" + parameters + "m";
    foreground_ = foreground;
    background_ = background;
  }

  bool BackgroundIsBlack() const { return background_ == 0; }

 private:
  std::string* out_;
  uint8_t foreground_ = kStartForeground;
  uint8_t background_ = kStartBackground;
};

// BEL, BS, TAB, FF and ESC show as glyphs on the BBS, but a terminal or
// viewer acts on them (ESC would start a sequence): they are written as "?".
// (CR, LF and Ctrl-Z never land in a cell.)
char ByteFor(uint8_t character) {
  switch (character) {
    case 7:
    case 8:
    case 9:
    case 12:
    case 27:
      return '?';
  }
  return static_cast<char>(character);
}

void AppendLittleEndian(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    *out += static_cast<char>((value >> (8 * i)) & 0xff);
  }
}

void AppendPadded(std::string* out, std::string_view text, size_t width,
                  char pad) {
  text = text.substr(0, std::min(text.size(), width));
  *out += text;
  out->append(width - text.size(), pad);
}

std::string TwoDigits(int value) {
  return std::string{static_cast<char>('0' + value / 10 % 10),
                     static_cast<char>('0' + value % 10)};
}

std::string SauceRecord(std::string_view title, const SauceDate& date,
                        uint32_t size, uint32_t rows, bool ice) {
  std::string sauce = "SAUCE00";
  AppendPadded(&sauce, title, 35, ' ');
  AppendPadded(&sauce, "", 20, ' ');  // author
  AppendPadded(&sauce, "", 20, ' ');  // group
  sauce += TwoDigits(date.year / 100) + TwoDigits(date.year % 100) +
           TwoDigits(date.month) + TwoDigits(date.day);
  AppendLittleEndian(&sauce, size, 4);
  sauce += '\x01';  // data type: character
  sauce += '\x01';  // file type: ANSI
  AppendLittleEndian(&sauce, kColumns, 2);
  AppendLittleEndian(&sauce, std::min<uint32_t>(rows, 0xffff), 2);
  AppendLittleEndian(&sauce, 0, 4);  // the two unused numbers
  sauce += '\0';                     // comment lines
  sauce += ice ? '\x01' : '\0';
  AppendPadded(&sauce, "IBM VGA", 22, '\0');
  return sauce;
}

}  // namespace

std::string AnsiFile(const Rendering& rendering, std::string_view title,
                     const SauceDate& date) {
  std::string out;
  AnsiColours colours(&out);
  colours.Reset();
  uint32_t rows = 0;
  for (const Page& page : rendering.pages) {
    if (PageShowsNothing(page)) continue;
    if (page.cleared) out += "\x1b[2J\x1b[H";
    rows += static_cast<uint32_t>(page.rows.size());
    for (const Row& row : page.rows) {
      const int width = VisibleWidth(row);
      for (int column = 0; column < width; ++column) {
        const Cell& cell = row[column];
        colours.Set(cell.foreground, cell.background);
        out += ByteFor(cell.character);
      }
      if (width == kColumns) continue;
      // A line end that scrolls fills the new row with the background in
      // force; the rest of a row shows black.
      if (!colours.BackgroundIsBlack()) colours.Reset();
      out += "\r\n";
    }
  }
  colours.Reset();
  const uint32_t size = static_cast<uint32_t>(out.size());
  out += '\x1a';
  out += SauceRecord(title, date, size, rows, rendering.brightBackground);
  return out;
}

}  // namespace view
