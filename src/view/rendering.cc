/*
 * Turns the bytes of a bulletin into pages of coloured cells in one pass. Render cuts the input at
 * Ctrl-Z, then tries line ends first, codes second and plain characters last, and drives a
 * Renderer that holds the cursor and the current colours. Those colours carry over line ends and
 * clears, since only a colour or attribute code changes them. DisplayCodeAt keeps no state, so it
 * can also measure text that is not being rendered.
 */
#include "view/rendering.h"

#include "text/characters.h"

namespace view {
namespace {

constexpr char kCtrlZ = 26;

int HexValue(char c) {
  if (text::IsDigit(c)) return c - '0';
  return text::UpperCaseChar(c) - 'A' + 10;
}

class Renderer {
 public:
  // page() takes the last page, so there must be one from the start; empty input therefore still
  // gives one page.
  Renderer() { rendering_.pages.emplace_back(); }

  Rendering Take() { return std::move(rendering_); }

  void Put(char character) {
    if (column_ == kColumns) {  // the wrap that waited for this character
      ++row_;
      column_ = 0;
    }
    Row& row = RowAt(row_);
    row[column_] =
        Cell{static_cast<uint8_t>(character), foreground_, background_};
    ++column_;
    // This never needs taking back: a cell with a bright background is visible, so Clear cannot
    // drop its page.
    if (background_ >= 8) rendering_.brightBackground = true;
  }

  // After 80 characters row_ still names the full row, so this ends that row and adds no empty
  // one.
  void LineEnd() {
    RowAt(row_);  // an empty line is a row all the same
    ++row_;
    column_ = 0;
  }

  void SetForeground(int colour) { foreground_ = static_cast<uint8_t>(colour); }
  void SetBackground(int colour) { background_ = static_cast<uint8_t>(colour); }

  void Pause() { page().pauses.push_back(view::Pause{row_, column_}); }

  // A clear that follows a page that showed nothing and held no pause
  // leaves no trace of that page: the caller sees one cleared screen.
  void Clear() {
    if (PageShowsNothing(page()) && page().pauses.empty()) {
      page() = Page();
    } else {
      rendering_.pages.emplace_back();
    }
    page().cleared = true;
    row_ = 0;
    column_ = 0;
  }

 private:
  Page& page() { return rendering_.pages.back(); }

  // The reference holds only until the next row is added, which may move the vector's storage.
  Row& RowAt(size_t index) {
    std::vector<Row>& rows = page().rows;
    while (rows.size() <= index) rows.emplace_back();
    return rows[index];
  }

  Rendering rendering_;
  size_t row_ = 0;
  int column_ = 0;  // cells written in the row; 80 waits to wrap
  uint8_t foreground_ = kStartForeground;
  uint8_t background_ = kStartBackground;
};

// Handles the colour or display code at bytes[at], if one starts there,
// and returns its length; 0 when none does.
size_t TakeCode(std::string_view bytes, size_t at, Renderer* renderer) {
  const DisplayCode code = DisplayCodeAt(bytes, at);
  switch (code.kind) {
    case DisplayCode::Kind::kColour:
      // |20 gives background 20 - 16 = 4. Numbers from 32 to 99 change nothing, yet their length
      // is returned, so they do not show.
      if (code.value <= 15) {
        renderer->SetForeground(code.value);
      } else if (code.value <= 31) {
        renderer->SetBackground(code.value - 16);
      }
      break;
    case DisplayCode::Kind::kAttribute:
      // For `9E the foreground is 14 and the background 1 + 8 = 9.
      renderer->SetForeground(code.value & 0x0f);
      renderer->SetBackground(((code.value >> 4) & 0x07) |
                              ((code.value & 0x80) != 0 ? 8 : 0));
      break;
    case DisplayCode::Kind::kClear:
      renderer->Clear();
      break;
    case DisplayCode::Kind::kPause:
      renderer->Pause();
      break;
    case DisplayCode::Kind::kNothing:
    case DisplayCode::Kind::kNone:
      break;
  }
  return code.length;
}

}  // namespace

DisplayCode DisplayCodeAt(std::string_view bytes, size_t at) {
  using Kind = DisplayCode::Kind;
  // The first test guards the second, where an at past the end would make the subtraction wrap
  // around.
  if (at >= bytes.size() || bytes.size() - at < 3) return DisplayCode();
  const char first = bytes[at];
  const char a = bytes[at + 1];
  const char b = bytes[at + 2];
  if (first == '|' && text::IsDigit(a) && text::IsDigit(b)) {
    return DisplayCode{Kind::kColour, 3, (a - '0') * 10 + (b - '0')};
  }
  if (first == '`' && text::IsHexDigit(a) && text::IsHexDigit(b)) {
    return DisplayCode{Kind::kAttribute, 3, HexValue(a) * 16 + HexValue(b)};
  }
  if (first == '~') {
    if (a == 'S' && b == 'C') return DisplayCode{Kind::kClear, 3, 0};
    if (a == 'S' && b == 'P') return DisplayCode{Kind::kPause, 3, 0};
    if (a == 'D' && b == 'A') return DisplayCode{Kind::kNothing, 3, 0};
  }
  return DisplayCode();
}

std::string_view ShownBytes(std::string_view bytes) {
  return bytes.substr(0, bytes.find(kCtrlZ));
}

bool PageShowsNothing(const Page& page) {
  for (const Row& row : page.rows) {
    for (const Cell& cell : row) {
      if (!ShowsNothing(cell)) return false;
    }
  }
  return true;
}

Rendering Render(std::string_view bytes) {
  bytes = ShownBytes(bytes);
  Renderer renderer;
  size_t at = 0;
  while (at < bytes.size()) {
    const char c = bytes[at];
    if (c == '\r') {
      renderer.LineEnd();
      at += (at + 1 < bytes.size() && bytes[at + 1] == '\n') ? 2 : 1;
      continue;
    }
    if (c == '\n') {
      renderer.LineEnd();
      ++at;
      continue;
    }
    // TakeCode has already carried out the code it measures. A length of 0 means plain text, which
    // goes to Put, so each turn moves at forward.
    if (size_t code = TakeCode(bytes, at, &renderer); code != 0) {
      at += code;
      continue;
    }
    renderer.Put(c);
    ++at;
  }
  return renderer.Take();
}

}  // namespace view
