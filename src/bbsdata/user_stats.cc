#include "bbsdata/user_stats.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "bbsdata/dates.h"
#include "bbsdata/job_lanes.h"
#include "bbsdata/ranking.h"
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
  // "M" or "F" (the fast way does the same).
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

// The ratios whose divisors reach the floor, R, and the youngest and oldest
// ages.
void OfferTheRest(const UserView& user, uint8_t age, int32_t floor,
                  UserSection* s) {
  if (RatioRanks(user, 'D', floor))
    Offer(user.RatioD(), &s->d, Held(s, 'D'), user);
  if (RatioRanks(user, 'I', floor))
    Offer(user.RatioI(), &s->i, Held(s, 'I'), user);
  if (RatioRanks(user, 'L', floor))
    Offer(user.RatioL(), &s->l, Held(s, 'L'), user);
  Offer(user.CounterR(), &s->r, Held(s, 'R'), user);
  if (age < s->s) {  // youngest: strictly less, so ties keep the first
    s->s = age;
    *Held(s, 'S') = user.Name();
  }
  Offer(age, &s->t, Held(s, 'T'), user);
}

// The counters of a user as a place keeps them, read straight from the
// record.
HolderCounters CountersOf(const UserView& user, uint8_t age) {
  HolderCounters c;
  const uint16_t words[] = {user.CounterA(), user.CounterB(), user.CounterC(),
                            user.CounterR(), user.CounterG(), user.CounterH(),
                            user.CounterP(), user.CounterQ()};
  const int32_t longs[] = {user.CounterE(), user.CounterF(), user.CounterJ(),
                           user.CounterK(), user.CounterM(), user.CounterN()};
  std::memcpy(c.words, words, sizeof words);
  std::memcpy(c.longs, longs, sizeof longs);
  c.age = age;
  return c;
}

// The plain way of the rankings: every counter of the user, each ranked
// when above 0; the youngest by the lower age (below 255), the oldest by
// the higher (above 0).
void RankPlainly(Fraction value, const UserPlace& user, UserRanking* ranking) {
  if (!(value > 0)) return;
  UserPlace place = user;
  place.value = value;
  RankPlainly(place, &ranking->size, ranking->places,
              [](const Fraction& x, const Fraction& y) { return x > y; });
}

void RankUserPlainly(const UserView& user, uint8_t age, int32_t floor,
                     UserSection* s) {
  auto ranking = [s](char letter) { return &s->rankings[HolderIndex(letter)]; };
  const UserPlace place{Fraction(), user.Name(), CountersOf(user, age)};
  auto ratio = [&](char letter, Fraction value) {
    if (RatioRanks(user, letter, floor)) {
      RankPlainly(value, place, ranking(letter));
    }
  };
  RankPlainly(user.CounterA(), place, ranking('A'));
  RankPlainly(user.CounterB(), place, ranking('B'));
  RankPlainly(user.CounterC(), place, ranking('C'));
  ratio('D', user.RatioD());
  RankPlainly(user.CounterE(), place, ranking('E'));
  RankPlainly(user.CounterF(), place, ranking('F'));
  RankPlainly(user.CounterG(), place, ranking('G'));
  RankPlainly(user.CounterH(), place, ranking('H'));
  ratio('I', user.RatioI());
  RankPlainly(user.CounterJ(), place, ranking('J'));
  RankPlainly(user.CounterK(), place, ranking('K'));
  ratio('L', user.RatioL());
  RankPlainly(user.CounterM(), place, ranking('M'));
  RankPlainly(user.CounterN(), place, ranking('N'));
  RankPlainly(user.CounterP(), place, ranking('P'));
  RankPlainly(user.CounterQ(), place, ranking('Q'));
  RankPlainly(user.CounterR(), place, ranking('R'));
  if (age < 255) {
    UserRanking* youngest = ranking('S');
    UserPlace young = place;
    young.value = age;
    RankPlainly(young, &youngest->size, youngest->places,
                [](const Fraction& x, const Fraction& y) { return x < y; });
  }
  RankPlainly(age, place, ranking('T'));
}

