#include "bbsdata/user_stats.h"

#include <cstring>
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
int16_t BirthDatePiece(const char* birth_date, int index) {
  unsigned tens = static_cast<unsigned char>(birth_date[index]) - '0';
  unsigned units = static_cast<unsigned char>(birth_date[index + 1]) - '0';
  // Two digits, the usual case, convert at once.
  if (tens <= 9 && units <= 9) return static_cast<int16_t>(tens * 10 + units);
  text::ParsedInteger parsed =
      text::ParseInteger(std::string_view(birth_date + index, 2));
  return static_cast<int16_t>(parsed.errorPosition == 0 ? parsed.value : 0);
}

// The pass ages every user, and the birth dates of a user file follow no
// pattern that a branch could learn, so the age is worked out without
// branches on them.
uint8_t AgeOn(const char* birth_date, const platform::LocalTime& today) {
  int current_year = today.year % 100;
  if (current_year < 0) current_year += 100;
  int birth_month = BirthDatePiece(birth_date, 0);
  int birth_day = BirthDatePiece(birth_date, 3);
  int birth_year = BirthDatePiece(birth_date, 6);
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

// The ages of one pass, all on the pass's day. A birth date whose six digit
// positions all hold digits (nearly every stored one) is aged from a table
// of the years and one comparison of month and day; any other goes the
// general way.
struct PassAges {
  const platform::LocalTime* today = nullptr;
  int64_t birthday_today = 0;  // month and day of today, as BirthdayKey
  int8_t by_year[100] = {};    // the age on the birthday, by birth year

  explicit PassAges(const platform::LocalTime& day) : today(&day) {
    int current_year = day.year % 100;
    if (current_year < 0) current_year += 100;
    for (int year = 0; year < 100; ++year) {
      by_year[year] = static_cast<int8_t>((current_year - year + 200) % 100);
    }
    birthday_today = BirthdayKey(day.month, day.day);
  }

  // Month and day in the order they compare: a later birthday in the year
  // has the greater key.
  static int64_t BirthdayKey(int64_t month, int64_t day) {
    return month * (int64_t{1} << 32) + day;
  }

  uint8_t Of(const char* birth_date) const {
    int month = 0, day = 0, year = 0;
    if (!DigitDatePieces(birth_date, &month, &day, &year)) {
      return AgeOn(birth_date, *today);
    }
    int age = by_year[year];
    age -= BirthdayKey(month, day) > birthday_today;
    return static_cast<uint8_t>(age < 0 ? 99 : age);
  }
};

double Quotient(double dividend, double divisor) {
  return divisor == 0.0 ? 0.0 : dividend / divisor;
}

// Strictly greater replaces, so of equal values the first user keeps it.
// The name is read from the record only when it is taken.
template <typename T>
void Offer(T value, T* entry, text::NameText* holder,
           const unsigned char* bytes) {
  if (value > *entry) {
    *entry = value;
    *holder = UserNameIn(bytes);
  }
}

// The pass compares 14 integer counters of each user with their maxima, and
// a user of a large file almost never beats one: the counters are loaded as
// they lie in the record into two vectors and compared with the maxima in
// a few instructions; only a user who beats some maximum goes through them
// one by one. 16-bit lanes: A, B, C, (the 2 bytes after C), G, H, P, Q,
// biased by 0x8000 so that a signed comparison orders them as unsigned;
// 32-bit lanes: E, F, J, K and M, N.
typedef int16_t Lanes16 __attribute__((vector_size(16)));
typedef int32_t Lanes32 __attribute__((vector_size(16)));
typedef uint64_t Words __attribute__((vector_size(16)));

uint64_t Load64(const unsigned char* bytes, int offset) {
  uint64_t word = 0;
  std::memcpy(&word, bytes + offset, sizeof word);
  return word;
}
uint64_t Load32(const unsigned char* bytes, int offset) {
  uint32_t word = 0;
  std::memcpy(&word, bytes + offset, sizeof word);
  return word;
}

constexpr Lanes16 kBias = {INT16_MIN, INT16_MIN, INT16_MIN, INT16_MIN,
                           INT16_MIN, INT16_MIN, INT16_MIN, INT16_MIN};

struct CounterLanes {
  Lanes16 small;  // A, B, C, -, G, H, P, Q
  Lanes32 large;  // E, F, J, K
  Lanes32 more;   // M, N, -, -
};

CounterLanes LanesOf(const unsigned char* bytes) {
  static_assert(kUserCounterBAt == kUserCounterAAt + 2 &&
                kUserCounterCAt == kUserCounterAAt + 4 &&
                kUserCounterHAt == kUserCounterGAt + 2 &&
                kUserCounterQAt == kUserCounterPAt + 2 &&
                kUserCounterFAt == kUserCounterEAt + 4 &&
                kUserCounterKAt == kUserCounterJAt + 4 &&
                kUserCounterNAt == kUserCounterMAt + 4,
                "the counters lie in pairs and threes");
  CounterLanes lanes;
  Words small = {Load64(bytes, kUserCounterAAt),
                 Load32(bytes, kUserCounterGAt) |
                     Load32(bytes, kUserCounterPAt) << 32};
  lanes.small = reinterpret_cast<Lanes16>(small) ^ kBias;
  Words large = {Load64(bytes, kUserCounterEAt), Load64(bytes, kUserCounterJAt)};
  lanes.large = reinterpret_cast<Lanes32>(large);
  Words more = {Load64(bytes, kUserCounterMAt), 0};
  lanes.more = reinterpret_cast<Lanes32>(more);
  return lanes;
}

// The maxima in the lanes of LanesOf; the unused lanes hold the greatest
// value, which no counter beats.
CounterLanes MaximaOf(const UserSection& s) {
  CounterLanes m;
  m.small = Lanes16{static_cast<int16_t>(s.a), static_cast<int16_t>(s.b),
                    static_cast<int16_t>(s.c), INT16_MAX,
                    static_cast<int16_t>(s.g), static_cast<int16_t>(s.h),
                    static_cast<int16_t>(s.p), static_cast<int16_t>(s.q)} ^
            Lanes16{INT16_MIN, INT16_MIN, INT16_MIN, 0,
                    INT16_MIN, INT16_MIN, INT16_MIN, INT16_MIN};
  m.large = Lanes32{s.e, s.f, s.j, s.k};
  m.more = Lanes32{s.m, s.n, INT32_MAX, INT32_MAX};
  return m;
}

bool BeatsAMaximum(const CounterLanes& user, const CounterLanes& maxima) {
  Lanes32 beaten = reinterpret_cast<Lanes32>(user.small > maxima.small) |
                   (user.large > maxima.large) | (user.more > maxima.more);
  Words words = reinterpret_cast<Words>(beaten);
  return (words[0] | words[1]) != 0;
}

}  // namespace

