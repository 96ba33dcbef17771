#include "bbsdata/history_stats.h"

#include "bbsdata/dates.h"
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

// Counter C + i of the day.
template <int i>
void OfferCToJ(const DayView& day, HistorySection* s) {
  Offer(day.CounterCToJ(i), &s->c_to_j[i], &s->dates[DateIndex('C') + i], day);
}

void OfferDay(const DayView& day, HistorySection* s) {
  ++s->dayCount;
  Offer(day.CounterA(), &s->a, &s->dates[DateIndex('A')], day);
  // C to J, written out: a loop here costs the pass more than its work.
  OfferCToJ<0>(day, s);
  OfferCToJ<1>(day, s);
  OfferCToJ<2>(day, s);
  OfferCToJ<3>(day, s);
  OfferCToJ<4>(day, s);
  OfferCToJ<5>(day, s);
  OfferCToJ<6>(day, s);
  OfferCToJ<7>(day, s);
  Offer(day.CounterK(), &s->k, &s->dates[DateIndex('K')], day);
  Offer(day.CounterL(), &s->l, &s->dates[DateIndex('L')], day);
}

}  // namespace

DayFilter::DayFilter(std::string_view date_to_ignore)
    : everyDay_(date_to_ignore.empty()), ignore_(OrderOf(date_to_ignore)) {}

bool DayFilter::Counts(const char* stored) const {
  if (everyDay_) return true;
  int month = 0, day = 0, year = 0;
  // Nearly every stored date is all digits and converts at once.
  const Order order = DigitDatePieces(stored, &month, &day, &year)
                          ? OrderOf(month, day, year)
                          : OrderOf(std::string_view(stored, 8));
  return OnOrAfter(order, ignore_);
}

HistorySection GatherHistoryStats(const io::Opener& opener,
                                  std::string_view data_directory,
                                  const DayFilter& filter) {
  io::OpenFile file = opener.Open(text::Join(data_directory, "HISTORY.DAT"),
                                  io::FileKind::kHistory);
  HistorySection s;
  unsigned char across[kHistoryRecordSize];
  for (;;) {
    const std::string_view records =
        io::NextRecords(&file, across, kHistoryRecordSize);
    if (records.empty()) break;
    const unsigned char* const first =
        reinterpret_cast<const unsigned char*>(records.data());
    for (size_t at = 0; at < records.size(); at += kHistoryRecordSize) {
      const DayView day{first + at};
      if (filter.Counts(day.StoredDate())) OfferDay(day, &s);
    }
  }
  io::CloseOrThrow(&file);
  return s;
}

}  // namespace bbsdata
