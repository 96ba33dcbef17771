// Runs the user pass or the history pass over a USERS.DAT or HISTORY.DAT
// made of arbitrary bytes, with filters and the day taken from the input.
// Checks that a file that ends inside a record throws its reading error and
// a whole file does not, and that the fast pass gives, field by field, the
// section of its plain way: for the users, OfferUser with AgeOn for each
// user that UserCounts admits, then FinishUserSection; for the days, a
// plain loop that filters by the DatePiece pieces and offers every day by
// OfferDay. Along the way it checks the fast ways of the dates against the
// plain ones (DigitDatePieces against DatePiece, AgeTable against AgeOn,
// DayFilter against the plain order), the build's LaneBits against
// LaneBitsPlainly on comparisons of the input's bytes, and the counts,
// maxima, holders, rankings and sums against a model that reads the
// records' bytes independently: it ranks every counter by a plain sort of
// all counted records, compares every place, and finds place 1 to be the
// maximum.
//
// Input: byte 0 picks the pass (bit 0) and whether the rest is repeated
// until the file is longer than the 64 KiB that the file buffer holds, so
// that records run across a refill (bit 1), or until it holds 400
// records, so that the pass merges its journal of rankings several times
// (bit 2); bytes 1-2 are the low and high security levels; byte 3 picks
// the date to ignore and the day the users are aged on; the rest is the
// file.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/dates.h"
#include "bbsdata/history_stats.h"
#include "bbsdata/ranking_bits.h"
#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bbsdata/user_stats.h"
#include "fuzz_support.h"
#include "io/file_error.h"
#include "io/opener.h"
#include "platform/clock.h"
#include "testing/fixed_clock.h"
#include "testing/section_difference.h"
#include "text/characters.h"