// The counters of the user added to the sums, each in 64-bit arithmetic.
void AddToTotals(const UserView& user, int64_t* totals) {
  totals['A' - 'A'] += user.CounterA();
  totals['B' - 'A'] += user.CounterB();
  totals['C' - 'A'] += user.CounterC();
  totals['E' - 'A'] += user.CounterE();
  totals['F' - 'A'] += user.CounterF();
  totals['G' - 'A'] += user.CounterG();
  totals['H' - 'A'] += user.CounterH();
  totals['J' - 'A'] += user.CounterJ();
  totals['K' - 'A'] += user.CounterK();
  totals['M' - 'A'] += user.CounterM();
  totals['N' - 'A'] += user.CounterN();
  totals['P' - 'A'] += user.CounterP();
  totals['Q' - 'A'] += user.CounterQ();
  totals['R' - 'A'] += user.CounterR();
}

// Counted: not flagged out, above the low level and, when there is one,
// below the high level.
class Admission {
 public:
  explicit Admission(const UserFilter& filter)
      : low_(filter.lowSecurityLevel), levelsBetween_(LevelsBetween(filter)) {}
  bool Counts(const UserView& user) const {
    if ((user.Flags() & kUserLeftOutFlags) != 0) return false;
    return LevelCounts(user.SecurityLevel());
  }
  // Whether a user of level who is not flagged out counts.
  bool LevelCounts(unsigned level) const {
    // As one unsigned comparison: level - low - 1 below the count of
    // levels between the two.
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

// The fast way ranks the integer counters and the ages in the lanes of
// LaneRankings, loaded as they lie in the record: the 16-bit counters A,
// B, C, (R), G, H, P, Q, and the 32-bit ones E, F, J, K, M, N, then the
// youngest by 255 less the age (the lower age the greater key, an age of
// 255 never ranked) and the oldest by the age.
constexpr char kLaneLetters[] = "ABCRGHPQEFJKMNST";
constexpr int kYoungestLane = 14;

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

LaneValues LanesOf(const UserView& user, uint8_t age) {
  static_assert(kUserCounterBAt == kUserCounterAAt + 2 &&
                    kUserCounterCAt == kUserCounterAAt + 4 &&
                    kUserCounterHAt == kUserCounterGAt + 2 &&
                    kUserCounterQAt == kUserCounterPAt + 2 &&
                    kUserCounterFAt == kUserCounterEAt + 4 &&
                    kUserCounterKAt == kUserCounterJAt + 4 &&
                    kUserCounterNAt == kUserCounterMAt + 4,
                "the counters lie in pairs and threes");
  const unsigned char* bytes = user.bytes;
  LaneValues lanes;
  // A, B and C, and R in place of the two bytes after C.
  const uint64_t abc = Load64(bytes, kUserCounterAAt) & 0xFFFFFFFFFFFFull;
  const Words words = {
      abc | uint64_t{user.CounterR()} << 48,
      Load32(bytes, kUserCounterGAt) | Load32(bytes, kUserCounterPAt) << 32};
  std::memcpy(&lanes.words, &words, sizeof words);
  const Words efjk = {Load64(bytes, kUserCounterEAt),
                      Load64(bytes, kUserCounterJAt)};
  std::memcpy(&lanes.longs[0], &efjk, sizeof efjk);
  const Words mn_ages = {Load64(bytes, kUserCounterMAt),
                         uint64_t{255u - age} | uint64_t{age} << 32};
  std::memcpy(&lanes.longs[1], &mn_ages, sizeof mn_ages);
  return lanes;
}

// The counters of a user as a place keeps them, from the lanes of its
// record.
HolderCounters CountersOf(const LaneValues& lanes) {
  HolderCounters c;
  std::memcpy(c.words, &lanes.words, sizeof c.words);
  std::memcpy(c.longs, &lanes.longs[0], 4 * sizeof(int32_t));
  c.longs[4] = lanes.longs[1][0];
  c.longs[5] = lanes.longs[1][1];
  c.age = static_cast<uint8_t>(lanes.longs[1][3]);
  return c;
}

// The holder of a place of a ratio: the name and the other counters.
struct RatioHolder {
  text::NameText name;
  HolderCounters counters;
};
using RatioList = TopList<Fraction, RatioHolder>;

// The ratios, which a user of a large file almost never beats, are
// ranked one at a time, each compared with its list's bar by
// cross-multiplication.
struct RatioLists {
  RatioList d, i, l;
};

inline __attribute__((always_inline)) void EnterRatio(
    Fraction ratio, RatioList* list, const UserView& user,
    const LaneValues& values) {
  if (ratio > list->Bar()) {
    list->Enter(ratio, RatioHolder{user.Name(), CountersOf(values)});
  }
}

// The ratios of counts's counters (values, its lanes), held by named's
// name (the same record, or the gains of a period beside it).
inline __attribute__((always_inline)) void EnterRatios(const UserView& counts,
                                                       const UserView& named,
                                                       const LaneValues& values,
                                                       RatioLists* lists) {
  EnterRatio(counts.RatioD(), &lists->d, named, values);
  EnterRatio(counts.RatioI(), &lists->i, named, values);
  EnterRatio(counts.RatioL(), &lists->l, named, values);
}

// EnterRatios for a job with a floor: a ratio whose divisor is below it
// does not rank.
void EnterRatiosAboveFloor(const UserView& counts, const UserView& named,
                           const LaneValues& values, int32_t floor,
                           RatioLists* lists) {
  if (counts.CounterA() >= floor) {
    EnterRatio(counts.RatioD(), &lists->d, named, values);
  }
  if (counts.CounterG() >= floor) {
    EnterRatio(counts.RatioI(), &lists->i, named, values);
  }
  if (counts.CounterJ() >= floor) {
    EnterRatio(counts.RatioL(), &lists->l, named, values);
  }
}

// EnterRatios, with a floor when there is one.
inline __attribute__((always_inline)) void EnterRatiosOf(
    const UserView& counts, const UserView& named, const LaneValues& values,
    int32_t floor, RatioLists* lists) {
  if (floor > 0) {
    EnterRatiosAboveFloor(counts, named, values, floor, lists);
  } else {
    EnterRatios(counts, named, values, lists);
  }
}

// The record whose counters the pass counts for user, the record at
// index: user itself, or with a base its gains, written into gained (a
// record's bytes, of which only the counters' places are read).
UserView CountsOf(const UserView& user, size_t index, const UserBase* base,
                  unsigned char* gained) {
  if (base == nullptr) return user;
  StoreGainsSince(user, index, *base, gained);
  return UserView{gained};
}

// A ranking's places into the section, and its place 1 into the maximum
// and its holder.
void SettleRatio(const RatioList& list, Fraction* maximum, UserSection* s,
                 char letter) {
  UserRanking& ranking = s->rankings[HolderIndex(letter)];
  ranking.size = list.size();
  for (int i = 0; i < list.size(); ++i) {
    ranking.places[i].value = list.ValueAt(i);
    ranking.places[i].name = list.HolderAt(i).name;
    ranking.places[i].counters = list.HolderAt(i).counters;
  }
  if (list.size() > 0) {
    *maximum = list.ValueAt(0);
    *Held(s, letter) = list.HolderAt(0).name;
  }
}

using UserLaneRankings = LaneRankings<text::NameText, 40>;

// The value of lane's place i as its letter ranks it.
int32_t LaneValue(const UserLaneRankings& lanes, int lane, int i) {
  const int32_t value = lanes.ValueAt(lane, i);
  return lane == kYoungestLane ? 255 - value : value;
}

template <typename T>
void SettleLane(const UserLaneRankings& lanes, int lane, T* maximum,
                UserSection* s) {
  const char letter = kLaneLetters[lane];
  UserRanking& ranking = s->rankings[HolderIndex(letter)];
  ranking.size = lanes.Size(lane);
  for (int i = 0; i < ranking.size; ++i) {
    ranking.places[i].value = LaneValue(lanes, lane, i);
    ranking.places[i].name = lanes.HolderAt(lane, i);
    ranking.places[i].counters = CountersOf(lanes.RecordAt(lane, i));
  }
  if (ranking.size > 0) {
    *maximum = static_cast<T>(LaneValue(lanes, lane, 0));
    *Held(s, letter) = lanes.HolderAt(lane, 0);
  }
}

// The section's maxima, holders and rankings; the youngest age stays 255
// when nobody ranks.
void SettleRankings(const UserLaneRankings& lanes, const RatioLists& ratios,
                    UserSection* s) {
  uint16_t* const words[] = {&s->a, &s->b, &s->c, nullptr,
                             &s->g, &s->h, &s->p, &s->q};
  for (int lane = 0; lane < 8; ++lane) {
    if (words[lane] != nullptr) SettleLane(lanes, lane, words[lane], s);
  }
  SettleLane(lanes, 3, &s->r, s);
  int32_t* const longs[] = {&s->e, &s->f, &s->j, &s->k, &s->m, &s->n};
  for (int lane = 8; lane < 14; ++lane) {
    SettleLane(lanes, lane, longs[lane - 8], s);
  }
  SettleLane(lanes, kYoungestLane, &s->s, s);
  SettleLane(lanes, 15, &s->t, s);
  SettleRatio(ratios.d, &s->d, s, 'D');
  SettleRatio(ratios.i, &s->i, s, 'I');
  SettleRatio(ratios.l, &s->l, s, 'L');
}

// The section's rankings, maxima and sums once the pass has offered every
// user.
void SettleSection(UserLaneRankings* lanes, const RatioLists& ratios,
                   LaneTotals* totals, UserSection* s) {
  lanes->Merge();
  SettleRankings(*lanes, ratios, s);
  int64_t sums[kLanes];
  totals->Settle(sums);
  // By letter; the ages' lanes are no counters.
  for (int lane = 0; lane < kYoungestLane; ++lane) {
    s->totals[kLaneLetters[lane] - 'A'] = sums[lane];
  }
  FinishUserSection(s);
}

// The passes of several jobs at once share the work of a user among the
// jobs by security level: every job counts a level whole or not at all.
using UserJobLanes = JobLanes<text::NameText, 40, 256>;

// What the users of one level add up to, and the lowest bars of the
// ratios of the jobs that count the level (lowered anew, as the lanes'
// bars, when a user of the level beats one of them).
struct LevelTally {
  uint32_t male = 0, female = 0;
  uint32_t ageSum = 0;
  Fraction ratioBars[3] = {};
};

std::vector<std::vector<bool>> LevelsCounted(
    const std::vector<UserFilter>& filters) {
  std::vector<std::vector<bool>> counts;
  for (const UserFilter& filter : filters) {
    const Admission admission(filter);
    std::vector<bool>& levels = counts.emplace_back(256);
    for (unsigned level = 0; level < 256; ++level) {
      levels[level] = admission.LevelCounts(level);
    }
  }
  return counts;
}

// The user offered to the ratios of the jobs of level (at least one),
// whose lowest bars then become the level's.
__attribute__((noinline)) void EnterJobsRatios(const UserView& user,
                                               const LaneValues& values,
                                               int level,
                                               const UserJobLanes& lanes,
                                               std::vector<RatioLists>* lists,
                                               LevelTally* tally) {
  for (int i = 0; i < lanes.JobCount(level); ++i) {
    RatioLists& job = (*lists)[static_cast<size_t>(lanes.JobAt(level, i))];
    EnterRatios(user, user, values, &job);
    const Fraction bars[3] = {job.d.Bar(), job.i.Bar(), job.l.Bar()};
    for (int k = 0; k < 3; ++k) {
      if (i == 0 || bars[k] < tally->ratioBars[k]) {
        tally->ratioBars[k] = bars[k];
      }
    }
  }
}

// Job's section, written into s (as new), from what its levels add up to
// and from its rankings: a section is large, so it is settled where it is
// kept.
void SettleJob(const UserJobLanes& lanes, int job,
               const std::vector<bool>& levels,
               const std::vector<LevelTally>& tallies, const RatioLists& ratios,
               UserSection* section) {
  UserSection& s = *section;
  uint32_t counted = 0, male = 0, female = 0, age_sum = 0;
  for (int level = 0; level < 256; ++level) {
    if (!levels[static_cast<size_t>(level)]) continue;
    const LevelTally& tally = tallies[static_cast<size_t>(level)];
    counted += lanes.Records(level);
    male += tally.male;
    female += tally.female;
    age_sum += tally.ageSum;
  }
  s.countedUsers = counted;
  s.maleCount = male;
  s.femaleCount = female;
  s.ageSum = static_cast<int32_t>(age_sum);
  SettleRankings(lanes.RankingsOf(job), ratios, &s);
  const int64_t* sums = lanes.SumsOf(job);
  for (int lane = 0; lane < kYoungestLane; ++lane) {
    s.totals[kLaneLetters[lane] - 'A'] = sums[lane];
  }
  FinishUserSection(&s);
}
}  // namespace

void FinishUserSection(UserSection* section) {
  // Nobody counted (or the youngest had no name): no youngest age to show.
  if (Held(section, 'S')->empty()) section->s = 0;
}

bool RatioRanks(const UserView& user, char letter, int32_t floor) {
  if (floor <= 0) return true;
  switch (letter) {
    case 'D':
      return user.CounterA() >= floor;
    case 'I':
      return user.CounterG() >= floor;
    default:
      return user.CounterJ() >= floor;
  }
}

bool UserCounts(const UserView& user, const UserFilter& filter) {
  return Admission(filter).Counts(user);
}

void OfferUser(const UserView& user, uint8_t age, int32_t ratio_floor,
               UserSection* section) {
  Count(user, age, section);
  OfferIntegerCounters(user, section);
  OfferTheRest(user, age, ratio_floor, section);
  RankUserPlainly(user, age, ratio_floor, section);
  AddToTotals(user, section->totals);
}

UserSection GatherUserStats(const io::Opener& opener,
                            std::string_view data_directory,
                            const UserFilter& filter,
                            const platform::LocalTime& today) {
  io::OpenFile file = opener.Open(text::Join(data_directory, "USERS.DAT"),
                                  io::FileKind::kUsers);
  UserSection s;  // the pass's starting values: all 0 or empty, S 255
  // OfferUser's work by the fast way: the maxima are place 1 of the
  // rankings.
  auto lanes = std::make_unique<UserLaneRankings>(0xFFFFu);
  RatioLists ratios;
  LaneTotals totals;  // in the lanes' order
  const AgeTable ages(today);
  const Admission admission(filter);
  // Count's work on locals, which stay in registers.
  uint32_t counted = 0, male = 0, female = 0;
  int32_t age_sum = 0;
  size_t index = 0;  // of the first record of the next batch
  unsigned char across[kUserRecordSize];
  // A period's gains, in their places of a record; the pass reads nothing
  // else of it.
  unsigned char gained[kUserRecordSize] = {};
  for (;;) {
    const std::string_view records =
        io::NextRecords(&file, across, kUserRecordSize);
    if (records.empty()) break;
    const unsigned char* const first =
        reinterpret_cast<const unsigned char*>(records.data());
    const size_t batch_index = index;
    index += records.size() / kUserRecordSize;
    for (size_t at = 0; at < records.size(); at += kUserRecordSize) {
      const UserView user{first + at};
      if (!admission.Counts(user)) continue;
      const UserView counts = CountsOf(user, batch_index + at / kUserRecordSize,
                                       filter.base, gained);
      const uint8_t age = ages.Of(user.BirthDate());
      ++counted;
      const unsigned sex = static_cast<unsigned char>(user.SexLetter()) & 0xDFu;
      male += sex == 'M';
      female += sex == 'F';
      age_sum += age;
      const LaneValues values = LanesOf(counts, age);
      totals.Add(values);
      if (counted % LaneTotals::kFlushEvery == 0) totals.Flush();
      if (lanes->BeatsABar(values)) lanes->Offer(values, user.bytes);
      EnterRatiosOf(counts, user, values, filter.ratioFloor, &ratios);
    }
  }
  io::CloseOrThrow(&file);
  s.countedUsers = counted;
  s.maleCount = male;
  s.femaleCount = female;
  s.ageSum = age_sum;
  SettleSection(lanes.get(), ratios, &totals, &s);
  return s;
}

namespace {

// The jobs that share a read share it by levels: a floor or a base of its
// own makes a job's counting its own.
bool CountsAlone(const UserFilter& filter) {
  return filter.ratioFloor > 0 || filter.base != nullptr;
}

// GatherUserStatsForJobs where some filters count alone: each of those by
// a read of its own, the others by one read together.
std::vector<UserSection> GatherApartFromTheOthers(
    const io::Opener& opener, std::string_view data_directory,
    const std::vector<UserFilter>& filters, const platform::LocalTime& today) {
  std::vector<UserFilter> shared;
  for (const UserFilter& filter : filters) {
    if (!CountsAlone(filter)) shared.push_back(filter);
  }
  const std::vector<UserSection> together =
      shared.empty()
          ? std::vector<UserSection>()
          : GatherUserStatsForJobs(opener, data_directory, shared, today);
  std::vector<UserSection> sections(filters.size());
  size_t next_shared = 0;
  for (size_t i = 0; i < filters.size(); ++i) {
    sections[i] =
        CountsAlone(filters[i])
            ? GatherUserStats(opener, data_directory, filters[i], today)
            : together[next_shared++];
  }
  return sections;
}

}  // namespace

std::vector<UserSection> GatherUserStatsForJobs(
    const io::Opener& opener, std::string_view data_directory,
    const std::vector<UserFilter>& filters, const platform::LocalTime& today) {
  if (std::any_of(filters.begin(), filters.end(), CountsAlone)) {
    return GatherApartFromTheOthers(opener, data_directory, filters, today);
  }
  if (filters.size() == 1) {
    std::vector<UserSection> sections(1);
    sections[0] = GatherUserStats(opener, data_directory, filters[0], today);
    return sections;
  }
  io::OpenFile file = opener.Open(text::Join(data_directory, "USERS.DAT"),
                                  io::FileKind::kUsers);
  const std::vector<std::vector<bool>> counts = LevelsCounted(filters);
  auto lanes = std::make_unique<UserJobLanes>(counts, 0xFFFFu);
  std::vector<RatioLists> ratios(filters.size());
  std::vector<LevelTally> tallies(256);
  const AgeTable ages(today);
  unsigned char across[kUserRecordSize];
  for (;;) {
    const std::string_view records =
        io::NextRecords(&file, across, kUserRecordSize);
    if (records.empty()) break;
    const unsigned char* const first =
        reinterpret_cast<const unsigned char*>(records.data());
    for (size_t at = 0; at < records.size(); at += kUserRecordSize) {
      const UserView user{first + at};
      if ((user.Flags() & kUserLeftOutFlags) != 0) continue;
      const int level = user.SecurityLevel();
      if (lanes->JobCount(level) == 0) continue;
      const uint8_t age = ages.Of(user.BirthDate());
      LevelTally& tally = tallies[static_cast<size_t>(level)];
      const unsigned sex = static_cast<unsigned char>(user.SexLetter()) & 0xDFu;
      tally.male += sex == 'M';
      tally.female += sex == 'F';
      tally.ageSum += age;
      const LaneValues values = LanesOf(user, age);
      lanes->Add(level, values, user.bytes);
      if (user.RatioD() > tally.ratioBars[0] ||
          user.RatioI() > tally.ratioBars[1] ||
          user.RatioL() > tally.ratioBars[2]) {
        EnterJobsRatios(user, values, level, *lanes, &ratios, &tally);
      }
    }
  }
  io::CloseOrThrow(&file);
  lanes->Finish();
  std::vector<UserSection> sections(filters.size());
  for (size_t job = 0; job < filters.size(); ++job) {
    SettleJob(*lanes, static_cast<int>(job), counts[job], tallies, ratios[job],
              &sections[job]);
  }
  return sections;
}

}  // namespace bbsdata
