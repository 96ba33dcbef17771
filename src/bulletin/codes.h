#pragma once

// The text of each substitution code.

#include <cstdint>
#include <string_view>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/code_table.h"
#include "bulletin/field_format.h"
#include "bulletin/job.h"
#include "bulletin/names.h"
#include "bulletin/scan_state.h"
#include "platform/clock.h"
#include "text/short_string.h"

namespace bulletin {

// What the codes show: the statistics of the passes, the system record,
// the job's settings and the names the templates defined.
struct CodeSources {
  const bbsdata::StatsTable& stats;
  const bbsdata::SystemRecord& system;
  const BulletinJob& job;
  const NameTables& names;
};

// True when a "%" stands right after 1-based position p of line, within
// the line: after a code that TakesPercentSign it makes the share.
inline bool PercentSignAfter(const text::Text& line, int p) {
  return p < line.size() && line.At(p + 1) == '%';
}

// Sets state->field to the text of code, whose last letter stands at
// state->position. For "#A" and "#B" a "%" right after the letter is
// consumed and the field is the percentage. The clock codes show now. A
// place code counts in state->placeCodes, and in state->placesTaken when
// its place has an entry (otherwise its field is empty).
void FieldForCode(ScanState* state, const Code& code,
                  const CodeSources& sources, const platform::LocalTime& now);

// The field of a code that needs no making: the text of a value code or
// of a "#" code that reads neither the clock nor the names, once made (its
// "%" then consumed), a holder's name, or a day's date without a style
// letter after it. settled is false for every other code, whose field
// FieldForCode makes.
struct SettledField {
  bool settled = false;
  std::string_view text;  // valid while the state and the sources are
  int readable = 0;       // the characters of its array from text on
};

template <int N>
SettledField SettledText(const text::ShortString<N>& t) {
  return SettledField{true, t.view(), N};
}
// Inline: every code of a template comes through here.
inline SettledField SettledFieldOf(ScanState* state, const Code& code,
                                   const CodeSources& sources) {
  const char letter = code.letter;
  switch (code.family) {
    case CodeFamily::kCount: {
      if (ReadsClock(code) ||
          (TakesDateStyle(code) &&
           DateStyleAfter(state->line, state->position) != 0)) {
        return SettledField();
      }
      const bool percent = TakesPercentSign(code) &&
                           PercentSignAfter(state->line, state->position);
      const int slot = CountSlot(code, percent);
      if (!state->valueTextKnown[slot]) return SettledField();
      if (percent) ++state->position;
      return SettledText(state->valueTexts[slot]);
    }
    case CodeFamily::kUserValue:
    case CodeFamily::kDayValue: {
      const int slot = ValueSlot(code);
      if (!state->valueTextKnown[slot]) return SettledField();
      return SettledText(state->valueTexts[slot]);
    }
    case CodeFamily::kUserHolder:
      return SettledText(
          sources.stats.user.holders[bbsdata::HolderIndex(letter)]);
    case CodeFamily::kDayDate:
      if (DateStyleAfter(state->line, state->position) != 0) {
        return SettledField();
      }
      return SettledText(
          sources.stats.history.dates[bbsdata::DateIndex(letter)]);
    default:
      return SettledField();
  }
}

// The text that a template shows for code (such as "!VA", "@DC" or "#A%"),
// formatted as FieldForCode formats it; empty when code is none.
text::Text CodeText(std::string_view code, const CodeSources& sources,
                    const platform::LocalTime& now);

// What a code's field holds, as far as its length goes.
enum class FieldKind : uint8_t {
  kNumber,        // a count, a value, a share or a ratio
  kName,          // a user's name, as "!N" codes show it
  kDate,          // a whole date
  kDatePart,      // the day, the month number or the year of a date
  kTemplateName,  // a month's or a weekday's name that templates define
  kTime,          // the clock's time
  kChart,         // a bar or a strip, as wide as its width code makes it
};

struct FieldReach {
  int length = 0;  // the most characters the field can have
  FieldKind kind = FieldKind::kNumber;
};

// The longest field that code can give, before any width code: with its
// "%" (percent, for "#A" and "#B") or its date style letter (style, 0 for
// none). Values reach the digits and sign their counters can have, names
// the 36 characters a holder keeps, dates MM/DD/YY (MM/DD/YYYY for "#H"),
// and the names that templates define the 20 characters a name keeps.
FieldReach LongestField(const Code& code, bool percent, char style);

}  // namespace bulletin
