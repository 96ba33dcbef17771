#include "bbsdata/history_stats.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "bbsdata/dates.h"
#include "bbsdata/day_window.h"
#include "bbsdata/job_lanes.h"
#include "bbsdata/ranking.h"
#include "bbsdata/records.h"
#include "io/record_file.h"
#include "text/short_string.h"

namespace bbsdata {
namespace {

using Order = DayFilter::Order;

// Two-digit years: DOS dates begin in 1980, so 80 to 99 are 19xx and a year
// below 80 is 20xx, ranked after them.
uint32_t YearRank(uint16_t year) {
  return year < 80 ? uint32_t{year} + 100 : uint32_t{year};
}

Order OrderOf(int month, int day, int year) {
  return Order{YearRank(static_cast<uint16_t>(year)),
               static_cast<uint16_t>(month), static_cast<uint16_t>(day)};
}

// The plain way: each piece as DatePiece converts it.
Order OrderOf(std::string_view date) {
  return OrderOf(DatePiece(date, 0), DatePiece(date, 3), DatePiece(date, 6));
}

// Year first, then month, then day; the date to ignore itself counts.
bool OnOrAfter(const Order& date, const Order& ignore) {
  if (date.year != ignore.year) return date.year > ignore.year;
  if (date.month != ignore.month) return date.month > ignore.month;
  return date.day >= ignore.day;
}

// The date of a day that takes a statistic is copied only then.
template <typename T>
void Offer(T value, T* entry, text::DateText* holder, const DayView& day) {
  if (value > *entry) {
    *entry = value;
    *holder = day.Date();
  }
}

// The plain way of a ranking: a value above 0 ranks, the greater first.
void RankPlainly(int32_t value, const DayView& day, DayRanking* ranking) {
  if (value <= 0) return;
  RankPlainly(DayPlace{value, day.Date()}, &ranking->size, ranking->places,
              [](int32_t x, int32_t y) { return x > y; });
}

// The fast way ranks the day's counters in the lanes of LaneRankings,
// lane by DateIndex: the 16-bit counters A and C to I as they lie in the
// record, then J, K and L.
using DayLaneRankings = LaneRankings<text::DateText, 16>;
constexpr uint32_t kDayLanes = (1u << 11) - 1;

LaneValues LanesOf(const DayView& day) {
  static_assert(kDayCounterCAt == kDayCounterAAt + 2,
                "C to J follow A, two bytes each");
  LaneValues lanes;
  std::memcpy(&lanes.words, day.bytes + kDayCounterAAt, sizeof lanes.words);
  lanes.longs[0] =
      Lanes32{day.CounterCToJ(7), day.CounterK(), day.CounterL(), 0};
  lanes.longs[1] = Lanes32{};
  return lanes;
}

// A lane's ranking into the section, and its place 1 into the maximum and
// its date.
template <typename T>
void SettleLane(const DayLaneRankings& lanes, int lane, T* maximum,
                HistorySection* s) {
  DayRanking& ranking = s->rankings[lane];
  ranking.size = lanes.Size(lane);
  for (int i = 0; i < ranking.size; ++i) {
    ranking.places[i].value = lanes.ValueAt(lane, i);
    ranking.places[i].date = lanes.HolderAt(lane, i);
  }
  if (ranking.size > 0) {
    *maximum = static_cast<T>(lanes.ValueAt(lane, 0));
    s->dates[lane] = lanes.HolderAt(lane, 0);
  }
}

void SettleRankings(const DayLaneRankings& lanes, HistorySection* s) {
  SettleLane(lanes, DateIndex('A'), &s->a, s);
  for (int i = 0; i < kDayCountersCToJ; ++i) {
    SettleLane(lanes, DateIndex('C') + i, &s->c_to_j[i], s);
  }
  SettleLane(lanes, DateIndex('K'), &s->k, s);
  SettleLane(lanes, DateIndex('L'), &s->l, s);
}

// The passes of several jobs at once share the work of a day among the
// jobs by band: a day that the c lowest dates to ignore count lies in band
// c, and a job counts the bands above the number of dates to ignore below
// its own (every date to ignore counts the days on or after it, so those
// that count a day are always the lowest ones).
using DayJobLanes = JobLanes<text::DateText, 16, kJobsPerRead + 1>;

std::vector<std::vector<bool>> BandsCounted(
    const std::vector<DayFilter>& filters) {
  std::vector<std::vector<bool>> counts;
  for (const DayFilter& job : filters) {
    size_t below = 0;  // the dates to ignore below the job's own
    if (!job.CountsEveryDay()) {
      for (const DayFilter& other : filters) {
        below +=
            other.CountsEveryDay() || !job.CountsOrder(other.IgnoreOrder());
      }
    }
    std::vector<bool>& bands = counts.emplace_back(kJobsPerRead + 1);
    for (size_t band = below + 1; band < bands.size(); ++band) {
      bands[band] = true;
    }
  }
  return counts;
}

// A date's order as one number, which compares as the order does: year
// first, then month, then day.
uint64_t KeyOf(const Order& order) {
  return uint64_t{order.year} << 32 | uint64_t{order.month} << 16 | order.day;
}

// The band of a day: the number of the filters that count it, which is
// those that count every day and those whose date to ignore is not after
// the day's. The days of a history mostly follow one another, so the band
// of the day before is tried first.
class BandOfDays {
 public:
  explicit BandOfDays(const std::vector<DayFilter>& filters) {
    for (const DayFilter& filter : filters) {
      if (filter.CountsEveryDay()) {
        ++everyDay_;
      } else {
        ignored_.push_back(KeyOf(filter.IgnoreOrder()));
      }
    }
    std::sort(ignored_.begin(), ignored_.end());
  }

