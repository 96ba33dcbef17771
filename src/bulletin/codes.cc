#include "bulletin/codes.h"

#include <cstdint>

#include "bulletin/charts.h"
#include "bulletin/field_format.h"
#include "text/number.h"
#include "text/quotient.h"

namespace bulletin {
namespace {

// Counts are kept unsigned 32-bit; one beyond the signed range still shows
// its true value.
text::Text CountText(uint32_t count) {
  if (count <= INT32_MAX)
    return text::FormatInteger(static_cast<int32_t>(count));
  text::Text digits = text::FormatInteger(static_cast<int32_t>(count / 10));
  digits.Append(static_cast<char>('0' + count % 10));
  return digits;
}

// An exact value with one decimal or none.
text::Text FractionText(const bbsdata::Fraction& value, int decimals) {
  return text::FormatQuotient(value.dividend, value.divisor, decimals);
}

text::Text SumQuotientText(const bbsdata::SumQuotient& value) {
  return text::FormatQuotient(value.dividend, value.divisor, 1);
}

text::Text UserValueText(const bbsdata::UserSection& u, char letter) {
  switch (letter) {
    case 'A':
      return text::FormatInteger(u.a);
    case 'B':
      return text::FormatInteger(u.b);
    case 'C':
      return text::FormatInteger(u.c);
    case 'D':
      return FractionText(u.d, 1);
    case 'E':
      return text::FormatInteger(u.e);
    case 'F':
      return text::FormatInteger(u.f);
    case 'G':
      return text::FormatInteger(u.g);
    case 'H':
      return text::FormatInteger(u.h);
    case 'I':
      return FractionText(u.i, 1);
    case 'J':
      return text::FormatInteger(u.j);
    case 'K':
      return text::FormatInteger(u.k);
    case 'L':
      return FractionText(u.l, 1);
    case 'M':
      return text::FormatInteger(u.m);
    case 'N':
      return text::FormatInteger(u.n);
    // N is also shown in units of 60.
    case 'O':
      return text::FormatQuotient(u.n, 60, 0);
    case 'P':
      return text::FormatInteger(u.p);
    case 'Q':
      return text::FormatInteger(u.q);
    case 'R':
      return text::FormatInteger(u.r);
    case 'S':
      return text::FormatInteger(u.s);
    case 'T':
      return text::FormatInteger(u.t);
    case 'U':  // the average age of the counted users
      return text::FormatQuotient(u.ageSum, u.countedUsers, 0);
  }
  return text::Text();
}

text::Text HistoryValueText(const bbsdata::HistorySection& h, char letter) {
  switch (letter) {
    case 'A':
      return text::FormatInteger(h.a);
    case 'B':
      return PercentText(h.a, 1440);  // A's share of a day's minutes
    case 'K':
      return text::FormatInteger(h.k);
    case 'L':
      return text::FormatInteger(h.l);
  }
  if (letter >= 'C' && letter <= 'J') {
    return text::FormatInteger(h.c_to_j[letter - 'C']);
  }
  return text::Text();
}

// The text of a user counter's value as its plain code shows it: the
// ratios with one decimal, O (N in units of 60) as a whole number, the
// counters and ages as integers.
text::Text UserCounterText(const bbsdata::Fraction& value, char letter) {
  switch (letter) {
    case 'D':
    case 'I':
    case 'L':
      return FractionText(value, 1);
    case 'O':
      return text::FormatQuotient(value.dividend, value.divisor * 60, 0);
  }
  return FractionText(value, 0);
}

// A place of a ranking: its value or its holder, empty when the place has
// no entry. O is a place of N; B, of A, as a share of the day.
text::Text PlaceText(ScanState* state, const Code& code,
                     const bbsdata::StatsTable& stats) {
  ++state->placeCodes;
  const char letter = code.letter;
  switch (code.family) {
    case CodeFamily::kUserPlaceValue:
    case CodeFamily::kUserPlaceHolder:
    case CodeFamily::kUserRowValue: {
      const bbsdata::UserPlace* place = bbsdata::UserPlaceAt(
          stats.user, letter == 'O' ? 'N' : letter, code.place);
      if (place == nullptr) return text::Text();
      ++state->placesTaken;
      if (code.family == CodeFamily::kUserPlaceHolder) return place->name;
      if (code.family == CodeFamily::kUserRowValue) {
        return UserCounterText(
            bbsdata::HolderFigure(place->counters, code.counter), code.counter);
      }
      return UserCounterText(place->value, letter);
    }
    default: {
      const bbsdata::DayPlace* place = bbsdata::DayPlaceAt(
          stats.history, letter == 'B' ? 'A' : letter, code.place);
      if (place == nullptr) return text::Text();
      ++state->placesTaken;
      if (code.family == CodeFamily::kDayPlaceDate) return place->date;
      if (letter == 'B') return PercentText(place->value, 1440);
      return text::FormatInteger(place->value);
    }
  }
}

// The sums and averages over the counted users and days. The ratios' sums
// are the quotients of their counters' sums.
text::Text TotalText(const Code& code, const bbsdata::StatsTable& stats) {
  const char letter = code.letter;
  const bbsdata::UserSection& u = stats.user;
  const bbsdata::HistorySection& h = stats.history;
  switch (code.family) {
    case CodeFamily::kUserTotal:
      if (letter == 'D' || letter == 'I' || letter == 'L') {
        return SumQuotientText(bbsdata::RatioOfTotals(u, letter));
      }
      return text::FormatLongInteger(u.totals[letter - 'A']);
    case CodeFamily::kUserAverage:
      return SumQuotientText(bbsdata::UserAverage(u, letter));
    case CodeFamily::kDayTotal:
      return text::FormatLongInteger(h.totals[bbsdata::DateIndex(letter)]);
    default:
      // The average of A as a share of the day's 1440 minutes.
      if (letter == 'B') {
        return PercentText(h.totals[bbsdata::DateIndex('A')],
                           int64_t{h.dayCount} * 1440);
      }
      return SumQuotientText(bbsdata::DayAverage(h, letter));
  }
}

// A bar or a strip in the width of the width code that follows it (which
// ApplyWidthCode then consumes and aligns), or in its own width padded
// with spaces at its end. A bar is a place code: an unheld place, or one of
// 0 or less, gives a blank bar. O is a bar of N; B, of A.
text::Text ChartText(ScanState* state, const Code& code,
                     const bbsdata::StatsTable& stats) {
  const WidthCode width_code = WidthCodeAfter(state->line, state->position);
  const int default_width =
      code.family == CodeFamily::kDayStrip ? kStripWidth : kBarWidth;
  const int width = width_code.length > 0 ? width_code.width : default_width;
  const char letter = code.letter;
  text::Text chart;
  if (code.family == CodeFamily::kDayStrip) {
    chart = StripText(stats.history.days,
                      bbsdata::DateIndex(letter == 'B' ? 'A' : letter), width);
  } else {
    ++state->placeCodes;
    double value = 0, leader = 0;
    if (code.family == CodeFamily::kUserBar) {
      const char counter = letter == 'O' ? 'N' : letter;
      const bbsdata::UserPlace* place =
          bbsdata::UserPlaceAt(stats.user, counter, code.place);
      if (place != nullptr) {
        value = bbsdata::ToReal(place->value);
        leader = bbsdata::ToReal(
            bbsdata::UserPlaceAt(stats.user, counter, 1)->value);
        ++state->placesTaken;
      }
    } else {
      const char counter = letter == 'B' ? 'A' : letter;
      const bbsdata::DayPlace* place =
          bbsdata::DayPlaceAt(stats.history, counter, code.place);
      if (place != nullptr) {
        value = place->value;
        leader = bbsdata::DayPlaceAt(stats.history, counter, 1)->value;
        ++state->placesTaken;
      }
    }
    chart = BarText(BarHalfCells(value, leader, width));
  }
  if (width_code.length == 0) {
    while (chart.size() < width) chart.Append(' ');
  }
  return chart;
}

text::Text TwelveHourTime(const platform::LocalTime& now) {
  int hour = now.hour % 12 == 0 ? 12 : now.hour % 12;
  text::Text t;
  text::AppendInteger(&t, hour);
  t.Append(':');
  AppendTwoDigits(&t, static_cast<uint16_t>(now.minute));
  t.Append(now.hour < 12 ? 'a' : 'p');
  return t;
}

text::Text TwentyFourHourTime(const platform::LocalTime& now) {
  text::Text t;
  text::AppendInteger(&t, now.hour);
  t.Append(':');
  AppendTwoDigits(&t, static_cast<uint16_t>(now.minute));
  return t;
}

text::Text DateText(const platform::LocalTime& now) {
  text::Text t;
  AppendTwoDigits(&t, static_cast<uint16_t>(now.month));
  t.Append('/');
  AppendTwoDigits(&t, static_cast<uint16_t>(now.day));
  t.Append('/');
  text::AppendInteger(&t, now.year);
  return t;
}

// The day of a period's base as MM/DD/YYYY; empty without a period.
text::Text BaseDateText(const bbsdata::UserPeriod& period) {
  if (!period.active) return text::Text();
  platform::LocalTime day;
  day.year = period.baseYear;
  day.month = period.baseMonth;
  day.day = period.baseDay;
  return DateText(day);
}

// For "#A" and "#B": a "%" right after the letter, within the line, is
// consumed and asks for the share of the M and F counts instead.
bool TakePercentSign(ScanState* state) {
  if (!PercentSignAfter(state->line, state->position)) return false;
  ++state->position;
  return true;
}

// The "#" codes that read the clock, and "#I" also the template's names.
text::Text ClockText(char letter, const NameTables& names,
                     const platform::LocalTime& now) {
  switch (letter) {
    case 'F':
      return TwelveHourTime(now);
    case 'G':
      return TwentyFourHourTime(now);
    case 'H':
      return DateText(now);
    case 'I':
      if (now.weekday < 0 || now.weekday > 6) return text::Text();
      return names.weekdays[now.weekday];
  }
  return text::Text();
}

// The other "#" codes: counts, shares and the job's settings; percent
// asks for the share of "#A" or "#B".
text::Text TallyText(char letter, bool percent, const CodeSources& sources) {
  const bbsdata::UserSection& u = sources.stats.user;
  int64_t both = int64_t{u.maleCount} + u.femaleCount;
  switch (letter) {
    case 'A':
      if (percent) return PercentText(u.maleCount, both);
      return CountText(u.maleCount);
    case 'B':
      if (percent) return PercentText(u.femaleCount, both);
      return CountText(u.femaleCount);
    case 'C':
      return CountText(u.countedUsers);
    case 'D':
      return text::FormatInteger(sources.stats.history.dayCount);
    case 'E':
      return text::FormatInteger(sources.system.systemCounter);
    case 'J':
      return PercentText(u.q, sources.system.systemCounter);
    case 'K':
      return text::FormatInteger(sources.job.lowSecurityLevel);
    case 'L':
      return text::FormatInteger(sources.job.highSecurityLevel);
    case 'M':
      return sources.job.dateToIgnore;
    case 'N':
      return BaseDateText(u.period);
    case 'O':
      return u.period.active ? text::FormatInteger(u.period.days)
                             : text::Text();
  }
  return text::Text();
}

// Sets the field of a "#" code. Those that read neither the clock nor the
// names stay the same through a template (as the value codes do), so the
// text of each is made once.
void CountField(ScanState* state, const Code& code, const CodeSources& sources,
                const platform::LocalTime& now) {
  if (ReadsClock(code)) {
    state->field.Assign(ClockText(code.letter, sources.names, now).view());
    return;
  }
  const bool percent = TakesPercentSign(code) && TakePercentSign(state);
  const int slot = CountSlot(code, percent);
  if (!state->valueTextKnown[slot]) {
    state->valueTexts[slot] = TallyText(code.letter, percent, sources);
    state->valueTextKnown[slot] = true;
  }
  state->field.Assign(state->valueTexts[slot].view());
}

}  // namespace

void FieldForCode(ScanState* state, const Code& code,
                  const CodeSources& sources, const platform::LocalTime& now) {
  state->field.Clear();
  const char letter = code.letter;
  switch (code.family) {
    case CodeFamily::kCount:
      CountField(state, code, sources, now);
      return;
    case CodeFamily::kUserValue:
    case CodeFamily::kDayValue: {
      const int slot = ValueSlot(code);
      if (!state->valueTextKnown[slot]) {
        state->valueTexts[slot] =
            code.family == CodeFamily::kUserValue
                ? UserValueText(sources.stats.user, letter)
                : HistoryValueText(sources.stats.history, letter);
        state->valueTextKnown[slot] = true;
      }
      state->field.Assign(state->valueTexts[slot].view());
      return;
    }
    case CodeFamily::kUserHolder:
      state->field = sources.stats.user.holders[bbsdata::HolderIndex(letter)];
      return;
    case CodeFamily::kDayDate:
      state->field = sources.stats.history.dates[bbsdata::DateIndex(letter)];
      return;
    case CodeFamily::kUserPlaceValue:
    case CodeFamily::kUserPlaceHolder:
    case CodeFamily::kDayPlaceValue:
    case CodeFamily::kDayPlaceDate:
    case CodeFamily::kUserRowValue:
      state->field.Assign(PlaceText(state, code, sources.stats).view());
      return;
    case CodeFamily::kUserTotal:
    case CodeFamily::kUserAverage:
    case CodeFamily::kDayTotal:
    case CodeFamily::kDayAverage:
      state->field.Assign(TotalText(code, sources.stats).view());
      return;
    case CodeFamily::kUserBar:
    case CodeFamily::kDayBar:
    case CodeFamily::kDayStrip:
      state->field.Assign(ChartText(state, code, sources.stats).view());
      return;
    case CodeFamily::kNone:
      return;
  }
}

text::Text CodeText(std::string_view code, const CodeSources& sources,
                    const platform::LocalTime& now) {
  ScanState state;
  state.line = code;
  const Code found = CodeAt(state.line, 1);
  if (found.family == CodeFamily::kNone) return text::Text();
  state.position = static_cast<uint16_t>(found.length);
  FieldForCode(&state, found, sources, now);
  return state.field;
}

namespace {

// The longest texts of the value codes. Maxima start at 0 and only grow,
// so a 32-bit maximum has no sign: 2147483647. The ratio L divides two
// signed counters, so it reaches 2147483648.0; D and I divide 16-bit
// ones: 65535.0. N in units of 60 reaches 35791394, the share of the day
// 4551.0% (65535 minutes).
int LongestUserValue(char letter) {
  switch (letter) {
    case 'D':
    case 'I':
      return 7;
    case 'E':
    case 'F':
    case 'J':
    case 'K':
    case 'M':
    case 'N':
      return 10;
    case 'L':
      return 12;
    case 'O':
      return 8;
    case 'R':
    case 'S':
    case 'T':
    case 'U':  // ages and today's calls: a byte each
      return 3;
  }
  return 5;  // the 16-bit counters
}

// A row code shows a counter of a user that need not be the best, so the
// 32-bit ones, L and O may be negative: one more character for the sign.
int LongestRowValue(char letter) {
  const int longest = LongestUserValue(letter);
  switch (letter) {
    case 'E':
    case 'F':
    case 'J':
    case 'K':
    case 'L':
    case 'M':
    case 'N':
    case 'O':
      return longest + 1;
  }
  return longest;
}

int LongestDayValue(char letter) {
  if (letter == 'B') return 7;
  if (letter == 'K' || letter == 'L') return 10;
  return 5;
}

// A date of length characters, shaped by style.
FieldReach DateReach(int length, char style) {
  switch (style) {
    case 'D':
    case 'M':
      return FieldReach{2, FieldKind::kDatePart};
    case 'Y':
      return FieldReach{length == 10 ? 4 : 2, FieldKind::kDatePart};
    case 'T':
      return FieldReach{text::LabelText::kCapacity, FieldKind::kTemplateName};
  }
  return FieldReach{length, FieldKind::kDate};
}

FieldReach LongestCountOrClock(char letter, bool percent, char style) {
  switch (letter) {
    case 'A':
    case 'B':
      return FieldReach{percent ? 6 : 10, FieldKind::kNumber};  // 100.0%
    case 'C':
    case 'D':  // counts: 4294967295 users, 2147483647 days
      return FieldReach{10, FieldKind::kNumber};
    case 'E':  // the signed system counter
      return FieldReach{11, FieldKind::kNumber};
    case 'F':
      return FieldReach{6, FieldKind::kTime};  // 12:59p
    case 'G':
      return FieldReach{5, FieldKind::kTime};  // 23:59
    case 'H':
      return DateReach(10, style);
    case 'I':
      return FieldReach{text::LabelText::kCapacity, FieldKind::kTemplateName};
    case 'J':  // a share of the signed system counter: -6553500.0%
      return FieldReach{11, FieldKind::kNumber};
    case 'K':
    case 'L':
      return FieldReach{3, FieldKind::kNumber};
    case 'M':
      return DateReach(text::DateText::kCapacity, style);
    case 'N':
      return DateReach(10, style);
    case 'O':  // the days from a base to today
      return FieldReach{10, FieldKind::kNumber};
  }
  return FieldReach();
}

// A sum over at most 2^32 users or 2^31 days, in 64-bit arithmetic: 15
// digits for a 16-bit counter, 13 for the 8-bit R, 19 and a sign for a
// 32-bit one; the ratio of two sums has 11 digits at most, a point and a
// decimal.
int LongestTotal(const Code& code) {
  const char letter = code.letter;
  if (code.family == CodeFamily::kUserTotal) {
    if (letter == 'D' || letter == 'I' || letter == 'L') return 14;
    if (letter == 'R') return 13;
    return LongestUserValue(letter) == 10 ? 20 : 15;
  }
  return letter == 'K' || letter == 'L' ? 20 : 15;
}

}  // namespace

FieldReach LongestField(const Code& code, bool percent, char style) {
  switch (code.family) {
    case CodeFamily::kUserValue:
      return FieldReach{LongestUserValue(code.letter), FieldKind::kNumber};
    case CodeFamily::kUserHolder:
      return FieldReach{text::NameText::kCapacity, FieldKind::kName};
    case CodeFamily::kDayValue:
      return FieldReach{LongestDayValue(code.letter), FieldKind::kNumber};
    case CodeFamily::kDayDate:
      return DateReach(text::DateText::kCapacity, style);
    case CodeFamily::kCount:
      return LongestCountOrClock(code.letter, percent, style);
    case CodeFamily::kUserPlaceValue:
      return FieldReach{LongestUserValue(code.letter), FieldKind::kNumber};
    case CodeFamily::kUserPlaceHolder:
      return FieldReach{text::NameText::kCapacity, FieldKind::kName};
    case CodeFamily::kUserRowValue:
      return FieldReach{LongestRowValue(code.counter), FieldKind::kNumber};
    case CodeFamily::kDayPlaceValue:
      return FieldReach{LongestDayValue(code.letter), FieldKind::kNumber};
    case CodeFamily::kDayPlaceDate:
      return DateReach(text::DateText::kCapacity, style);
    case CodeFamily::kUserTotal:
    case CodeFamily::kDayTotal:
      return FieldReach{LongestTotal(code), FieldKind::kNumber};
    case CodeFamily::kUserAverage:
      // An average lies within its counter's range, with one decimal.
      return FieldReach{LongestUserValue(code.letter) + 2, FieldKind::kNumber};
    case CodeFamily::kDayAverage:
      return FieldReach{
          code.letter == 'B' ? 7 : LongestDayValue(code.letter) + 2,
          FieldKind::kNumber};
    case CodeFamily::kUserBar:
    case CodeFamily::kDayBar:
      return FieldReach{kBarWidth, FieldKind::kChart};
    case CodeFamily::kDayStrip:
      return FieldReach{kStripWidth, FieldKind::kChart};
    case CodeFamily::kNone:
      break;
  }
  return FieldReach();
}

}  // namespace bulletin
