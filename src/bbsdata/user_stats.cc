#include "bbsdata/user_stats.h"

#include <cstring>

#include "bbsdata/dates.h"
#include "io/record_file.h"

namespace bbsdata {
namespace {

// Strictly greater replaces, so of equal values the first user keeps it.
// The name is read from the record only when it is taken.
template <typename T>
void Offer(T value, T* entry, text::NameText* holder, const UserView& user) {
  if (value > *entry) {
    *entry = value;
    *holder = user.Name();
  }
}

text::NameText* Held(UserSection* s, char letter) {
  return &s->holders[HolderIndex(letter)];
}

// Counts the user, by sex too, and adds the age.
void Count(const UserView& user, uint8_t age, UserSection* s) {
  ++s->countedUsers;
  // Clearing bit 5 upper-cases "m" and "f" and turns no other byte into
  // "M" or "F".
  const unsigned sex = static_cast<unsigned char>(user.SexLetter()) & 0xDFu;
  s->maleCount += sex == 'M';
  s->femaleCount += sex == 'F';
  s->ageSum += age;
}

// The 13 integer counters, which a user of a large file almost never beats.
void OfferIntegerCounters(const UserView& user, UserSection* s) {
  Offer(user.CounterA(), &s->a, Held(s, 'A'), user);
  Offer(user.CounterB(), &s->b, Held(s, 'B'), user);
  Offer(user.CounterC(), &s->c, Held(s, 'C'), user);
  Offer(user.CounterE(), &s->e, Held(s, 'E'), user);
  Offer(user.CounterF(), &s->f, Held(s, 'F'), user);
  Offer(user.CounterG(), &s->g, Held(s, 'G'), user);
  Offer(user.CounterH(), &s->h, Held(s, 'H'), user);
  Offer(user.CounterJ(), &s->j, Held(s, 'J'), user);
  Offer(user.CounterK(), &s->k, Held(s, 'K'), user);
  Offer(user.CounterM(), &s->m, Held(s, 'M'), user);
  Offer(user.CounterN(), &s->n, Held(s, 'N'), user);
  Offer(user.CounterP(), &s->p, Held(s, 'P'), user);
  Offer(user.CounterQ(), &s->q, Held(s, 'Q'), user);
}

// The ratios, R, and the youngest and oldest ages.
void OfferTheRest(const UserView& user, uint8_t age, UserSection* s) {
  Offer(user.RatioD(), &s->d, Held(s, 'D'), user);
  Offer(user.RatioI(), &s->i, Held(s, 'I'), user);
  Offer(user.RatioL(), &s->l, Held(s, 'L'), user);
  Offer(user.CounterR(), &s->r, Held(s, 'R'), user);
  if (age < s->s) {  // youngest: strictly less, so ties keep the first
    s->s = age;
    *Held(s, 'S') = user.Name();
  }
  Offer(age, &s->t, Held(s, 'T'), user);
}

// Counted: not flagged out, above the low level and, when there is one,
// below the high level.
class Admission {
 public:
  explicit Admission(const UserFilter& filter)
      : low_(filter.lowSecurityLevel), levelsBetween_(LevelsBetween(filter)) {}
  bool Counts(const UserView& user) const {
    if ((user.Flags() & kUserLeftOutFlags) != 0) return false;
    // As one unsigned comparison: level - low - 1 below the count of
    // levels between the two.
    const unsigned level = user.SecurityLevel();
    return level - low_ - 1 < levelsBetween_;
  }

 private:
  static unsigned LevelsBetween(const UserFilter& filter) {
    const unsigned low = filter.lowSecurityLevel;
    const unsigned high_bound =
        filter.highSecurityLevel == 0 ? 256u : filter.highSecurityLevel;
    return high_bound > low + 1u ? high_bound - low - 1u : 0u;
  }
  unsigned low_;
  unsigned levelsBetween_;
};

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
                 Load32(bytes, kUserCounterGAt) | Load32(bytes, kUserCounterPAt)
                                                      << 32};
  lanes.small = reinterpret_cast<Lanes16>(small) ^ kBias;
  Words large = {Load64(bytes, kUserCounterEAt),
                 Load64(bytes, kUserCounterJAt)};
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
            Lanes16 {
              INT16_MIN, INT16_MIN, INT16_MIN, 0, INT16_MIN, INT16_MIN,
                  INT16_MIN, INT16_MIN
            };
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

void FinishUserSection(UserSection* section) {
  // Nobody counted (or the youngest had no name): no youngest age to show.
  if (Held(section, 'S')->empty()) section->s = 0;
}

bool UserCounts(const UserView& user, const UserFilter& filter) {
  return Admission(filter).Counts(user);
}

void OfferUser(const UserView& user, uint8_t age, UserSection* section) {
  Count(user, age, section);
  OfferIntegerCounters(user, section);
  OfferTheRest(user, age, section);
}

UserSection GatherUserStats(const io::Opener& opener,
                            std::string_view data_directory,
                            const UserFilter& filter,
                            const platform::LocalTime& today) {
  io::OpenFile file = opener.Open(text::Join(data_directory, "USERS.DAT"),
                                  io::FileKind::kUsers);
  UserSection s;  // the pass's starting values: all 0 or empty, S 255
  const AgeTable ages(today);
  const Admission admission(filter);
  CounterLanes maxima = MaximaOf(s);
  unsigned char across[kUserRecordSize];
  for (;;) {
    const std::string_view records =
        io::NextRecords(&file, across, kUserRecordSize);
    if (records.empty()) break;
    const unsigned char* const first =
        reinterpret_cast<const unsigned char*>(records.data());
    for (size_t at = 0; at < records.size(); at += kUserRecordSize) {
      const UserView user{first + at};
      if (!admission.Counts(user)) continue;
      const uint8_t age = ages.Of(user.BirthDate());
      Count(user, age, &s);
      // OfferUser's work, with the integer counters offered only when the
      // lanes say that one of them beats its maximum.
      if (BeatsAMaximum(LanesOf(user.bytes), maxima)) {
        OfferIntegerCounters(user, &s);
        maxima = MaximaOf(s);
      }
      OfferTheRest(user, age, &s);
    }
  }
  io::CloseOrThrow(&file);
  FinishUserSection(&s);
  return s;
}

}  // namespace bbsdata
