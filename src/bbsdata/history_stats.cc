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
  text::ParsedInteger parsed = text::ParseInteger(date.substr(index, 2));
  return static_cast<uint16_t>(parsed.errorPosition == 0 ? parsed.value : 0);
}

// Two-digit years: DOS dates begin in 1980, so 80 to 99 are 19xx and a year
// below 80 is 20xx, ranked after them.
uint32_t YearRank(uint16_t year) {
  return year < 80 ? uint32_t{year} + 100 : uint32_t{year};
}

template <typename T>
void Offer(T value, T* entry, text::DateText* holder,
           const text::DateText& date) {
  if (value > *entry) {
    *entry = value;
    *holder = date;
  }
}

}  // namespace

bool IsDayCounted(const HistoryRecord& day) {
  std::string_view ignore = run::g_job.dateToIgnore.view();
  if (ignore.empty()) return true;
  // The day's pieces come from its stored characters whatever its length.
  std::string_view date(day.date, sizeof day.date);

  uint32_t day_year = YearRank(DatePiece(date, 6));
  uint32_t ignore_year = YearRank(DatePiece(ignore, 6));
  if (day_year != ignore_year) return day_year > ignore_year;
  uint16_t day_month = DatePiece(date, 0);
  uint16_t ignore_month = DatePiece(ignore, 0);
  if (day_month != ignore_month) return day_month > ignore_month;
  // The date to ignore itself counts.
  return DatePiece(date, 3) >= DatePiece(ignore, 3);
}

void GatherHistoryStats() {
  console::ShowStatus("Reading Kestrane history file (HISTORY.DAT)", 11);
  platform::File file;
  run::OpenWithRetries(&file,
                       text::Join(g_config.dataDirectory, "HISTORY.DAT"),
                       console::FileKind::kHistory);

  HistorySection& s = g_stats.history;
  s = HistorySection();

  unsigned char scratch[kHistoryRecordSize];
  for (;;) {
    const unsigned char* bytes = NextRecord(&file, console::FileKind::kHistory,
                                            scratch, kHistoryRecordSize);
    if (bytes == nullptr) break;
    const HistoryRecord day = DecodeHistoryRecord(bytes);
    if (!IsDayCounted(day)) continue;
    ++s.dayCount;
    const text::DateText date(std::string_view(day.date, day.dateLength));
    Offer(day.counterA, &s.a, &s.dates[DateIndex('A')], date);
    for (int i = 0; i < 8; ++i) {
      Offer(day.counters[i], &s.c_to_j[i], &s.dates[DateIndex('C') + i], date);
    }
    Offer(day.counterK, &s.k, &s.dates[DateIndex('K')], date);
    Offer(day.counterL, &s.l, &s.dates[DateIndex('L')], date);
  }
  run::CloseOrEnd(&file);
}

}  // namespace bbsdata
