/*
 * Turns ANSI bytes, terminal text or HTML into pages of 80-column cells that can be compared with
 * one another. Each reader walks its input with an index, acts on the control sequences or tags it
 * knows and hands the characters to a Screen. The Screen holds the cursor and the current colours,
 * which the readers set directly and which are stamped on a cell as it is written, so a colour
 * change must come before its characters. Take comes last, since it moves the pages out;
 * Difference and GlyphText then work on the result.
 */
#include "testing/shown_cells.h"

#include <map>

#include "text/glyphs.h"

namespace fixture {
namespace {

bool ShowsNothing(const ShownCell& cell) {
  return cell.character == ' ' && cell.background == 0;
}

// A page without rows counts too, so the page every Screen starts with disappears when the input
// opens with a clear.
bool PageShowsNothing(const ShownPage& page) {
  for (const ShownRow& row : page) {
    for (const ShownCell& cell : row) {
      if (!ShowsNothing(cell)) return false;
    }
  }
  return true;
}

// SGR numbers its colours the other way round from the console: the
// mapping is its own inverse.
int ConsoleColour(int sgr) {
  // For example SGR 31 (index 1) gives 4, and SGR 34 (index 4) gives 1.
  constexpr int kConsole[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kConsole[sgr & 7];
}

// The code page 437 byte of each glyph; a space is code 32.
const std::map<std::string, uint8_t>& GlyphCodes() {
  static const std::map<std::string, uint8_t> codes = [] {
    std::map<std::string, uint8_t> m;
    for (int c = 1; c < 256; ++c) {
      // emplace keeps an existing entry, so where two codes share a glyph the lower one wins. Code
      // 0 is left out and is never returned.
      m.emplace(text::GlyphFor(static_cast<uint8_t>(c)),
                static_cast<uint8_t>(c));
    }
    return m;
  }();
  return codes;
}

// The code of the UTF-8 glyph at text[*at], which then moves past it; "?"
// (63) for what is no glyph of the table.
uint8_t TakeGlyph(std::string_view text, size_t* at) {
  const size_t start = *at;
  text::NextUtf8Character(text, at);
  auto found = GlyphCodes().find(std::string(text.substr(start, *at - start)));
  return found == GlyphCodes().end() ? '?' : found->second;
}

// A screen that grows downwards without end, and its pages.
class Screen {
 public:
  explicit Screen(bool wrap_waits) : wrapWaits_(wrap_waits) {
    pages_.emplace_back();
  }

  ShownPages Take() {
    ShownPages shown;
    for (ShownPage& page : pages_) {
      if (!PageShowsNothing(page)) shown.push_back(std::move(page));
    }
    return shown;
  }

  // The two wraps differ when 80 characters are followed by CR LF. Wrapping at once, the cursor is
  // already on the next row and the line feed leaves that row blank; waiting, column_ stays 80,
  // the carriage return cancels the wrap and no blank row appears.
  void Put(uint8_t character) {
    if (column_ == 80) {
      ++row_;
      column_ = 0;
    }
    RowAt(row_)[column_] = ShownCell{character, foreground, background};
    ++column_;
    if (!wrapWaits_ && column_ == 80) {
      ++row_;
      column_ = 0;
    }
  }
  void CarriageReturn() { column_ = 0; }
  void LineFeed() {
    // Creates the row being left, so an empty line counts as a row. The row moved to is not
    // created yet, so a final line feed adds none.
    RowAt(row_);
    ++row_;
  }
  // Earlier pages stay as they were; the colours and the saved cursor carry over to the new page.
  void ClearScreen() {
    pages_.emplace_back();
    row_ = 0;
    column_ = 0;
  }
  void Home() {
    row_ = 0;
    column_ = 0;
  }
  void EraseToEndOfLine() {
    ShownPage& page = pages_.back();
    // Erasing on black below the last row must not create a row, or the row counts that Difference
    // compares would change.
    if (row_ >= page.size() && background == 0) return;
    ShownRow& row = RowAt(row_);
    // While a wrap waits, column_ is 80, one past the row's end, so the erase starts at the last
    // cell, 79.
    for (int c = column_ < 80 ? column_ : 79; c < 80; ++c) {
      row[c] = ShownCell{' ', foreground, background};
    }
  }
  // Keeps a waiting wrap (column 80) and the colours as well. A restore without a save goes to the
  // top left in 7 on 0.
  void SaveCursor() { saved_ = {row_, column_, foreground, background}; }
  void RestoreCursor() {
    row_ = saved_.row;
    column_ = saved_.column;
    foreground = saved_.foreground;
    background = saved_.background;
  }

  int foreground = 7;
  int background = 0;

 private:
  // Adds default cells down to the row asked for. The reference holds only until another row or
  // page is added.
  ShownRow& RowAt(size_t index) {
    ShownPage& page = pages_.back();
    while (page.size() <= index) page.emplace_back();
    return page[index];
  }

  struct Saved {
    size_t row = 0;
    int column = 0;
    int foreground = 7;
    int background = 0;
  };

  bool wrapWaits_;
  std::vector<ShownPage> pages_;
  size_t row_ = 0;
  // Runs from 0 to 80; 80 occurs only while a wrap waits.
  int column_ = 0;
  Saved saved_;
};

// The parameters of a CSI sequence at text[*at] (just after "ESC ["), and
// its final byte; *at moves past it.
char TakeCsi(std::string_view text, size_t* at, std::vector<int>* numbers) {
  // "1;31m" gives {1, 31} and 'm', and a bare "m" gives no numbers, which callers read as a reset.
  numbers->clear();
  int number = 0;
  bool any = false;
  while (*at < text.size()) {
    const char c = text[(*at)++];
    if (c >= '0' && c <= '9') {
      number = number * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      numbers->push_back(number);
      number = 0;
      any = false;
    } else {
      // An empty parameter beside a semicolon counts as 0: "1;m" gives {1, 0}.
      if (any || !numbers->empty()) numbers->push_back(number);
      return c;
    }
  }
  // The text ended inside the sequence; 0 matches no final byte, so callers ignore it.
  return 0;
}

}  // namespace

ShownPages CellsOfAnsi(std::string_view ansi) {
  ansi = ansi.substr(0, ansi.find('\x1a'));
  Screen screen(false);
  // Kept apart from the base colours, because brightness outlasts a colour change: "1;31" gives 4
  // + 8 = 12, and a later "32" gives 2 + 8 = 10.
  bool bold = false, blink = false;
  int foreground = 7, background = 0;
  std::vector<int> numbers;
  size_t at = 0;
  while (at < ansi.size()) {
    const char c = ansi[at++];
    if (c == '\r') {
      screen.CarriageReturn();
    } else if (c == '\n') {
      screen.LineFeed();
    } else if (c == '\x1b' && at < ansi.size() && ansi[at] == '[') {
      ++at;
      const char final_byte = TakeCsi(ansi, &at, &numbers);
      if (final_byte == 'm') {
        if (numbers.empty()) numbers.push_back(0);
        for (int n : numbers) {
          if (n == 0) {
            bold = blink = false;
            foreground = 7;
            background = 0;
          } else if (n == 1) {
            bold = true;
          } else if (n == 5) {
            blink = true;
          } else if (n >= 30 && n <= 37) {
            foreground = ConsoleColour(n - 30);
          } else if (n >= 40 && n <= 47) {
            background = ConsoleColour(n - 40);
          }
        }
        // Combined after the whole sequence, so "31;1" ends at 12 just as "1;31" does.
        screen.foreground = foreground + (bold ? 8 : 0);
        screen.background = background + (blink ? 8 : 0);
      } else if (final_byte == 'J' && !numbers.empty() && numbers[0] == 2) {
        screen.ClearScreen();
      } else if (final_byte == 'H') {
        screen.Home();
      }
    } else {
      screen.Put(static_cast<uint8_t>(c));
    }
  }
  return screen.Take();
}

ShownPages CellsOfTerminal(std::string_view text) {
  Screen screen(true);
  std::vector<int> numbers;
  size_t at = 0;
  while (at < text.size()) {
    // Not stepped past yet, unlike in CellsOfAnsi: TakeGlyph needs the first byte of a glyph, so
    // every branch moves at itself.
    const char c = text[at];
    if (c == '\r') {
      screen.CarriageReturn();
      ++at;
    } else if (c == '\n') {
      screen.LineFeed();
      ++at;
    } else if (c == '\x1b' && at + 1 < text.size() && text[at + 1] == '7') {
      screen.SaveCursor();
      at += 2;
    } else if (c == '\x1b' && at + 1 < text.size() && text[at + 1] == '8') {
      screen.RestoreCursor();
      at += 2;
    } else if (c == '\x1b' && at + 1 < text.size() && text[at + 1] == '[') {
      at += 2;
      const char final_byte = TakeCsi(text, &at, &numbers);
      if (final_byte == 'm') {
        if (numbers.empty()) numbers.push_back(0);
        for (int n : numbers) {
          if (n == 0) {
            screen.foreground = 7;
            screen.background = 0;
          } else if (n >= 30 && n <= 37) {
            screen.foreground = ConsoleColour(n - 30);
          } else if (n >= 90 && n <= 97) {
            // Bright colours have their own codes here, so no bold state is needed: 91 gives 4 + 8
            // = 12.
            screen.foreground = ConsoleColour(n - 90) + 8;
          } else if (n >= 40 && n <= 47) {
            screen.background = ConsoleColour(n - 40);
          } else if (n >= 100 && n <= 107) {
            screen.background = ConsoleColour(n - 100) + 8;
          }
        }
      } else if (final_byte == 'J' && !numbers.empty() && numbers[0] == 2) {
        screen.ClearScreen();
      } else if (final_byte == 'H') {
        screen.Home();
      } else if (final_byte == 'K') {
        screen.EraseToEndOfLine();
      }
    } else {
      screen.Put(TakeGlyph(text, &at));
    }
  }
  return screen.Take();
}

ShownPages CellsOfHtml(std::string_view html) {
  ShownPages pages;
  // The line feed belongs to the marker because HTML drops one directly after the opening pre tag;
  // read as content, it would add a blank first row.
  constexpr std::string_view kOpen = "<pre class=\"screen\">\n";
  size_t at = 0;
  while ((at = html.find(kOpen, at)) != std::string_view::npos) {
    at += kOpen.size();
    const size_t end = html.find("</pre>", at);
    const std::string_view body = html.substr(at, end - at);
    // A new screen for each block, so neither colours nor cursor carry over from the one before.
    Screen screen(true);
    size_t i = 0;
    while (i < body.size()) {
      if (body.substr(i).starts_with("<span class=\"")) {
        i += 13;
        const size_t close = body.find('"', i);
        std::string_view classes = body.substr(i, close - i);
        i = body.find('>', close) + 1;
        // Takes the classes one by one: "f12 b1" sets foreground 12, then background 1. These are
        // console colours already, so ConsoleColour is not applied.
        while (!classes.empty()) {
          const size_t space = classes.find(' ');
          const std::string_view one = classes.substr(0, space);
          const int colour = std::stoi(std::string(one.substr(1)));
          (one[0] == 'f' ? screen.foreground : screen.background) = colour;
          classes = space == std::string_view::npos ? std::string_view()
                                                    : classes.substr(space + 1);
        }
      } else if (body.substr(i).starts_with("</span>")) {
        i += 7;
        // Goes back to the defaults rather than to an enclosing span's colours, so spans are taken
        // as not nested.
        screen.foreground = 7;
        screen.background = 0;
      } else if (body[i] == '&') {
        const size_t semicolon = body.find(';', i);
        const std::string_view name = body.substr(i, semicolon + 1 - i);
        i = semicolon + 1;
        const std::map<std::string_view, char> kReferences = {{"&amp;", '&'},
                                                              {"&lt;", '<'},
                                                              {"&gt;", '>'},
                                                              {"&quot;", '"'},
                                                              {"&#39;", '\''}};
        auto found = kReferences.find(name);
        screen.Put(found == kReferences.end() ? '?' : found->second);
      } else if (body[i] == '\n') {
        // A lone line feed ends a line here, so it stands for both moves. After a full row of 80
        // it only cancels the waiting wrap.
        screen.CarriageReturn();
        screen.LineFeed();
        ++i;
      } else {
        screen.Put(TakeGlyph(body, &i));
      }
    }
    ShownPages one = screen.Take();
    for (ShownPage& page : one) pages.push_back(std::move(page));
    at = end;
  }
  return pages;
}

std::string Difference(const ShownPages& a, const ShownPages& b) {
  // Page counts, and below them row counts, are compared first, so that the same indexes are valid
  // in both.
  if (a.size() != b.size()) {
    return std::to_string(a.size()) + " pages against " +
           std::to_string(b.size());
  }
  for (size_t p = 0; p < a.size(); ++p) {
    const std::string page = "page " + std::to_string(p + 1);
    if (a[p].size() != b[p].size()) {
      return page + ": " + std::to_string(a[p].size()) + " rows against " +
             std::to_string(b[p].size());
    }
    for (size_t r = 0; r < a[p].size(); ++r) {
      for (int c = 0; c < 80; ++c) {
        const ShownCell& x = a[p][r][c];
        const ShownCell& y = b[p][r][c];
        if (ShowsNothing(x) && ShowsNothing(y)) continue;
        if (x.character == y.character && x.foreground == y.foreground &&
            x.background == y.background) {
          continue;
        }
        const auto describe = [](const ShownCell& cell) {
          return std::to_string(cell.character) + " in " +
                 std::to_string(cell.foreground) + " on " +
                 std::to_string(cell.background);
        };
        // Positions count from 1, for example "page 1 row 2 column 3: 65 in 7 on 0 against 66 in 7
        // on 0".
        return page + " row " + std::to_string(r + 1) + " column " +
               std::to_string(c + 1) + ": " + describe(x) + " against " +
               describe(y);
      }
    }
  }
  return "";
}

std::string GlyphText(const ShownPages& pages) {
  std::string text;
  for (const ShownPage& page : pages) {
    for (const ShownRow& row : page) {
      // Only the character is looked at, so trailing spaces on a coloured background go too; a
      // blank row becomes a bare line feed.
      int width = 80;
      while (width > 0 && row[width - 1].character == ' ') --width;
      for (int c = 0; c < width; ++c) text += text::GlyphFor(row[c].character);
      text += '\n';
    }
  }
  return text;
}

}  // namespace fixture