uint8_t UserAge(const UserRecord& user, const platform::LocalTime& today) {
  return AgeOn(user.birthDate, today);
}

double UserRatio(const UserRecord& user, char ratio) {
  switch (ratio) {
    case 'D':
      return Quotient(user.counterQ, user.counterA);
    case 'I':
      return Quotient(user.counterH, user.counterG);
    case 'L':
      return Quotient(user.counterK, user.counterJ);
  }
  return 0.0;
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
  const PassAges ages(today);
  const uint8_t low = run::g_job.lowSecurityLevel;
  const uint8_t high = run::g_job.highSecurityLevel;
  const unsigned high_bound = high == 0 ? 256u : high;  // 0: no high level
  const unsigned levels_between =
      high_bound > low + 1u ? high_bound - low - 1u : 0u;
  text::NameText* holder = s.holders;
  auto held = [holder](char letter) { return &holder[HolderIndex(letter)]; };

  CounterLanes maxima = MaximaOf(s);
  unsigned char across[kUserRecordSize];
  for (;;) {
    const std::string_view records =
        NextRecords(&file, console::FileKind::kUsers, across, kUserRecordSize);
    if (records.empty()) break;
    const unsigned char* const first =
        reinterpret_cast<const unsigned char*>(records.data());
    for (size_t at = 0; at < records.size(); at += kUserRecordSize) {
      const unsigned char* const bytes = first + at;
      // Each field is read where it is needed, straight from the record:
      // the pass does no more than the comparisons ask for.
      const uint8_t flags = bytes[kUserFlagsAt];
      if ((flags & 0x03) != 0) continue;
      // Counted: above the low level and, when there is one, below the
      // high level; as one unsigned comparison, level - low - 1 below the
      // count of levels between them.
      const unsigned level = bytes[kUserSecurityLevelAt];
      if (level - low - 1 >= levels_between) continue;

      ++s.countedUsers;
      // Clearing bit 5 upper-cases "m" and "f" and turns no other byte into
      // "M" or "F".
      const unsigned sex = bytes[kUserSexAt] & 0xDFu;
      s.maleCount += sex == 'M';
      s.femaleCount += sex == 'F';
      const uint8_t age =
          ages.Of(reinterpret_cast<const char*>(bytes + kUserBirthDateAt + 1));
      s.ageSum += age;

      if (BeatsAMaximum(LanesOf(bytes), maxima)) {
        Offer(LoadU16(bytes, kUserCounterAAt), &s.a, held('A'), bytes);
        Offer(LoadU16(bytes, kUserCounterBAt), &s.b, held('B'), bytes);
        Offer(LoadU16(bytes, kUserCounterCAt), &s.c, held('C'), bytes);
        Offer(LoadI32(bytes, kUserCounterEAt), &s.e, held('E'), bytes);
        Offer(LoadI32(bytes, kUserCounterFAt), &s.f, held('F'), bytes);
        Offer(LoadU16(bytes, kUserCounterGAt), &s.g, held('G'), bytes);
        Offer(LoadU16(bytes, kUserCounterHAt), &s.h, held('H'), bytes);
        Offer(LoadI32(bytes, kUserCounterJAt), &s.j, held('J'), bytes);
        Offer(LoadI32(bytes, kUserCounterKAt), &s.k, held('K'), bytes);
        Offer(LoadI32(bytes, kUserCounterMAt), &s.m, held('M'), bytes);
        Offer(LoadI32(bytes, kUserCounterNAt), &s.n, held('N'), bytes);
        Offer(LoadU16(bytes, kUserCounterPAt), &s.p, held('P'), bytes);
        Offer(LoadU16(bytes, kUserCounterQAt), &s.q, held('Q'), bytes);
        maxima = MaximaOf(s);
      }
      Offer(Quotient(LoadU16(bytes, kUserCounterQAt),
                     LoadU16(bytes, kUserCounterAAt)),
            &s.d, held('D'), bytes);
      Offer(Quotient(LoadU16(bytes, kUserCounterHAt),
                     LoadU16(bytes, kUserCounterGAt)),
            &s.i, held('I'), bytes);
      Offer(Quotient(LoadI32(bytes, kUserCounterKAt),
                     LoadI32(bytes, kUserCounterJAt)),
            &s.l, held('L'), bytes);
      Offer(uint8_t{bytes[kUserCounterRAt]}, &s.r, held('R'), bytes);
      if (age < s.s) {  // youngest: strictly less, so ties keep the first
        s.s = age;
        *held('S') = UserNameIn(bytes);
      }
      Offer(age, &s.t, held('T'), bytes);
    }
  }
  run::CloseOrEnd(&file);

  // Nobody counted (or the youngest had no name): no youngest age to show.
  if (held('S')->empty()) s.s = 0;
}

}  // namespace bbsdata