namespace {

// Longer than the file buffer (64 KiB), by more than one record of either
// file.
constexpr size_t kPastOneBuffer = 64 * 1024 + 2 * bbsdata::kUserRecordSize;

uint16_t Word(const unsigned char* r, int offset) {
  return static_cast<uint16_t>(r[offset] | (r[offset + 1] << 8));
}

int32_t Long(const unsigned char* r, int offset) {
  uint32_t v = uint32_t{r[offset]} | (uint32_t{r[offset + 1]} << 8) |
               (uint32_t{r[offset + 2]} << 16) |
               (uint32_t{r[offset + 3]} << 24);
  return static_cast<int32_t>(v);
}

// Runs pass; returns false when it threw the reading error of the file of
// kind (a file that ends inside a record). Anything else it throws is a
// finding.
template <typename Pass>
bool RunPass(Pass pass, io::FileKind kind, const std::string& path) {
  try {
    pass();
  } catch (const io::FileError& error) {
    if (error.kind != kind || error.operation != io::FileOperation::kReading ||
        error.path != path || error.errorNumber != 0) {
      fuzz::Fail("the pass threw another file error than the reading error");
    }
    return false;
  } catch (const io::IoFailure& failure) {
    fuzz::Fail("the pass threw an input/output failure " +
               std::to_string(failure.errorNumber));
  }
  return true;
}

// The fast pieces of a date's eight stored positions against DatePiece:
// taken when, and only when, all six digit positions hold digits.
void CheckDatePieces(const char* stored) {
  const std::string_view date(stored, 8);
  bool digits = true;
  for (size_t at : {0, 1, 3, 4, 6, 7}) digits &= text::IsDigit(date[at]);
  int first = -100, second = -100, third = -100;
  if (bbsdata::DigitDatePieces(stored, &first, &second, &third) != digits) {
    fuzz::Fail("DigitDatePieces took or refused a date wrongly");
  }
  if (digits && (first != bbsdata::DatePiece(date, 0) ||
                 second != bbsdata::DatePiece(date, 3) ||
                 third != bbsdata::DatePiece(date, 6))) {
    fuzz::Fail("DigitDatePieces against DatePiece");
  }
}

// The age table against AgeOn on today, and on the birthday itself and the
// day before it in a year of today's, where a wrong comparison shows.
void CheckAge(const char* birth_date, const platform::LocalTime& today,
              const bbsdata::AgeTable& table) {
  if (table.Of(birth_date) != bbsdata::AgeOn(birth_date, today)) {
    fuzz::Fail("AgeTable against AgeOn");
  }
  const std::string_view date(birth_date, 8);
  const int month = bbsdata::DatePiece(date, 0);
  const int day = bbsdata::DatePiece(date, 3);
  for (int before : {0, 1}) {
    const platform::LocalTime on =
        fixture::TimeAt(today.year, month, day - before);
    if (bbsdata::AgeTable(on).Of(birth_date) !=
        bbsdata::AgeOn(birth_date, on)) {
      fuzz::Fail("AgeTable against AgeOn around the birthday");
    }
  }
}

// One maximum of the model: the highest value offered (starting at 0) and
// the name of the first user who reached it.
template <typename T>
struct Maximum {
  T value = 0;
  std::string holder;
  void Offer(T v, const std::string& name) {
    if (v > value) {
      value = v;
      holder = name;
    }
  }
};

// A value of the model as an exact fraction, compared in 128 bits by
// cross-multiplication; a ratio with a divisor of 0 is 0.
struct Exact {
  int64_t dividend = 0;
  int64_t divisor = 1;
  Exact(int64_t whole = 0) : dividend(whole) {}  // NOLINT: a count
  Exact(int64_t n, int64_t d) {
    if (d != 0) {
      dividend = d < 0 ? -n : n;
      divisor = d < 0 ? -d : d;
    }
  }
  friend bool operator<(const Exact& x, const Exact& y) {
    return static_cast<__int128>(x.dividend) * y.divisor <
           static_cast<__int128>(y.dividend) * x.divisor;
  }
  friend bool operator>(const Exact& x, const Exact& y) { return y < x; }
  friend bool operator!=(const Exact& x, const Exact& y) {
    return x < y || y < x;
  }
};

Exact Ratio(int64_t dividend, int64_t divisor) {
  return Exact(dividend, divisor);
}

// The value the pass keeps, as the model's.
Exact ExactOf(const bbsdata::Fraction& f) {
  return Exact(f.dividend, f.divisor);
}

// A counted record of the model: its value in one counter, where it stands
// in the file, and its holder's text.
struct Ranked {
  Exact value;
  size_t order;
  std::string holder;
};

// The model's ranking: every record that ranks (ranks(value)), sorted by
// better (before(x, y)) and then by file order, cut to 99.
template <typename Before, typename Ranks>
std::vector<Ranked> PlainRanking(std::vector<Ranked> all, Before before,
                                 Ranks ranks) {
  std::vector<Ranked> ranked;
  for (Ranked& r : all) {
    if (ranks(r.value)) ranked.push_back(std::move(r));
  }
  std::sort(ranked.begin(), ranked.end(),
            [&](const Ranked& x, const Ranked& y) {
              if (before(x.value, y.value)) return true;
              if (before(y.value, x.value)) return false;
              return x.order < y.order;
            });
  if (ranked.size() > static_cast<size_t>(bbsdata::kPlaces)) {
    ranked.resize(bbsdata::kPlaces);
  }
  return ranked;
}

std::vector<Ranked> GreaterFirst(std::vector<Ranked> all) {
  return PlainRanking(
      std::move(all), [](const Exact& x, const Exact& y) { return x > y; },
      [](const Exact& v) { return v > 0; });
}

// Every place of a user ranking against the model's.
void CheckUserRanking(const bbsdata::UserSection& got, char letter,
                      const std::vector<Ranked>& want) {
  const bbsdata::UserRanking& r = got.rankings[bbsdata::HolderIndex(letter)];
  if (r.size != static_cast<int>(want.size())) {
    fuzz::Fail(std::string("the number of places of ") + letter);
  }
  for (size_t i = 0; i < want.size(); ++i) {
    if (ExactOf(r.places[i].value) != want[i].value ||
        r.places[i].name.str() != want[i].holder) {
      fuzz::Fail(std::string("place ") + std::to_string(i + 1) + " of " +
                 letter);
    }
  }
}

// The counts, maxima, holders, rankings and sums against a model that
// reads the bytes at the on-disk offsets by itself.
void CheckUsersAgainstModel(std::string_view file, uint8_t low, uint8_t high,
                            const platform::LocalTime& today,
                            const bbsdata::UserSection& got) {
  const size_t size = bbsdata::kUserRecordSize;
  uint32_t counted = 0, male = 0, female = 0;
  // Word counters A B C G H P Q, long counters E F J K M N, R, ratios D I L.
  const int kWordOffsets[] = {506, 508, 510, 628, 630, 654, 656};
  const char kWordLetters[] = {'A', 'B', 'C', 'G', 'H', 'P', 'Q'};
  const int kLongOffsets[] = {549, 553, 634, 638, 646, 650};
  const char kLongLetters[] = {'E', 'F', 'J', 'K', 'M', 'N'};
  Maximum<uint16_t> words[7];
  Maximum<int32_t> longs[6];
  Maximum<uint8_t> r;
  Maximum<Exact> d, i, l;
  // By letter: every counted user's value, and the sums.
  std::vector<Ranked> all[26];
  int64_t sums[26] = {};
  for (size_t at = 0; at + size <= file.size(); at += size) {
    const unsigned char* u =
        reinterpret_cast<const unsigned char*>(file.data() + at);
    uint8_t level = u[459];
    if ((u[457] & 3) != 0 || level <= low || (high != 0 && level >= high)) {
      continue;
    }
    ++counted;
    char sex = static_cast<char>(u[241]);
    if (sex == 'M' || sex == 'm') ++male;
    if (sex == 'F' || sex == 'f') ++female;
    size_t length = u[0] < 231 ? u[0] : 231;
    std::string name =
        std::string(reinterpret_cast<const char*>(u + 1), length).substr(0, 36);
    const auto keep = [&](char letter, Exact value) {
      all[letter - 'A'].push_back(Ranked{value, at, name});
    };
    for (int k = 0; k < 7; ++k) {
      const uint16_t v = Word(u, kWordOffsets[k]);
      words[k].Offer(v, name);
      keep(kWordLetters[k], v);
      sums[kWordLetters[k] - 'A'] += v;
    }
    for (int k = 0; k < 6; ++k) {
      const int32_t v = Long(u, kLongOffsets[k]);
      longs[k].Offer(v, name);
      keep(kLongLetters[k], v);
      sums[kLongLetters[k] - 'A'] += v;
    }
    r.Offer(u[663], name);
    keep('R', u[663]);
    sums['R' - 'A'] += u[663];
    const Exact ratio_d = Ratio(Word(u, 656), Word(u, 506));
    const Exact ratio_i = Ratio(Word(u, 630), Word(u, 628));
    const Exact ratio_l = Ratio(Long(u, 638), Long(u, 634));
    d.Offer(ratio_d, name);
    i.Offer(ratio_i, name);
    l.Offer(ratio_l, name);
    keep('D', ratio_d);
    keep('I', ratio_i);
    keep('L', ratio_l);
    const uint8_t age =
        bbsdata::AgeOn(reinterpret_cast<const char*>(u + 233), today);
    keep('S', age);
    keep('T', age);
  }
  if (got.countedUsers != counted || got.maleCount != male ||
      got.femaleCount != female) {
    fuzz::Fail("user counts against the model");
  }
  auto holder = [&](char letter) {
    return got.holders[bbsdata::HolderIndex(letter)].str();
  };
  const uint16_t got_words[] = {got.a, got.b, got.c, got.g,
                                got.h, got.p, got.q};
  for (int k = 0; k < 7; ++k) {
    if (got_words[k] != words[k].value ||
        holder(kWordLetters[k]) != words[k].holder) {
      fuzz::Fail(std::string("user statistic ") + kWordLetters[k]);
    }
  }
  const int32_t got_longs[] = {got.e, got.f, got.j, got.k, got.m, got.n};
  for (int k = 0; k < 6; ++k) {
    if (got_longs[k] != longs[k].value ||
        holder(kLongLetters[k]) != longs[k].holder) {
      fuzz::Fail(std::string("user statistic ") + kLongLetters[k]);
    }
  }
  if (got.r != r.value || holder('R') != r.holder) fuzz::Fail("statistic R");
  if (ExactOf(got.d) != d.value || holder('D') != d.holder) {
    fuzz::Fail("ratio D");
  }
  if (ExactOf(got.i) != i.value || holder('I') != i.holder) {
    fuzz::Fail("ratio I");
  }
  if (ExactOf(got.l) != l.value || holder('L') != l.holder) {
    fuzz::Fail("ratio L");
  }
  if (counted == 0 && (got.s != 0 || got.t != 0 || got.ageSum != 0)) {
    fuzz::Fail("ages with nobody counted");
  }
  if (got.ageSum < 0 || got.ageSum > 99 * static_cast<int64_t>(counted)) {
    fuzz::Fail("age sum");
  }
  if (holder('S').empty() && got.s != 0) fuzz::Fail("youngest without holder");
  if (!holder('S').empty() && got.s > got.t) {
    fuzz::Fail("youngest above oldest");
  }

  // Every place of every ranking; place 1 is the maximum and its holder.
  for (char letter : std::string("ABCDEFGHIJKLMNPQR")) {
    CheckUserRanking(got, letter, GreaterFirst(all[letter - 'A']));
  }
  const std::vector<Ranked> youngest = PlainRanking(
      all['S' - 'A'], [](const Exact& x, const Exact& y) { return x < y; },
      [](const Exact& age) { return age < 255; });
  CheckUserRanking(got, 'S', youngest);
  CheckUserRanking(got, 'T', GreaterFirst(all['T' - 'A']));
  const Exact got_maxima[] = {
      got.a,          got.b, got.c, ExactOf(got.d), got.e, got.f, got.g, got.h,
      ExactOf(got.i), got.j, got.k, ExactOf(got.l), got.m, got.n, got.p, got.q,
      got.r,          got.s, got.t};
  const std::string kRanked = "ABCDEFGHIJKLMNPQRST";
  for (size_t k = 0; k < kRanked.size(); ++k) {
    const char letter = kRanked[k];
    const bbsdata::UserRanking& ranking =
        got.rankings[bbsdata::HolderIndex(letter)];
    const std::string first =
        ranking.size > 0 ? ranking.places[0].name.str() : "";
    Exact value = ranking.size > 0 ? ExactOf(ranking.places[0].value) : 0;
    // The youngest without a name shows as 0.
    if (letter == 'S' && first.empty()) value = 0;
    if (got_maxima[k] != value || holder(letter) != first) {
      fuzz::Fail(std::string("place 1 of ") + letter + " is not the maximum");
    }
  }
  for (int k = 0; k < 26; ++k) {
    if (got.totals[k] != sums[k]) {
      fuzz::Fail(std::string("the sum of ") + static_cast<char>('A' + k));
    }
  }
}

void CheckUsers(std::string_view file, const bbsdata::UserFilter& filter,
                const platform::LocalTime& today, bool whole) {
  const std::string path = "USERS.DAT";
  const io::Opener opener;  // one attempt, with sharing
  bbsdata::UserSection fast;
  const bool completed = RunPass(
      [&] { fast = bbsdata::GatherUserStats(opener, "", filter, today); },
      io::FileKind::kUsers, path);
  if (completed != whole) {
    fuzz::Fail(whole ? "a whole file threw"
                     : "a file ending inside a record "
                       "was accepted");
  }
  const size_t size = bbsdata::kUserRecordSize;
  const bbsdata::AgeTable table(today);
  bbsdata::UserSection plain;
  for (size_t at = 0; at + size <= file.size(); at += size) {
    const bbsdata::UserView user{
        reinterpret_cast<const unsigned char*>(file.data() + at)};
    CheckDatePieces(user.BirthDate());
    CheckAge(user.BirthDate(), today, table);
    if (bbsdata::UserCounts(user, filter)) {
      bbsdata::OfferUser(user, bbsdata::AgeOn(user.BirthDate(), today),
                         filter.ratioFloor, &plain);
    }
  }
  bbsdata::FinishUserSection(&plain);
  if (!completed) return;  // a pass cut short gives no section
  const std::string difference = fixture::UserSectionDifference(fast, plain);
  if (!difference.empty()) {
    fuzz::Fail("the user pass against its plain way: " + difference);
  }
  CheckUsersAgainstModel(file, filter.lowSecurityLevel,
                         filter.highSecurityLevel, today, fast);
}

// The plain order of a date: its DatePiece pieces as unsigned 16-bit
// numbers, year first, a year below 80 ranked after 80 to 99.
struct PlainOrder {
  uint32_t year;
  uint16_t month, day;
};

PlainOrder PlainOrderOf(std::string_view date) {
  uint16_t year = static_cast<uint16_t>(bbsdata::DatePiece(date, 6));
  return PlainOrder{year < 80 ? uint32_t{year} + 100 : uint32_t{year},
                    static_cast<uint16_t>(bbsdata::DatePiece(date, 0)),
                    static_cast<uint16_t>(bbsdata::DatePiece(date, 3))};
}

bool PlainCounts(std::string_view stored, std::string_view ignore) {
  if (ignore.empty()) return true;
  const PlainOrder d = PlainOrderOf(stored), i = PlainOrderOf(ignore);
  if (d.year != i.year) return d.year > i.year;
  if (d.month != i.month) return d.month > i.month;
  return d.day >= i.day;
}

template <typename T>
void PlainOffer(T value, T* entry, text::DateText* date,
                const bbsdata::DayView& day) {
  if (value > *entry) {
    *entry = value;
    *date = day.Date();
  }
}

void CheckHistory(std::string_view file, std::string_view ignore, bool whole) {
  const std::string path = "HISTORY.DAT";
  const io::Opener opener;  // one attempt, with sharing
  const bbsdata::DayFilter filter(ignore);
  bbsdata::HistorySection fast;
  const bool completed =
      RunPass([&] { fast = bbsdata::GatherHistoryStats(opener, "", filter); },
              io::FileKind::kHistory, path);
  if (completed != whole) {
    fuzz::Fail(whole ? "a whole file threw"
                     : "a file ending inside a record "
                       "was accepted");
  }
  const size_t size = bbsdata::kHistoryRecordSize;
  bbsdata::HistorySection plain;
  // The model: the maxima by PlainOffer, and by DateIndex every counted
  // day's value and the sums.
  bbsdata::HistorySection maxima;
  std::vector<Ranked> all[11];
  int64_t sums[11] = {};
  for (size_t at = 0; at + size <= file.size(); at += size) {
    const bbsdata::DayView day{
        reinterpret_cast<const unsigned char*>(file.data() + at)};
    CheckDatePieces(day.StoredDate());
    const bool counts =
        PlainCounts(std::string_view(day.StoredDate(), 8), ignore);
    if (filter.Counts(day.StoredDate()) != counts) {
      fuzz::Fail("DayFilter against the plain order");
    }
    if (!counts) continue;
    bbsdata::OfferDay(day, &plain);
    PlainOffer(day.CounterA(), &maxima.a,
               &maxima.dates[bbsdata::DateIndex('A')], day);
    for (int i = 0; i < 8; ++i) {
      PlainOffer(day.CounterCToJ(i), &maxima.c_to_j[i],
                 &maxima.dates[bbsdata::DateIndex('C') + i], day);
    }
    PlainOffer(day.CounterK(), &maxima.k,
               &maxima.dates[bbsdata::DateIndex('K')], day);
    PlainOffer(day.CounterL(), &maxima.l,
               &maxima.dates[bbsdata::DateIndex('L')], day);
    const unsigned char* b = day.bytes;
    const std::string date(reinterpret_cast<const char*>(b + 1),
                           b[0] < 8 ? b[0] : 8);
    const int64_t values[11] = {Word(b, 61), Word(b, 63), Word(b, 65),
                                Word(b, 67), Word(b, 69), Word(b, 71),
                                Word(b, 73), Word(b, 75), Word(b, 77),
                                Long(b, 79), Long(b, 83)};
    for (int i = 0; i < 11; ++i) {
      all[i].push_back(Ranked{values[i], at, date});
      sums[i] += values[i];
    }
  }
  if (!completed) return;
  const std::string difference = fixture::HistorySectionDifference(fast, plain);
  if (!difference.empty()) {
    fuzz::Fail("the history pass against its plain way: " + difference);
  }
  const int32_t got_maxima[11] = {
      fast.a,         fast.c_to_j[0], fast.c_to_j[1], fast.c_to_j[2],
      fast.c_to_j[3], fast.c_to_j[4], fast.c_to_j[5], fast.c_to_j[6],
      fast.c_to_j[7], fast.k,         fast.l};
  const int32_t want_maxima[11] = {
      maxima.a,         maxima.c_to_j[0], maxima.c_to_j[1], maxima.c_to_j[2],
      maxima.c_to_j[3], maxima.c_to_j[4], maxima.c_to_j[5], maxima.c_to_j[6],
      maxima.c_to_j[7], maxima.k,         maxima.l};
  for (int i = 0; i < 11; ++i) {
    const std::vector<Ranked> want = GreaterFirst(all[i]);
    const bbsdata::DayRanking& r = fast.rankings[i];
    if (r.size != static_cast<int>(want.size())) {
      fuzz::Fail("the number of places of a daily counter");
    }
    for (size_t k = 0; k < want.size(); ++k) {
      if (Exact(r.places[k].value) != want[k].value ||
          r.places[k].date.str() != want[k].holder) {
        fuzz::Fail("place " + std::to_string(k + 1) + " of a daily counter");
      }
    }
    if (got_maxima[i] != want_maxima[i] || fast.dates[i] != maxima.dates[i] ||
        (r.size > 0 ? r.places[0].value : 0) != want_maxima[i] ||
        (r.size > 0 ? r.places[0].date.str() : "") != maxima.dates[i].str()) {
      fuzz::Fail("place 1 of a daily counter is not the maximum");
    }
    if (fast.totals[i] != sums[i]) fuzz::Fail("the sum of a daily counter");
  }
}

}  // namespace

