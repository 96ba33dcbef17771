#pragma once

// The MM/DD/YY dates of the BBS records: their pieces, and the age of a
// user on a given day. Each has one plain way, which says what the result
// is, and the passes' fast way over the common case, which gives the same
// result (the passes fuzzer compares the two).

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/clock.h"
#include "text/short_string.h"

namespace bbsdata {

// The two characters of date at 0-based index as a number, as the BBS
// converts them: -9 to 99, or 0 when they do not convert ("5/" or "5 " do
// not; " 5" does) or index lies past the end (one character left is
// converted alone).
int DatePiece(std::string_view date, size_t index);

// The fast way for a date's eight stored positions: when all six digit
// positions (0, 1, 3, 4, 6, 7) hold digits, as nearly every stored date
// does, sets the pieces at 0, 3 and 6 from one machine word and returns
// true; otherwise returns false and the caller goes the plain way.
inline bool DigitDatePieces(const char* stored, int* first, int* second,
                            int* third) {
  uint64_t word = 0;
  std::memcpy(&word, stored, sizeof word);
  // The digit positions (the bytes of the word in memory order, least
  // significant first), less '0'.
  constexpr uint64_t kDigitBytes = 0xFFFF00FFFF00FFFFull;
  const uint64_t digits =
      (word & kDigitBytes) ^ (0x3030303030303030ull & kDigitBytes);
  // A byte is a digit when it is 0 to 9: no high bit, and 0x76 more than
  // its low seven bits carries into no high bit.
  const uint64_t not_digits =
      (digits | ((digits & 0x7F7F7F7F7F7F7F7Full) +
                 (0x7676767676767676ull & kDigitBytes))) &
      (0x8080808080808080ull & kDigitBytes);
  if (not_digits != 0) return false;
  // Tens times ten plus units, for the three pieces at once: each lands in
  // the byte of its tens, and 99 at most spills into no other piece.
  constexpr uint64_t kTensBytes = 0x00FF0000FF0000FFull;
  const uint64_t pieces =
      (digits & kTensBytes) * 10 + ((digits >> 8) & kTensBytes);
  *first = static_cast<int>(pieces & 0xFF);
  *second = static_cast<int>((pieces >> 24) & 0xFF);
  *third = static_cast<int>((pieces >> 48) & 0xFF);
  return true;
}

// The age in whole years on today of a user born on the MM/DD/YY of the
// eight stored positions of birth_date (a piece that does not convert is
// 0). Two-digit years: the difference of the years is taken modulo 100,
// one less when the birthday has not been reached (the birthday itself
// counts as reached), and a result below 0 counts as 99. So the age is 0
// to 99.
uint8_t AgeOn(const char* birth_date, const platform::LocalTime& today);

// The fast way of AgeOn for one pass, all of whose users are aged on the
// same day: a birth date whose digit positions all hold digits is aged from
// a table of the years and one comparison of month and day; any other goes
// through AgeOn.
class AgeTable {
 public:
  explicit AgeTable(const platform::LocalTime& today);
  uint8_t Of(const char* birth_date) const {
    int month = 0, day = 0, year = 0;
    if (!DigitDatePieces(birth_date, &month, &day, &year)) {
      return AgeOn(birth_date, today_);
    }
    int age = byYear_[year];
    age -= BirthdayKey(month, day) > birthdayToday_;
    return static_cast<uint8_t>(age < 0 ? 99 : age);
  }

 private:
  // Month and day in the order they compare: a later birthday in the year
  // has the greater key.
  static int64_t BirthdayKey(int64_t month, int64_t day) {
    return month * (int64_t{1} << 32) + day;
  }

  platform::LocalTime today_;
  int64_t birthdayToday_ = 0;  // month and day of today, as BirthdayKey
  uint8_t byYear_[100] = {};   // the age on the birthday, by birth year
};

// Days since 03/01/0000 of the proleptic Gregorian calendar, so that the
// difference of two is the days between them.
int64_t DayNumber(int64_t year, int month, int day);

// The date days before today as MM/DD/YY, the first day of a window that
// ends today (0 days: today itself). Two-digit years cannot state a date
// before 01/01/1980, so an earlier one is 01/01/80.
text::DateText WindowStart(const platform::LocalTime& today, int days);

}  // namespace bbsdata
