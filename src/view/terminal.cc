#include "view/terminal.h"

#include <algorithm>
#include <cstdint>

#include "text/glyphs.h"
#include "view/palette.h"

namespace view {
namespace {

constexpr std::string_view kPrompt = "-- Pause: press any key --";

int ForegroundSgr(int colour) {
  return (colour < 8 ? 30 : 90) + SgrColour(colour);
}

int BackgroundSgr(int colour) {
  return (colour < 8 ? 40 : 100) + SgrColour(colour);
}

// Shows the prompt at the cursor, which stands after `column` cells of its
// row; the cursor and colours are saved first.
std::string PausePrompt(int column) {
  const int room = std::clamp(kColumns - column, 0, kColumns);
  std::string prompt =
      "\x1b"
      "7\x1b[0;30;47m";
  prompt += kPrompt.substr(0, std::min<size_t>(kPrompt.size(), room));
  return prompt;
}

// Takes the prompt away: the cursor and colours come back, and the rest of
// the row is cleared to black.
std::string_view PauseEnd() {
  return "\x1b"
         "8\x1b[40m\x1b[K";
}

class TerminalWriter {
 public:
  explicit TerminalWriter(bool prompts) : prompts_(prompts) {
    pieces_.emplace_back();
  }

  std::vector<std::string> Take() {
    out() += "\x1b[0m";
    return std::move(pieces_);
  }

  void WritePage(const Page& page) {
    if (page.cleared) {
      out() += "\x1b[0;37;40m\x1b[H\x1b[2J";
      foreground_ = kStartForeground;
      background_ = kStartBackground;
    }
    size_t next_pause = 0;
    const std::vector<Pause>& pauses = page.pauses;
    for (size_t r = 0; r < page.rows.size(); ++r) {
      const Row& row = page.rows[r];
      int written = 0;
      for (; next_pause < pauses.size() && pauses[next_pause].row == r &&
             pauses[next_pause].column < kColumns;
           ++next_pause) {
        WriteCells(row, written, pauses[next_pause].column);
        written = pauses[next_pause].column;
        Break(written);
      }
      const int width = std::max(VisibleWidth(row), written);
      WriteCells(row, written, width);
      if (width < kColumns) {
        // The rest of the row is black, whatever the terminal's own
        // background.
        if (background_ != 0) {
          out() += "\x1b[40m";
          background_ = 0;
        }
        out() += "\x1b[K";
      }
      out() += "\r\n";
      // A pause after the last column comes once the row has ended.
      for (; next_pause < pauses.size() && pauses[next_pause].row == r;
           ++next_pause) {
        Break(0);
      }
    }
    for (; next_pause < pauses.size(); ++next_pause) Break(0);
  }

 private:
  std::string& out() { return pieces_.back(); }

  void SetColours(uint8_t foreground, uint8_t background) {
    if (foreground_ < 0 || background_ < 0) {
      out() += "\x1b[0;" + std::to_string(ForegroundSgr(foreground)) + ";" +
               std::to_string(BackgroundSgr(background)) + "m";
    } else if (foreground != foreground_ && background != background_) {
      out() += "\x1b[" + std::to_string(ForegroundSgr(foreground)) + ";" +
               std::to_string(BackgroundSgr(background)) + "m";
    } else if (foreground != foreground_) {
      out() += "\x1b[" + std::to_string(ForegroundSgr(foreground)) + "m";
    } else if (background != background_) {
      out() += "\x1b[" + std::to_string(BackgroundSgr(background)) + "m";
    }
    foreground_ = foreground;
    background_ = background;
  }

  void WriteCells(const Row& row, int from, int to) {
    for (int column = from; column < to; ++column) {
      SetColours(row[column].foreground, row[column].background);
      out() += text::GlyphFor(row[column].character);
    }
  }

  // A pause with the cursor after `column` cells of its row.
  void Break(int column) {
    if (!prompts_) return;
    out() += PausePrompt(column);
    pieces_.emplace_back(PauseEnd());
    foreground_ = -1;  // as the prompt's end left them: not known here
    background_ = -1;
  }

  bool prompts_;
  std::vector<std::string> pieces_;
  int foreground_ = -1;  // -1: not known yet
  int background_ = -1;
};

}  // namespace

std::vector<std::string> TerminalText(const Rendering& rendering,
                                      bool prompts) {
  TerminalWriter writer(prompts);
  for (const Page& page : rendering.pages) writer.WritePage(page);
  return writer.Take();
}

std::string PlainText(const Rendering& rendering) {
  std::string text;
  for (const Page& page : rendering.pages) {
    if (PageShowsNothing(page)) continue;
    for (const Row& row : page.rows) {
      int width = kColumns;
      while (width > 0 && row[width - 1].character == ' ') --width;
      for (int column = 0; column < width; ++column) {
        text += text::GlyphFor(row[column].character);
      }
      text += '\n';
    }
  }
  return text;
}

}  // namespace view
