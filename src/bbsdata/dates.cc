#include "bbsdata/dates.h"

#include "text/characters.h"
#include "text/number.h"

namespace bbsdata {

int DatePiece(std::string_view date, size_t index) {
  if (index >= date.size()) return 0;
  if (index + 1 < date.size() && text::IsDigit(date[index]) &&
      text::IsDigit(date[index + 1])) {
    return (date[index] - '0') * 10 + (date[index + 1] - '0');
  }
  text::ParsedInteger parsed = text::ParseInteger(date.substr(index, 2));
  return parsed.errorPosition == 0 ? parsed.value : 0;
}

// The pass ages every user, and the birth dates of a user file follow no
// pattern that a branch could learn, so the age is worked out without
// branches on them.
uint8_t AgeOn(const char* birth_date, const platform::LocalTime& today) {
  const std::string_view stored(birth_date, 8);
  int current_year = today.year % 100;
  if (current_year < 0) current_year += 100;
  int birth_month = DatePiece(stored, 0);
  int birth_day = DatePiece(stored, 3);
  int birth_year = DatePiece(stored, 6);
  // Two-digit years: a birth year above the current one lies in the
  // previous century, so the difference is taken modulo 100. A piece is
  // -9 to 99, so the difference plus 200 is never negative.
  int age = (current_year - birth_year + 200) % 100;
  // The birthday itself counts as reached.
  bool before_birthday =
      (birth_month > today.month) |
      ((birth_month == today.month) & (today.day < birth_day));
  age -= before_birthday;
  // A birth date later this year than today: the age wraps to 99 rather
  // than go below 0.
  if (age < 0) age = 99;
  return static_cast<uint8_t>(age);
}

AgeTable::AgeTable(const platform::LocalTime& today) : today_(today) {
  int current_year = today.year % 100;
  if (current_year < 0) current_year += 100;
  for (int year = 0; year < 100; ++year) {
    byYear_[year] = static_cast<uint8_t>((current_year - year + 200) % 100);
  }
  birthdayToday_ = BirthdayKey(today.month, today.day);
}

// The year is counted from March so that a leap day ends it.
int64_t DayNumber(int64_t year, int month, int day) {
  if (month <= 2) --year;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t of_era = year - era * 400;
  const int64_t of_year =
      (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t of_cycle = of_era * 365 + of_era / 4 - of_era / 100 + of_year;
  return era * 146097 + of_cycle;
}

namespace {

struct Date {
  int64_t year;
  int month, day;
};

Date DateOfDayNumber(int64_t number) {
  const int64_t era = (number >= 0 ? number : number - 146096) / 146097;
  const int64_t of_cycle = number - era * 146097;
  const int64_t of_era =
      (of_cycle - of_cycle / 1460 + of_cycle / 36524 - of_cycle / 146096) / 365;
  const int64_t of_year = of_cycle - (365 * of_era + of_era / 4 - of_era / 100);
  const int64_t month_index = (5 * of_year + 2) / 153;
  const int day = static_cast<int>(of_year - (153 * month_index + 2) / 5 + 1);
  const int month =
      static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  return Date{of_era + era * 400 + (month <= 2), month, day};
}

void AppendTwoDigits(int64_t value, text::DateText* date) {
  const int two = static_cast<int>(((value % 100) + 100) % 100);
  date->Append(static_cast<char>('0' + two / 10));
  date->Append(static_cast<char>('0' + two % 10));
}

}  // namespace

text::DateText WindowStart(const platform::LocalTime& today, int days) {
  const int64_t first = DayNumber(today.year, today.month, today.day) - days;
  const int64_t earliest = DayNumber(1980, 1, 1);
  const Date start = DateOfDayNumber(first < earliest ? earliest : first);
  text::DateText date;
  AppendTwoDigits(start.month, &date);
  date.Append('/');
  AppendTwoDigits(start.day, &date);
  date.Append('/');
  AppendTwoDigits(start.year, &date);
  return date;
}

}  // namespace bbsdata
