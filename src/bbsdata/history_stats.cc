#include "bbsdata/history_stats.h"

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

// The two characters of date at 0-based index as an unsigned 16-bit number
// (so -1 counts as 65535), 0 when they do not convert or lie past the end.
uint16_t DatePiece(std::string_view date, size_t index) {
  if (index >= date.size()) return 0;
  if (index + 1 < date.size()) {
    unsigned tens = static_cast<unsigned char>(date[index]) - '0';
    unsigned units = static_cast<unsigned char>(date[index + 1]) - '0';
    // Two digits, the usual case, convert at once.
    if (tens <= 9 && units <= 9) return static_cast<uint16_t>(tens * 10 + units);
  }
  text::ParsedInteger parsed = text::ParseInteger(date.substr(index, 2));
  return static_cast<uint16_t>(parsed.errorPosition == 0 ? parsed.value : 0);
}

// Two-digit years: DOS dates begin in 1980, so 80 to 99 are 19xx and a year
// below 80 is 20xx, ranked after them.
uint32_t YearRank(uint16_t year) {
  return year < 80 ? uint32_t{year} + 100 : uint32_t{year};
}

// A date's MM, DD and YY pieces in the order they are compared.
struct DateOrder {
  uint32_t year = 0;
  uint16_t month = 0;
  uint16_t day = 0;
};

DateOrder OrderOf(std::string_view date) {
  return DateOrder{YearRank(DatePiece(date, 6)), DatePiece(date, 0),
                   DatePiece(date, 3)};
}

// Year first, then month, then day; the date to ignore itself counts.
bool OnOrAfter(const DateOrder& date, const DateOrder& ignore) {
  if (date.year != ignore.year) return date.year > ignore.year;
  if (date.month != ignore.month) return date.month > ignore.month;
  return date.day >= ignore.day;
}

// The day's pieces come from its eight stored characters whatever its
// length.
DateOrder OrderOfStored(const char* stored) {
  int month = 0, day = 0, year = 0;
  if (DigitDatePieces(stored, &month, &day, &year)) {
    return DateOrder{YearRank(static_cast<uint16_t>(year)),
                     static_cast<uint16_t>(month), static_cast<uint16_t>(day)};
  }
  return OrderOf(std::string_view(stored, 8));
}

// The date of a day's record, read only for a day that takes a statistic:
// its length byte (at most 8) and stored characters.
struct DayDate {
  const unsigned char* bytes;
  std::string_view view() const {
    int length = bytes[kDayDateAt];
    return std::string_view(reinterpret_cast<const char*>(bytes + kDayDateAt + 1),
                            static_cast<size_t>(length > 8 ? 8 : length));
  }
};

template <typename T>
void Offer(T value, T* entry, text::DateText* holder, const DayDate& date) {
  if (value > *entry) {
    *entry = value;
    *holder = date.view();
  }
}

// Counter C + i of the day.
template <int i>
void OfferCToJ(const unsigned char* bytes, HistorySection* s,
               const DayDate& date) {
  Offer(LoadU16(bytes, kDayCounterCAt + 2 * i), &s->c_to_j[i],
        &s->dates[DateIndex('C') + i], date);
}

}  // namespace

bool IsDayCounted(const HistoryRecord& day) {
  std::string_view ignore = run::g_job.dateToIgnore.view();
  if (ignore.empty()) return true;
  return OnOrAfter(OrderOfStored(day.date), OrderOf(ignore));
}

void GatherHistoryStats() {
  console::ShowStatus("Reading Kestrane history file (HISTORY.DAT)", 11);
  platform::File file;
  run::OpenWithRetries(&file,
                       text::Join(g_config.dataDirectory, "HISTORY.DAT"),
                       console::FileKind::kHistory);

  HistorySection& s = g_stats.history;
  s = HistorySection();

  std::string_view ignore = run::g_job.dateToIgnore.view();
  const bool every_day = ignore.empty();
  const DateOrder ignore_order = OrderOf(ignore);
  unsigned char across[kHistoryRecordSize];
  for (;;) {
    const std::string_view records = NextRecords(
        &file, console::FileKind::kHistory, across, kHistoryRecordSize);
    if (records.empty()) break;
    const unsigned char* const first =
        reinterpret_cast<const unsigned char*>(records.data());
    for (size_t at = 0; at < records.size(); at += kHistoryRecordSize) {
      // Each field is read straight from the record where it is compared.
      const unsigned char* const bytes = first + at;
      const char* const stored = reinterpret_cast<const char*>(bytes + kDayDateAt + 1);
      if (!every_day && !OnOrAfter(OrderOfStored(stored), ignore_order)) {
        continue;
      }
      ++s.dayCount;
      const DayDate date{bytes};
      Offer(LoadU16(bytes, kDayCounterAAt), &s.a, &s.dates[DateIndex('A')], date);
      // C to J, written out: a loop here costs the pass more than its work.
      OfferCToJ<0>(bytes, &s, date);
      OfferCToJ<1>(bytes, &s, date);
      OfferCToJ<2>(bytes, &s, date);
      OfferCToJ<3>(bytes, &s, date);
      OfferCToJ<4>(bytes, &s, date);
      OfferCToJ<5>(bytes, &s, date);
      OfferCToJ<6>(bytes, &s, date);
      OfferCToJ<7>(bytes, &s, date);
      Offer(LoadI32(bytes, kDayCounterKAt), &s.k, &s.dates[DateIndex('K')], date);
      Offer(LoadI32(bytes, kDayCounterLAt), &s.l, &s.dates[DateIndex('L')], date);
    }
  }
  run::CloseOrEnd(&file);
}

}  // namespace bbsdata