// The form of LaneBits the build chose against the plain form, on the
// comparisons of each record's first 48 bytes, taken as a record's lanes,
// with the 48 after them, taken as the bars.
void CheckLaneBits(std::string_view file) {
  constexpr size_t kLaneBytes = sizeof(bbsdata::LaneValues);
  for (size_t at = 0; at + 2 * kLaneBytes <= file.size(); at += kLaneBytes) {
    bbsdata::LaneValues values, bars;
    std::memcpy(&values, file.data() + at, kLaneBytes);
    std::memcpy(&bars, file.data() + at + kLaneBytes, kLaneBytes);
    const bbsdata::Lanes16 words = values.words > bars.words;
    const bbsdata::Lanes32 longs0 = values.longs[0] > bars.longs[0];
    const bbsdata::Lanes32 longs1 = values.longs[1] > bars.longs[1];
    if (bbsdata::LaneBits(words, longs0, longs1) !=
        bbsdata::LaneBitsPlainly(words, longs0, longs1)) {
      fuzz::Fail("LaneBits differs from LaneBitsPlainly at byte " +
                 std::to_string(at));
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const char* const kDates[] = {"06/15/96", "12/31/99", "01/01/00",
                                       "07-03-97", "99.99.99", "1/5",
                                       "-1/01/96", " 6/ 1/80"};
  constexpr int kChoices = 1 + sizeof kDates / sizeof kDates[0];
  fuzz::BeginInput();
  const bool users = (data[0] & 1) == 0;
  const bbsdata::UserFilter filter{data[1], data[2]};
  const int date = data[3] % kChoices;
  const std::string_view ignore = date == 0 ? "" : kDates[date - 1];
  const int v = data[3] / kChoices;
  const platform::LocalTime today =
      fixture::TimeAt(1980 + 2 * v, 1 + v % 12, 1 + v * 11 % 31);
  std::string body(reinterpret_cast<const char*>(data + 4), size - 4);
  const size_t record_size = static_cast<size_t>(
      users ? bbsdata::kUserRecordSize : bbsdata::kHistoryRecordSize);
  std::string repeated;
  if ((data[0] & 2) != 0 && !body.empty()) {
    while (repeated.size() < kPastOneBuffer) repeated += body;
  } else if ((data[0] & 4) != 0 && !body.empty()) {
    // Each repetition a little changed, so that the values do not repeat.
    for (uint8_t round = 0; repeated.size() < 400 * record_size; ++round) {
      std::string varied = body;
      for (size_t i = round % 7; i < varied.size(); i += 7) {
        varied[i] = static_cast<char>(varied[i] + round);
      }
      repeated += varied;
    }
  }
  std::string_view file = repeated.empty() ? std::string_view(body) : repeated;
  fuzz::PutFile(users ? "USERS.DAT" : "HISTORY.DAT", file);

  CheckLaneBits(body);
  const bool whole = file.size() % record_size == 0;
  if (users) {
    CheckUsers(file, filter, today, whole);
  } else {
    CheckHistory(file, ignore, whole);
  }
  fuzz::EndInput();
  return 0;
}
