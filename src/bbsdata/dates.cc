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
    byYear_[year] = static_cast<int8_t>((current_year - year + 200) % 100);
  }
  birthdayToday_ = BirthdayKey(today.month, today.day);
}

}  // namespace bbsdata
