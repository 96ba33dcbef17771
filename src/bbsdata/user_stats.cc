#include "bbsdata/user_stats.h"

#include <string_view>

#include "bbsdata/record_file.h"
#include "bbsdata/stats_table.h"
#include "console/errors.h"
#include "console/panel.h"
#include "platform/file.h"
#include "run/file_access.h"
#include "run/settings.h"
#include "text/number.h"
#include "text/short_string.h"

namespace bbsdata {
namespace {

// The two characters at 0-based index of the birth date's eight stored
// positions as a number, or 0 when they do not convert ("5/" or "5 " do
// not; " 5" does).
int16_t BirthDatePiece(const UserRecord& user, int index) {
  char tens = user.birthDate[index];
  char units = user.birthDate[index + 1];
  // Two digits, the usual case, convert at once.
  if (tens >= '0' && tens <= '9' && units >= '0' && units <= '9') {
    return static_cast<int16_t>((tens - '0') * 10 + (units - '0'));
  }
  text::ParsedInteger parsed =
      text::ParseInteger(std::string_view(user.birthDate + index, 2));
  return static_cast<int16_t>(parsed.errorPosition == 0 ? parsed.value : 0);
}

// Strictly greater replaces, so of equal values the first user keeps it.
template <typename T>
void Offer(T value, T* entry, text::NameText* holder, std::string_view name) {
  if (value > *entry) {
    *entry = value;
    *holder = name;
  }
}

}  // namespace

uint8_t UserAge(const UserRecord& user, const platform::LocalTime& today) {
  int current_year = today.year % 100;
  if (current_year < 0) current_year += 100;
  int birth_month = BirthDatePiece(user, 0);
  int birth_day = BirthDatePiece(user, 3);
  int birth_year = BirthDatePiece(user, 6);
  // Two-digit years: a birth year above the current one lies in the
  // previous century, so the difference is taken modulo 100.
  int age = (current_year - birth_year) % 100;
  if (age < 0) age += 100;
  // The birthday itself counts as reached.
  if (birth_month > today.month ||
      (birth_month == today.month && today.day < birth_day)) {
    --age;
  }
  // A birth date later this year than today: the age wraps to 99 rather
  // than go below 0.
  if (age < 0) age = 99;
  return static_cast<uint8_t>(age);
}

double UserRatio(const UserRecord& user, char ratio) {
  double dividend = 0.0;
  double divisor = 0.0;
  switch (ratio) {
    case 'D':
      dividend = user.counterQ;
      divisor = user.counterA;
      break;
    case 'I':
      dividend = user.counterH;
      divisor = user.counterG;
      break;
    case 'L':
      dividend = user.counterK;
      divisor = user.counterJ;
      break;
    default:
      return 0.0;
  }
  return divisor == 0.0 ? 0.0 : dividend / divisor;
}

void GatherUserStats() {
  console::ShowStatus("Reading Kestrane user file (USERS.DAT)", 11);
  platform::File file;
  run::OpenWithRetries(&file, text::Join(g_config.dataDirectory, "USERS.DAT"),
                       console::FileKind::kUsers);

  UserSection& s = g_stats.user;
  s = UserSection();  // the pass's starting values: all 0 or empty, S 255
  // Today is read once per pass rather than once per user: the clock
  // lookup would cost about a quarter of the pass on a large BBS, and every
  // user of one pass is aged on the same day.
  const platform::LocalTime today = platform::Now();
  const uint8_t low = run::g_job.lowSecurityLevel;
  const uint8_t high = run::g_job.highSecurityLevel;
  text::NameText* holder = s.holders;
  auto held = [holder](char letter) { return &holder[HolderIndex(letter)]; };

  unsigned char scratch[kUserRecordSize];
  UserRecord user;  // its name stays empty: names are read in place
  for (;;) {
    const unsigned char* bytes =
        NextRecord(&file, console::FileKind::kUsers, scratch, kUserRecordSize);
    if (bytes == nullptr) break;
    DecodeUserFigures(bytes, &user);
    if ((user.flags & 0x02) != 0) continue;
    if ((user.flags & 0x01) != 0) continue;
    if (user.securityLevel <= low) continue;
    if (high != 0 && user.securityLevel >= high) continue;

    ++s.countedUsers;
    char sex = text::UpperCaseChar(user.sexLetter);
    if (sex == 'M') ++s.maleCount;
    if (sex == 'F') ++s.femaleCount;
    const uint8_t age = UserAge(user, today);
    s.ageSum += age;

    const std::string_view name = UserNameIn(bytes);
    Offer(user.counterA, &s.a, held('A'), name);
    Offer(user.counterB, &s.b, held('B'), name);
    Offer(user.counterC, &s.c, held('C'), name);
    Offer(UserRatio(user, 'D'), &s.d, held('D'), name);
    Offer(user.counterE, &s.e, held('E'), name);
    Offer(user.counterF, &s.f, held('F'), name);
    Offer(user.counterG, &s.g, held('G'), name);
    Offer(user.counterH, &s.h, held('H'), name);
    Offer(UserRatio(user, 'I'), &s.i, held('I'), name);
    Offer(user.counterJ, &s.j, held('J'), name);
    Offer(user.counterK, &s.k, held('K'), name);
    Offer(UserRatio(user, 'L'), &s.l, held('L'), name);
    Offer(user.counterM, &s.m, held('M'), name);
    Offer(user.counterN, &s.n, held('N'), name);
    Offer(user.counterP, &s.p, held('P'), name);
    Offer(user.counterQ, &s.q, held('Q'), name);
    Offer(user.counterR, &s.r, held('R'), name);
    if (age < s.s) {  // youngest: strictly less, so ties keep the first
      s.s = age;
      *held('S') = name;
    }
    Offer(age, &s.t, held('T'), name);
  }
  run::CloseOrEnd(&file);

  // Nobody counted (or the youngest had no name): no youngest age to show.
  if (held('S')->empty()) s.s = 0;
}

}  // namespace bbsdata
