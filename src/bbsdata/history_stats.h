#pragma once

// The history pass: one pass over HISTORY.DAT that counts the days a job
// asks for, finds the best value of every daily counter and its day, ranks
// the days of every counter to place 99 and adds up the counters.

#include <cstdint>
#include <string_view>
#include <vector>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "io/opener.h"

namespace bbsdata {

// Which days count: every day, or those on or after a date to ignore. The
// MM, DD and YY pieces at fixed positions are compared as unsigned 16-bit
// numbers (0 when they do not convert, so "-1" is 65535), year first; a
// year below 80 stands for 20xx and ranks after 80 to 99.
class DayFilter {
 public:
  // date_to_ignore: MM/DD/YY, or empty for every day.
  explicit DayFilter(std::string_view date_to_ignore);
  // stored: the day's eight stored date positions, whatever its length.
  bool Counts(const char* stored) const {
    return everyDay_ || CountsOrder(StoredOrder(stored));
  }

  // A date's pieces in the order they are compared.
  struct Order {
    uint32_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
  };
  // The pieces of a day's stored date positions.
  static Order StoredOrder(const char* stored);
  // Whether a day of that order counts.
  bool CountsOrder(const Order& order) const;
  bool CountsEveryDay() const { return everyDay_; }
  // The order of the date to ignore (of no use when every day counts).
  const Order& IgnoreOrder() const { return ignore_; }

 private:
  bool everyDay_;
  Order ignore_;
};

// Reads HISTORY.DAT in data_directory (used as stored, with its separator)
// and gives the history section of the days that filter counts. A failure
// throws as io::Opener::Open and io::NextRecords do.
HistorySection GatherHistoryStats(const io::Opener& opener,
                                  std::string_view data_directory,
                                  const DayFilter& filter);

// GatherHistoryStats for several jobs (1 to kJobsPerRead filters) from one
// read of the file: the section of each filter, in the order of filters,
// as GatherHistoryStats gives it. Fails as GatherHistoryStats does.
std::vector<HistorySection> GatherHistoryStatsForJobs(
    const io::Opener& opener, std::string_view data_directory,
    const std::vector<DayFilter>& filters);

// The plain way of the pass, which gives the same section by a faster way
// (the passes fuzzer compares the two): starting from HistorySection(),
// each day that counts is offered in file order: counted, kept in the
// list of days, each value
// offered to its maximum, which only a strictly greater value replaces,
// ranked by RankPlainly and added to its sum.
void OfferDay(const DayView& day, HistorySection* section);

}  // namespace bbsdata
