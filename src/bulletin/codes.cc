#include "bulletin/codes.h"

#include <cstdint>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/field_format.h"
#include "run/settings.h"
#include "text/number.h"

namespace bulletin {
namespace {

// Counts are kept unsigned 32-bit; one beyond the signed range still shows
// its true value.
text::Text CountText(uint32_t count) {
  if (count <= INT32_MAX) return text::FormatInteger(static_cast<int32_t>(count));
  text::Text digits = text::FormatInteger(static_cast<int32_t>(count / 10));
  digits.Append(static_cast<char>('0' + count % 10));
  return digits;
}

// A zero never shows with a minus sign, whatever sign IEEE gave it.
text::Text RealText(double value, int decimals) {
  if (value == 0) value = 0;
  return text::FormatReal(value, decimals);
}

text::Text UserValueText(char letter) {
  const bbsdata::UserSection& u = bbsdata::g_stats.user;
  switch (letter) {
    case 'A': return text::FormatInteger(u.a);
    case 'B': return text::FormatInteger(u.b);
    case 'C': return text::FormatInteger(u.c);
    case 'D': return RealText(u.d, 1);
    case 'E': return text::FormatInteger(u.e);
    case 'F': return text::FormatInteger(u.f);
    case 'G': return text::FormatInteger(u.g);
    case 'H': return text::FormatInteger(u.h);
    case 'I': return RealText(u.i, 1);
    case 'J': return text::FormatInteger(u.j);
    case 'K': return text::FormatInteger(u.k);
    case 'L': return RealText(u.l, 1);
    case 'M': return text::FormatInteger(u.m);
    case 'N': return text::FormatInteger(u.n);
    // N is also shown in units of 60.
    case 'O': return RealText(static_cast<double>(u.n) / 60, 0);
    case 'P': return text::FormatInteger(u.p);
    case 'Q': return text::FormatInteger(u.q);
    case 'R': return text::FormatInteger(u.r);
    case 'S': return text::FormatInteger(u.s);
    case 'T': return text::FormatInteger(u.t);
    case 'U':  // the average age of the counted users
      if (u.countedUsers == 0) return text::Text("0");
      return RealText(static_cast<double>(u.ageSum) / u.countedUsers, 0);
  }
  return text::Text();
}

text::Text HistoryValueText(char letter) {
  const bbsdata::HistorySection& h = bbsdata::g_stats.history;
  switch (letter) {
    case 'A': return text::FormatInteger(h.a);
    case 'B': return PercentText(h.a, 1440);  // A's share of a day's minutes
    case 'K': return text::FormatInteger(h.k);
    case 'L': return text::FormatInteger(h.l);
  }
  if (letter >= 'C' && letter <= 'J') {
    return text::FormatInteger(h.c_to_j[letter - 'C']);
  }
  return text::Text();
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
                            const platform::LocalTime& now) {
  const bbsdata::UserSection& u = bbsdata::g_stats.user;
  int64_t both = int64_t{u.maleCount} + u.femaleCount;
  switch (letter) {
    case 'A':
      if (TakePercentSign(state)) return PercentText(u.maleCount, both);
      return CountText(u.maleCount);
    case 'B':
      if (TakePercentSign(state)) return PercentText(u.femaleCount, both);
      return CountText(u.femaleCount);
    case 'C': return CountText(u.countedUsers);
    case 'D': return text::FormatInteger(bbsdata::g_stats.history.dayCount);
    case 'E': return text::FormatInteger(bbsdata::g_system.systemCounter);
    case 'F': return TwelveHourTime(now);
    case 'G': return TwentyFourHourTime(now);
    case 'H': return DateText(now);
    case 'I':
      if (now.weekday < 0 || now.weekday > 6) return text::Text();
      return g_names.weekdays[now.weekday];
    case 'J': return PercentText(u.q, bbsdata::g_system.systemCounter);
    case 'K': return text::FormatInteger(run::g_job.lowSecurityLevel);
    case 'L': return text::FormatInteger(run::g_job.highSecurityLevel);
    case 'M': return run::g_job.dateToIgnore;
  }
  return text::Text();
}

}  // namespace

void FieldForCode(ScanState* state, const platform::LocalTime& now) {
  const text::Text& line = state->line;
  int p = state->position;
  state->field.Clear();
  if (p < 2 || p > line.size()) return;
  char letter = text::UpperCaseChar(line.At(p));
  // A "#" code is two characters; the others are three, and their second
  // character is a letter, so the character before the last tells them apart.
  if (line.At(p - 1) == '#') {
    state->field.Assign(CountOrClockText(state, letter, now).view());
    return;
  }
  if (p < 3) return;
  char start = line.At(p - 2);
  char kind = text::UpperCaseChar(line.At(p - 1));
  if ((start == '!' || start == '@') && kind == 'V' && letter >= 'A' &&
      letter <= 'Z') {
    int slot = (start == '!' ? 0 : 26) + (letter - 'A');
    if (!state->valueTextKnown[slot]) {
      state->valueTexts[slot] =
          start == '!' ? UserValueText(letter) : HistoryValueText(letter);
      state->valueTextKnown[slot] = true;
    }
    state->field.Assign(state->valueTexts[slot].view());
  } else if (start == '!' && kind == 'N') {
    if (letter >= 'A' && letter <= 'T' && letter != 'O') {
      state->field = bbsdata::g_stats.user.holders[bbsdata::HolderIndex(letter)];
    }
  } else if (start == '@' && kind == 'D') {
    if (letter == 'A' || (letter >= 'C' && letter <= 'L')) {
      state->field = bbsdata::g_stats.history.dates[bbsdata::DateIndex(letter)];
    }
  }
}

bool IsDateCode(char start, char second, char third) {
  if (start == '#') return second == 'H' || second == 'M';
  return start == '@' && second == 'D' &&
         (third == 'A' || (third >= 'C' && third <= 'L'));
}

}  // namespace bulletin
