#include "bulletin/codes.h"

#include <cstdint>

#include "bulletin/field_format.h"
#include "text/number.h"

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

// A zero never shows with a minus sign, whatever sign IEEE gave it.
text::Text RealText(double value, int decimals) {
  if (value == 0) value = 0;
  return text::FormatReal(value, decimals);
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
      return RealText(u.d, 1);
    case 'E':
      return text::FormatInteger(u.e);
    case 'F':
      return text::FormatInteger(u.f);
    case 'G':
      return text::FormatInteger(u.g);
    case 'H':
      return text::FormatInteger(u.h);
    case 'I':
      return RealText(u.i, 1);
    case 'J':
      return text::FormatInteger(u.j);
    case 'K':
      return text::FormatInteger(u.k);
    case 'L':
      return RealText(u.l, 1);
    case 'M':
      return text::FormatInteger(u.m);
    case 'N':
      return text::FormatInteger(u.n);
    // N is also shown in units of 60.
    case 'O':
      return RealText(static_cast<double>(u.n) / 60, 0);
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
      if (u.countedUsers == 0) return text::Text("0");
      return RealText(static_cast<double>(u.ageSum) / u.countedUsers, 0);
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
// counters (whole numbers that the 12 digits of a real hold exactly) as
// integers.
text::Text UserCounterText(double value, char letter) {
  switch (letter) {
    case 'D':
    case 'I':
    case 'L':
      return RealText(value, 1);
    case 'O':
      return RealText(value / 60, 0);
  }
  return RealText(value, 0);
}

// A place of a ranking: its value or its holder, empty when the place has
// no entry. O is a place of N; B, of A, as a share of the day.
text::Text PlaceText(ScanState* state, const Code& code,
                     const bbsdata::StatsTable& stats) {
  ++state->placeCodes;
  const char letter = code.letter;
  switch (code.family) {
    case CodeFamily::kUserPlaceValue:
    case CodeFamily::kUserPlaceHolder: {
      const bbsdata::UserPlace* place = bbsdata::UserPlaceAt(
          stats.user, letter == 'O' ? 'N' : letter, code.place);
      if (place == nullptr) return text::Text();
      ++state->placesTaken;
      if (code.family == CodeFamily::kUserPlaceHolder) return place->name;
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
        return RealText(bbsdata::RatioOfTotals(u, letter), 1);
      }
      return text::FormatLongInteger(u.totals[letter - 'A']);
    case CodeFamily::kUserAverage:
      return RealText(bbsdata::UserAverage(u, letter), 1);
    case CodeFamily::kDayTotal:
      return text::FormatLongInteger(h.totals[bbsdata::DateIndex(letter)]);
    default:
      // The average of A as a share of the day's 1440 minutes.
      if (letter == 'B') {
        return PercentText(h.totals[bbsdata::DateIndex('A')],
                           int64_t{h.dayCount} * 1440);
      }
      return RealText(bbsdata::DayAverage(h, letter), 1);
  }
}

text::Text TwelveHourTime(const platform::LocalTime& now) {
  int hour = now.hour % 12 == 0 ? 12 : now.hour % 12;
  text::Text t = text::FormatInteger(hour);
  t.Append(':');
  t.Append(TwoDigitText(static_cast<uint16_t>(now.minute)).view());
  t.Append(now.hour < 12 ? 'a' : 'p');
  return t;
}

text::Text TwentyFourHourTime(const platform::LocalTime& now) {
  text::Text t = text::FormatInteger(now.hour);
  t.Append(':');
  t.Append(TwoDigitText(static_cast<uint16_t>(now.minute)).view());
  return t;
}

text::Text DateText(const platform::LocalTime& now) {
  text::Text t = TwoDigitText(static_cast<uint16_t>(now.month));
  t.Append('/');
  t.Append(TwoDigitText(static_cast<uint16_t>(now.day)).view());
  t.Append('/');
  t.Append(text::FormatInteger(now.year).view());
  return t;
}

// For "#A" and "#B": a "%" right after the letter, within the line, is
// consumed and asks for the share of the M and F counts instead.
bool TakePercentSign(ScanState* state) {
  if (state->position >= state->line.size()) return false;
  if (state->line.At(state->position + 1) != '%') return false;
  ++state->position;
  return true;
}

text::Text CountOrClockText(ScanState* state, char letter,
                            const CodeSources& sources,
                            const platform::LocalTime& now) {
  const bbsdata::UserSection& u = sources.stats.user;
  int64_t both = int64_t{u.maleCount} + u.femaleCount;
  switch (letter) {
    case 'A':
      if (TakePercentSign(state)) return PercentText(u.maleCount, both);
      return CountText(u.maleCount);
    case 'B':
      if (TakePercentSign(state)) return PercentText(u.femaleCount, both);
      return CountText(u.femaleCount);
    case 'C':
      return CountText(u.countedUsers);
    case 'D':
      return text::FormatInteger(sources.stats.history.dayCount);
    case 'E':
      return text::FormatInteger(sources.system.systemCounter);
    case 'F':
      return TwelveHourTime(now);
    case 'G':
      return TwentyFourHourTime(now);
    case 'H':
      return DateText(now);
    case 'I':
      if (now.weekday < 0 || now.weekday > 6) return text::Text();
      return sources.names.weekdays[now.weekday];
    case 'J':
      return PercentText(u.q, sources.system.systemCounter);
    case 'K':
      return text::FormatInteger(sources.job.lowSecurityLevel);
    case 'L':
      return text::FormatInteger(sources.job.highSecurityLevel);
    case 'M':
      return sources.job.dateToIgnore;
  }
  return text::Text();
}

}  // namespace

void FieldForCode(ScanState* state, const Code& code,
                  const CodeSources& sources, const platform::LocalTime& now) {
  state->field.Clear();
  const char letter = code.letter;
  switch (code.family) {
    case CodeFamily::kCount:
      state->field.Assign(CountOrClockText(state, letter, sources, now).view());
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
      state->field.Assign(PlaceText(state, code, sources.stats).view());
      return;
    case CodeFamily::kUserTotal:
    case CodeFamily::kUserAverage:
    case CodeFamily::kDayTotal:
    case CodeFamily::kDayAverage:
      state->field.Assign(TotalText(code, sources.stats).view());
      return;
    case CodeFamily::kNone:
      return;
  }
}

}  // namespace bulletin
