#include "bulletin/field_format.h"

#include "text/characters.h"
#include "text/number.h"

namespace bulletin {
namespace {

// Keeps characters from..from+1 of a date (1-based, both there), with a
// leading "0" removed. Done in place: every date code with a style does it.
void KeepTwoCharacterNumber(text::Text* date, int from) {
  char tens = date->At(from);
  char units = date->At(from + 1);
  date->Clear();
  if (tens != '0') date->Append(tens);
  date->Append(units);
}

// Keeps count characters from position from (1-based, all there).
void KeepCharacters(text::Text* text, int from, int count) {
  text->Assign(text->view().substr(static_cast<size_t>(from - 1),
                                   static_cast<size_t>(count)));
}

}  // namespace

void ApplyDateStyle(ScanState* state, const NameTables& names) {
  const text::Text& line = state->line;
  int p = state->position;
  if (p >= line.size()) return;
  char style = text::UpperCaseChar(line.At(p + 1));
  if (style != 'D' && style != 'M' && style != 'T' && style != 'Y') return;
  state->position = static_cast<uint16_t>(p + 1);

  text::Text& field = state->field;
  int length = field.size();
  switch (style) {
    case 'D':
      // The day stands at characters 4 and 5; a shorter date has no day.
      if (length < 5) {
        field.Clear();
      } else {
        KeepTwoCharacterNumber(&field, 4);
      }
      break;
    case 'M':
      if (length < 2) {
        field.Clear();
      } else {
        KeepTwoCharacterNumber(&field, 1);
      }
      break;
    case 'T': {
      if (length < 2) {
        field.Clear();
        break;
      }
      text::ParsedInteger month = text::ParseInteger(field.view().substr(0, 2));
      int number = month.errorPosition == 0 ? month.value : 0;
      if (number >= 1 && number <= 12) field = names.months[number];
      break;
    }
    case 'Y':
      if (length == 8) {
        KeepCharacters(&field, 7, 2);
      } else if (length == 10) {
        KeepCharacters(&field, 7, 4);
      }
      break;
  }
}

void ApplyWidthCode(ScanState* state) {
  const text::Text& line = state->line;
  int n = line.size();
  int p = state->position;
  // "{" and a digit, or "{>" and a digit: the field right-aligned.
  if (p <= n - 2 && line.At(p + 1) == '{') {
    const bool right = line.At(p + 2) == '>';
    if (right ? p <= n - 3 && text::IsDigit(line.At(p + 3))
              : text::IsDigit(line.At(p + 2))) {
      p += right ? 3 : 2;
      int width = line.At(p) - '0';
      if (p < n && text::IsDigit(line.At(p + 1))) {
        ++p;
        width = width * 10 + (line.At(p) - '0');
      }
      state->position = static_cast<uint16_t>(p);
      text::Text& field = state->field;
      if (field.size() >= width) {
        field.Truncate(width);
      } else if (!right) {
        while (field.size() < width) field.Append(' ');
      } else {
        const int spaces = width - field.size();
        text::Text padded;
        for (int i = 0; i < spaces; ++i) padded.Append(' ');
        padded.Append(field.view());
        field = padded;
      }
    }
  }
  state->output.Append(state->field.view());
}

text::Text PercentText(int64_t part, int64_t whole) {
  text::Text result;
  if (whole == 0) {
    result = "0.0";
  } else {
    double share = static_cast<double>(part) / static_cast<double>(whole) * 100;
    // 0 divided by a negative whole is -0.0 in IEEE arithmetic; a zero share
    // shows without a minus sign.
    if (share == 0) share = 0;
    result = text::FormatReal(share, 1);
  }
  result.Append('%');
  return result;
}

text::Text TwoDigitText(uint16_t value) {
  text::Text digits = text::FormatInteger(value);
  if (digits.size() == 1) text::InsertText("0", digits, 1);
  return digits;
}

}  // namespace bulletin
