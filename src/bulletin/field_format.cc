#include "bulletin/field_format.h"

#include "text/characters.h"
#include "text/number.h"
#include "text/quotient.h"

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
  const char style = DateStyleAfter(state->line, state->position);
  if (style == 0) return;
  ++state->position;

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
  ApplyWidthCode(state, state->field.view(), text::Text::kCapacity);
}

text::Text PercentText(int64_t part, int64_t whole) {
  text::Text result = text::FormatQuotient(part, whole, 1, 2);
  result.Append('%');
  return result;
}

text::Text TwoDigitText(uint16_t value) {
  text::Text digits;
  AppendTwoDigits(&digits, value);
  return digits;
}

void AppendTwoDigits(text::Text* t, uint16_t value) {
  if (value <= 9) {
    t->Append('0');
    t->Append(static_cast<char>('0' + value));
  } else {
    text::AppendInteger(t, value);
  }
}

}  // namespace bulletin