  int Of(const Order& order) {
    const uint64_t key = KeyOf(order);
    if (key < low_ || key >= high_) Find(key);
    return band_;
  }

 private:
  // The band of key, and the keys between which the band is the same.
  void Find(uint64_t key) {
    const size_t not_after = static_cast<size_t>(
        std::upper_bound(ignored_.begin(), ignored_.end(), key) -
        ignored_.begin());
    band_ = everyDay_ + static_cast<int>(not_after);
    low_ = not_after > 0 ? ignored_[not_after - 1] : 0;
    high_ = not_after < ignored_.size() ? ignored_[not_after] : UINT64_MAX;
  }

  int everyDay_ = 0;
  std::vector<uint64_t> ignored_;  // the dates to ignore, the earliest first
  int band_ = 0;
  uint64_t low_ = 1, high_ = 0;  // none yet
};

HistorySection SettleJob(const DayJobLanes& lanes, int job,
                         const std::vector<bool>& bands) {
  HistorySection s;
  uint32_t days = 0;
  for (int band = 0; band <= kJobsPerRead; ++band) {
    if (bands[static_cast<size_t>(band)]) days += lanes.Records(band);
  }
  s.dayCount = static_cast<int32_t>(days);
  SettleRankings(lanes.RankingsOf(job), &s);
  const int64_t* sums = lanes.SumsOf(job);
  for (int i = 0; i < 11; ++i) s.totals[i] = sums[i];
  return s;
}

CountedDay CountedDayOf(const DayView& day) {
  CountedDay counted;
  counted.date = day.Date();
  counted.values[DateIndex('A')] = day.CounterA();
  for (int i = 0; i < kDayCountersCToJ; ++i) {
    counted.values[DateIndex('C') + i] = day.CounterCToJ(i);
  }
  counted.values[DateIndex('K')] = day.CounterK();
  counted.values[DateIndex('L')] = day.CounterL();
  return counted;
}

}  // namespace

DayFilter::DayFilter(std::string_view date_to_ignore)
    : everyDay_(date_to_ignore.empty()), ignore_(OrderOf(date_to_ignore)) {}

DayFilter::Order DayFilter::StoredOrder(const char* stored) {
  int month = 0, day = 0, year = 0;
  // Nearly every stored date is all digits and converts at once.
  return DigitDatePieces(stored, &month, &day, &year)
             ? OrderOf(month, day, year)
             : OrderOf(std::string_view(stored, 8));
}

bool DayFilter::CountsOrder(const Order& order) const {
  return everyDay_ || OnOrAfter(order, ignore_);
}

void OfferDay(const DayView& day, HistorySection* s) {
  ++s->dayCount;
  s->days.push_back(CountedDayOf(day));
  Offer(day.CounterA(), &s->a, &s->dates[DateIndex('A')], day);
  RankPlainly(day.CounterA(), day, &s->rankings[DateIndex('A')]);
  s->totals[DateIndex('A')] += day.CounterA();
  for (int i = 0; i < kDayCountersCToJ; ++i) {
    const int index = DateIndex('C') + i;
    Offer(day.CounterCToJ(i), &s->c_to_j[i], &s->dates[index], day);
    RankPlainly(day.CounterCToJ(i), day, &s->rankings[index]);
    s->totals[index] += day.CounterCToJ(i);
  }
  Offer(day.CounterK(), &s->k, &s->dates[DateIndex('K')], day);
  RankPlainly(day.CounterK(), day, &s->rankings[DateIndex('K')]);
  s->totals[DateIndex('K')] += day.CounterK();
  Offer(day.CounterL(), &s->l, &s->dates[DateIndex('L')], day);
  RankPlainly(day.CounterL(), day, &s->rankings[DateIndex('L')]);
  s->totals[DateIndex('L')] += day.CounterL();
}

HistorySection GatherHistoryStats(const io::Opener& opener,
                                  std::string_view data_directory,
                                  const DayFilter& filter, size_t days_kept) {
  io::OpenFile file = opener.Open(text::Join(data_directory, "HISTORY.DAT"),
                                  io::FileKind::kHistory);
  HistorySection s;
  // OfferDay's work by the fast way: the maxima are place 1 of the
  // rankings.
  auto lanes = std::make_unique<DayLaneRankings>(kDayLanes);
  LaneTotals totals;  // by DateIndex
  DayWindow window(days_kept);
  unsigned char across[kHistoryRecordSize];
  for (;;) {
    const std::string_view records =
        io::NextRecords(&file, across, kHistoryRecordSize);
    if (records.empty()) break;
    const unsigned char* const first =
        reinterpret_cast<const unsigned char*>(records.data());
    for (size_t at = 0; at < records.size(); at += kHistoryRecordSize) {
      const DayView day{first + at};
      if (!filter.Counts(day.StoredDate())) continue;
      window.Keep(static_cast<uint32_t>(s.dayCount), CountedDayOf(day));
      ++s.dayCount;
      const LaneValues values = LanesOf(day);
      totals.Add(values);
      if (s.dayCount % LaneTotals::kFlushEvery == 0) totals.Flush();
      if (lanes->BeatsABar(values)) lanes->Offer(values, day.bytes);
    }
  }
  io::CloseOrThrow(&file);
  lanes->Merge();
  SettleRankings(*lanes, &s);
  s.days = window.Days();
  int64_t sums[kLanes];
  totals.Settle(sums);
  for (int i = 0; i < 11; ++i) s.totals[i] = sums[i];
  return s;
}

std::vector<HistorySection> GatherHistoryStatsForJobs(
    const io::Opener& opener, std::string_view data_directory,
    const std::vector<DayFilter>& filters, size_t days_kept) {
  if (filters.size() == 1) {
    std::vector<HistorySection> sections(1);
    sections[0] =
        GatherHistoryStats(opener, data_directory, filters[0], days_kept);
    return sections;
  }
  io::OpenFile file = opener.Open(text::Join(data_directory, "HISTORY.DAT"),
                                  io::FileKind::kHistory);
  const std::vector<std::vector<bool>> counts = BandsCounted(filters);
  auto lanes = std::make_unique<DayJobLanes>(counts, kDayLanes);
  // The latest days of each band: a job's latest days are among those of
  // the bands it counts.
  std::vector<DayWindow> windows(kJobsPerRead + 1, DayWindow(days_kept));
  BandOfDays bands(filters);
  uint32_t at_day = 0;  // the day's record in the file
  unsigned char across[kHistoryRecordSize];
  for (;;) {
    const std::string_view records =
        io::NextRecords(&file, across, kHistoryRecordSize);
    if (records.empty()) break;
    const unsigned char* const first =
        reinterpret_cast<const unsigned char*>(records.data());
    for (size_t at = 0; at < records.size(); at += kHistoryRecordSize) {
      const DayView day{first + at};
      ++at_day;
      const int band = bands.Of(DayFilter::StoredOrder(day.StoredDate()));
      if (band == 0) continue;
      lanes->Add(band, LanesOf(day), day.bytes);
      windows[static_cast<size_t>(band)].Keep(at_day, CountedDayOf(day));
    }
  }
  io::CloseOrThrow(&file);
  lanes->Finish();
  std::vector<HistorySection> sections;
  sections.reserve(filters.size());
  for (size_t job = 0; job < filters.size(); ++job) {
    sections.push_back(SettleJob(*lanes, static_cast<int>(job), counts[job]));
    std::vector<const DayWindow*> counted;
    for (size_t band = 0; band < windows.size(); ++band) {
      if (counts[job][band]) counted.push_back(&windows[band]);
    }
    sections.back().days = DayWindow::LatestOf(counted, days_kept);
  }
  return sections;
}

}  // namespace bbsdata
