#pragma once

// The statistics the passes gather and the codes print. The user pass
// makes the user section, the history pass the history section; each pass
// builds its section afresh from its starting values. A maximum
// is replaced only by a strictly greater value, so of equal values the first
// record in file order keeps the holder.
//
// Beside each maximum a section keeps the ranking of its counter, places 1
// to 99: exactly the records that could hold the maximum (a value above 0;
// for the youngest an age below 255, for the oldest one above 0), the
// greater value first and of equal values the earlier record first, so
// that place 1 is always the holder of the maximum. It also keeps the sum
// of every counter over the counted records.

#include <cstdint>
#include <string_view>
#include <vector>

#include "bbsdata/fraction.h"
#include "text/short_string.h"

namespace bbsdata {

// The places a ranking keeps: 1 to kPlaces.
constexpr int kPlaces = 99;

// The counters of a place's holder as the user record holds them, for the
// codes that show another counter of the same caller: the 16-bit and 8-bit
// ones in the order A, B, C, R, G, H, P, Q, the 32-bit ones in the order
// E, F, J, K, M, N, and the age.
struct HolderCounters {
  uint16_t words[8] = {};
  int32_t longs[6] = {};
  uint8_t age = 0;
};

// The value of counter letter (A to R, S for the age) of a holder: the
// ratios D, I and L as the fractions of their counters (0 when the divisor
// is 0), O as N (which the codes show in units of 60); 0 for any other
// letter.
inline Fraction HolderFigure(const HolderCounters& counters, char letter) {
  auto word = [&](char c) -> int64_t {
    constexpr std::string_view kWords = "ABCRGHPQ";
    return counters.words[kWords.find(c)];
  };
  auto long_counter = [&](char c) -> int64_t {
    constexpr std::string_view kLongs = "EFJKMN";
    return counters.longs[kLongs.find(c)];
  };
  switch (letter) {
    case 'D':
      return Fraction::Of(word('Q'), word('A'));
    case 'I':
      return Fraction::Of(word('H'), word('G'));
    case 'L':
      return Fraction::Of(long_counter('K'), long_counter('J'));
    case 'O':
      return long_counter('N');
    case 'S':
      return counters.age;
    case 'A':
    case 'B':
    case 'C':
    case 'R':
    case 'G':
    case 'H':
    case 'P':
    case 'Q':
      return word(letter);
    case 'E':
    case 'F':
    case 'J':
    case 'K':
    case 'M':
    case 'N':
      return long_counter(letter);
  }
  return Fraction();
}

// One place of a user counter's ranking: the value (the counter's, the
// ratio for D, I and L, the age for S and T), the holder and the holder's
// counters.
struct UserPlace {
  Fraction value;
  text::NameText name;
  HolderCounters counters;
};

struct UserRanking {
  int size = 0;  // places 1 to size have an entry
  UserPlace places[kPlaces];
};

// One place of a daily counter's ranking: the day's value and its date.
struct DayPlace {
  int32_t value = 0;
  text::DateText date;
};

struct DayRanking {
  int size = 0;  // places 1 to size have an entry
  DayPlace places[kPlaces];
};

// The period of a job's user counters, when it has one: the day of the
// snapshot its gains count from, and the days from it to today.
struct UserPeriod {
  bool active = false;  // false: the counters as they stand, no period
  int baseYear = 0;     // full year, such as 2026
  int baseMonth = 0;    // 1 to 12
  int baseDay = 0;      // 1 to 31
  int32_t days = 0;     // 0 on the day of the base itself
};

struct UserSection {
  // Counts in unsigned 32-bit arithmetic, so a large BBS never wraps them.
  uint32_t countedUsers = 0;
  uint32_t maleCount = 0;    // sex letter M, either case
  uint32_t femaleCount = 0;  // sex letter F, either case
  int32_t ageSum = 0;
  uint16_t a = 0, b = 0, c = 0;
  Fraction d;
  int32_t e = 0, f = 0;
  uint16_t g = 0, h = 0;
  Fraction i;
  int32_t j = 0, k = 0;
  Fraction l;
  int32_t m = 0, n = 0;
  uint16_t p = 0, q = 0;
  uint8_t r = 0;
  uint8_t s = 255;  // youngest age; 0 after a pass that counted nobody
  uint8_t t = 0;    // oldest age
  // Holders of A to N and P to T, indexed by HolderIndex().
  text::NameText holders[19];
  // The rankings of A to N and P to T, indexed by HolderIndex(). S ranks the
  // lower age first.
  UserRanking rankings[19];
  // The sums of the counters over the counted users, in 64-bit arithmetic,
  // indexed by letter - 'A': A to C, E to H, J, K, M, N and P to R; the
  // other letters stay 0.
  int64_t totals[26] = {};
  UserPeriod period;
};

// Index into UserSection::holders for a letter A-N or P-T.
constexpr int HolderIndex(char letter) {
  return letter < 'O' ? letter - 'A' : letter - 'A' - 1;
}

// One counted day: its date as stored and its daily counters A and C to
// L, indexed by DateIndex().
struct CountedDay {
  text::DateText date;
  int32_t values[11] = {};
};

struct HistorySection {
  uint16_t a = 0;
  uint16_t c_to_j[8] = {};  // C, D, E, F, G, H, I, J
  int32_t k = 0, l = 0;
  // Dates of A and C to L, indexed by DateIndex().
  text::DateText dates[11];
  int32_t dayCount = 0;
  // The rankings and the sums over the counted days of A and C to L,
  // indexed by DateIndex().
  DayRanking rankings[11];
  int64_t totals[11] = {};
  // The counted days in file order (the order the board appends them,
  // oldest first), for the charts of the days: every one, or the latest
  // that the pass was asked to keep (day_window.h).
  std::vector<CountedDay> days;
};

// Index into HistorySection::dates for a letter A or C-L.
constexpr int DateIndex(char letter) {
  return letter == 'A' ? 0 : letter - 'B';
}

// The letters that have a sum over the counted users.
inline constexpr std::string_view kUserTotalLetters = "ABCEFGHJKMNPQR";

// Place (1 to kPlaces) of the ranking of user counter letter (A to N, P to
// T), or nullptr when the place has no entry.
inline const UserPlace* UserPlaceAt(const UserSection& section, char letter,
                                    int place) {
  const UserRanking& ranking = section.rankings[HolderIndex(letter)];
  return place >= 1 && place <= ranking.size ? &ranking.places[place - 1]
                                             : nullptr;
}

// Place (1 to kPlaces) of the ranking of daily counter letter (A, C to L),
// or nullptr when the place has no entry.
inline const DayPlace* DayPlaceAt(const HistorySection& section, char letter,
                                  int place) {
  const DayRanking& ranking = section.rankings[DateIndex(letter)];
  return place >= 1 && place <= ranking.size ? &ranking.places[place - 1]
                                             : nullptr;
}

// A quotient of two sums, which may need all 64 bits each: it is only
// shown, never compared. A divisor of 0 makes the quotient 0.
struct SumQuotient {
  int64_t dividend = 0;
  int64_t divisor = 0;
};

// The sum of a ratio's dividends over the sum of its divisors (D: Q over A,
// the board's messages per call; I: H over G; L: K over J).
inline SumQuotient RatioOfTotals(const UserSection& section, char letter) {
  const char dividend = letter == 'D' ? 'Q' : letter == 'I' ? 'H' : 'K';
  const char divisor = letter == 'D' ? 'A' : letter == 'I' ? 'G' : 'J';
  return SumQuotient{section.totals[dividend - 'A'],
                     section.totals[divisor - 'A']};
}

// The sum of counter letter over the number of counted users.
inline SumQuotient UserAverage(const UserSection& section, char letter) {
  return SumQuotient{section.totals[letter - 'A'],
                     int64_t{section.countedUsers}};
}

// The sum of daily counter letter (A, C to L) over the number of counted
// days (none when the count is not above 0).
inline SumQuotient DayAverage(const HistorySection& section, char letter) {
  return SumQuotient{section.totals[DateIndex(letter)],
                     section.dayCount <= 0 ? 0 : int64_t{section.dayCount}};
}

// The user section before any pass: everything zero or empty, the
// youngest age 0 as after a pass that counted nobody.
inline UserSection UserSectionBeforeAnyPass() {
  UserSection section;
  section.s = 0;
  return section;
}

// A new table is the start state: everything zero or empty, S 0.
struct StatsTable {
  UserSection user = UserSectionBeforeAnyPass();
  HistorySection history;
};

}  // namespace bbsdata
