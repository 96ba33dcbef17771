/*
 * Tests which days a DayFilter counts, what the history pass makes of them and where a window of
 * days starts. The pass tests write day records to HISTORY.DAT in the fixture's data directory,
 * run the pass over them and check the returned section or the file error it throws. Most expected
 * values are worked out by hand from the records. The long-file test instead feeds the same
 * records to OfferDay one by one and compares the two sections, so a change to either way of
 * counting has to be matched in the other.
 */
#include "bbsdata/history_stats.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/dates.h"
#include "bbsdata/stats_table.h"
#include "io/file_error.h"
#include "testing/bbs_test_fixture.h"
#include "testing/record_writer.h"
#include "testing/section_difference.h"

namespace bbsdata {
namespace {

using fixture::DayFields;

// The other fields keep the defaults of DayFields, so a test sets just the counters it is about.
// The tests rely on a default counter not rising above 0: such a day counts but takes no maximum
// and no place.
DayFields Day(const std::string& date) {
  DayFields d;
  d.date = date;
  return d;
}

// Empty when no counted day had a value above 0, since a maximum starts at 0 and its date is set
// only when a value replaces it.
std::string DateOf(const HistorySection& section, char letter) {
  return section.dates[DateIndex(letter)].str();
}

class GatherHistoryStatsTest : public fixture::BbsTest {
 protected:
  // Without an argument every day counts. Each call opens and reads the file afresh, so a test may
  // rewrite HISTORY.DAT between two calls.
  HistorySection Gather(std::string_view date_to_ignore = "") const {
    return GatherHistoryStats(opener_, data_directory_,
                              DayFilter(date_to_ignore));
  }
  // The file error of a pass; nothing (and a failure) when it returns.
  std::optional<io::FileError> GatherError() const {
    return FileErrorOf([this] { Gather(); });
  }
};

TEST(DayFilter, CountsTheDaysOnOrAfterTheDateToIgnore) {
  struct Case {
    const char* ignore;
    const char* day;  // the eight stored positions
    bool counted;
  };
  // Years compare by rank: 96 stays 96, while 25 becomes 125, so 06/15/96 lies before 06/15/25. A
  // year that does not convert is 0 and ranks 100, which puts AB/CD/EF after 1996 but before 2025.
  // The zero bytes are written out because eight positions are read from each day, and the failure
  // message takes eight as well.
  const Case kCases[] = {
      {"", "\0\0\0\0\0\0\0\0", true},
      {"", "06/14/96", true},
      {"06/15/96", "06/14/96", false},
      {"06/15/96", "06/15/96", true},  // the date to ignore itself counts
      {"06/15/96", "06/16/96", true},
      {"06/15/96", "07/01/96", true},
      {"06/15/96", "01/01/97", true},
      {"06/15/96", "12/31/95", false},
      {"06/15/96", "06-15-96", true},  // positions 3 and 6 are not looked at
      {"06/15/96", "06.14.96", false},
      // Years below 80 are 20xx, after every 19xx year.
      {"12/31/99", "01/01/00", true},
      {"01/01/00", "12/31/99", false},
      {"06/15/25", "06/15/96", false},
      {"06/15/25", "06/14/25", false},
      {"06/15/25", "06/15/25", true},
      {"06/15/25", "01/01/26", true},
      {"01/01/80", "12/31/79", true},
      {"12/31/79", "01/01/80", false},
      // Pieces compare as unsigned 16-bit numbers: -1 is 65535.
      {"06/15/96", "-1/01/96", true},
      {"06/15/96", "06/-1/96", true},
      {"06/15/96", "06/15/-1", true},
      // A piece that does not convert is 0: year 00, month 0, day 0.
      {"06/15/96", "AB/CD/EF", true},
      {"06/15/25", "AB/CD/EF", false},
      {"06/15/96", "06/1 /96", false},
      {"06/15/96", "\0\0\0\0\0\0\0\0", true},
  };
  for (const Case& c : kCases) {
    // Only the eight stored positions are read, whatever the length byte.
    EXPECT_EQ(c.counted, DayFilter(c.ignore).Counts(c.day))
        << std::string(c.day, 8) << " against " << c.ignore;
  }
}

// A stored year "-1" to "-9" reads as 65535 to 65527, the piece being an
// unsigned 16-bit number: such a day comes after every date to ignore,
// those of 2000 to 2079 (stored 00 to 79) too.
TEST(DayFilter, NegativeStoredYearsComeAfterEveryDateToIgnore) {
  // These years rank 100, 125, 179, 80 and 99. A stored -1 becomes 65535, which is not below 80
  // and so keeps its value, far above them all.
  const char* const kIgnored[] = {"01/01/00", "06/15/25", "12/31/79",
                                  "01/01/80", "12/31/99"};
  for (const char* ignore : kIgnored) {
    for (int year = 1; year <= 9; ++year) {
      // Seven characters and one digit make exactly the eight positions that the filter reads.
      const std::string date = "12/31/-" + std::to_string(year);
      EXPECT_TRUE(DayFilter(ignore).Counts(date.data()))
          << date << " against " << ignore;
    }
  }
}

TEST_F(GatherHistoryStatsTest,
       ADayOfANegativeYearCountsAfterA20xxDateToIgnore) {
  DayFields negative = Day("12/31/-1");
  negative.a = 5;
  DayFields before = Day("06/14/25");
  // The greater value is on the day that must not count: a maximum of 9 instead of 5 would show
  // that the filter let it in.
  before.a = 9;
  WriteDays({negative, before});
  const HistorySection s = Gather("06/15/25");
  EXPECT_EQ(1, s.dayCount);
  EXPECT_EQ(5, s.a);
  EXPECT_EQ("12/31/-1", DateOf(s, 'A'));
}

TEST_F(GatherHistoryStatsTest, AnEmptyFileCountsNoDays) {
  // Creates the file without records, so the pass opens it and ends at its first read, unlike the
  // test of a missing file.
  WriteDays({});
  const HistorySection s = Gather();
  EXPECT_EQ(0, s.dayCount);
  EXPECT_EQ(0, s.a);
  for (const text::DateText& date : s.dates) {
    EXPECT_TRUE(date.empty());
  }
}

TEST_F(GatherHistoryStatsTest,
       StrictlyGreaterValuesTakeTheMaximaAndTiesKeepTheFirst) {
  DayFields first = Day("01/01/97");
  first.a = 1;
  for (int i = 0; i < 8; ++i) first.cToJ[i] = static_cast<uint16_t>(2 + i);
  first.k = 10;
  first.l = -3;
  DayFields second = first;
  second.date = "01/02/97";
  second.cToJ[7] = 65535;  // J: unsigned
  // Greater than the -3 before it but not than 0, where the maximum starts, so L stays unset.
  second.l = -1;
  DayFields third = Day("01/03/97");
  third.cToJ[0] = 3;  // C
  third.k = 9;
  WriteDays({first, second, third});
  const HistorySection s = Gather();
  EXPECT_EQ(3, s.dayCount);
  EXPECT_EQ(1, s.a);
  EXPECT_EQ("01/01/97", DateOf(s, 'A'));
  EXPECT_EQ(3, s.c_to_j[0]);
  EXPECT_EQ("01/03/97", DateOf(s, 'C'));
  // D to I, worth 3 to 8, which the second day equals and the third does not exceed.
  for (int i = 1; i < 7; ++i) {
    EXPECT_EQ(2 + i, s.c_to_j[i]) << i;
    EXPECT_EQ("01/01/97", DateOf(s, static_cast<char>('C' + i))) << i;
  }
  EXPECT_EQ(65535, s.c_to_j[7]);
  EXPECT_EQ("01/02/97", DateOf(s, 'J'));
  EXPECT_EQ(10, s.k);
  EXPECT_EQ("01/01/97", DateOf(s, 'K'));
  EXPECT_EQ(0, s.l);  // negative days never set it
  EXPECT_EQ("", DateOf(s, 'L'));
}

TEST_F(GatherHistoryStatsTest, TheDateTakesTheStoredLengthCutToEight) {
  DayFields shortened = Day("06/15/96");
  shortened.dateLength = 5;
  shortened.a = 1;
  DayFields oversized = Day("06/16/96");
  // A length byte above eight must not make the date read on into the bytes behind it.
  oversized.dateLength = 255;
  oversized.a = 2;
  oversized.k = 1;
  WriteDays({shortened, oversized});
  const HistorySection s = Gather();
  EXPECT_EQ("06/16/96", DateOf(s, 'A'));
  EXPECT_EQ("06/16/96", DateOf(s, 'K'));

  // Replaces the file by the short day alone, since in the first one the greater A of the other
  // day hid its date.
  WriteDays({shortened});
  EXPECT_EQ("06/15", DateOf(Gather(), 'A'));
}

TEST_F(GatherHistoryStatsTest, DaysBeforeTheDateToIgnoreAreLeftOut) {
  DayFields before = Day("06/14/96");
  before.dateLength = 0;  // the filter reads the stored positions
  before.a = 900;
  before.k = 900;
  DayFields on = Day("06/15/96");
  on.a = 10;
  // Year 00 ranks 100, after 96, so this day counts for both dates to ignore used below.
  DayFields after = Day("01/02/00");
  after.k = 20;
  WriteDays({before, on, after});
  const HistorySection s = Gather("06/15/96");
  EXPECT_EQ(2, s.dayCount);
  EXPECT_EQ(10, s.a);
  EXPECT_EQ("06/15/96", DateOf(s, 'A'));
  EXPECT_EQ(20, s.k);
  EXPECT_EQ("01/02/00", DateOf(s, 'K'));

  // A new date to ignore: the next pass starts afresh.
  const HistorySection again = Gather("01/01/00");
  EXPECT_EQ(1, again.dayCount);
  EXPECT_EQ(0, again.a);
  EXPECT_EQ("", DateOf(again, 'A'));
  EXPECT_EQ(20, again.k);
}

TEST_F(GatherHistoryStatsTest, AFileEndingInsideARecordIsAReadingError) {
  // The first case breaks off after two whole records, the second before a single one is complete;
  // both must fail rather than give a section of the days read so far.
  std::string two =
      fixture::HistoryFileBytes({Day("01/01/97"), Day("01/02/97")});
  for (const std::string& bytes :
       {two + std::string(50, 'x'), std::string(50, 'x')}) {
    SCOPED_TRACE(bytes.size());
    Write("HISTORY.DAT", bytes);
    std::optional<io::FileError> error = GatherError();
    // Stops the test here when nothing was thrown, as the lines below read through the optional.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(io::FileKind::kHistory, error->kind);
    EXPECT_EQ(io::FileOperation::kReading, error->operation);
    EXPECT_EQ(data_directory_ + "HISTORY.DAT", error->path);
    EXPECT_EQ(0, error->errorNumber);  // a short record has no errno
  }
}

TEST_F(GatherHistoryStatsTest, AMissingFileIsAnOpeningError) {
  std::optional<io::FileError> error = GatherError();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(io::FileKind::kHistory, error->kind);
  EXPECT_EQ(io::FileOperation::kOpening, error->operation);
  EXPECT_EQ(data_directory_ + "HISTORY.DAT", error->path);
  EXPECT_EQ(ENOENT, error->errorNumber);
}

}  // namespace
}  // namespace bbsdata

namespace bbsdata {
namespace {

// The dates in order of place, place 1 first; empty when no day ranks for the counter.
std::vector<std::string> Dates(const HistorySection& s, char letter) {
  std::vector<std::string> dates;
  const DayRanking& r = s.rankings[DateIndex(letter)];
  for (int i = 0; i < r.size; ++i) dates.push_back(r.places[i].date.str());
  return dates;
}

using Dates_ = std::vector<std::string>;

// Days above 0 rank, the greater first and equal values in file order;
// every counted day adds to the sums, whatever its value.
TEST_F(GatherHistoryStatsTest, RanksTheCountedDaysAndAddsThemUp) {
  DayFields a = Day("01/01/97");
  // The -5 of K takes no place yet still lowers the sum, which is why the total of K below ends in
  // - 5.
  a.a = 7, a.cToJ[0] = 65535, a.k = -5, a.l = 3;
  DayFields b = Day("01/02/97");
  b.a = 9, b.cToJ[0] = 1, b.k = 2147483647, b.l = 3;
  DayFields c = Day("01/03/97");
  c.a = 7, c.cToJ[0] = 0, c.k = 2147483647, c.l = 0;
  DayFields early = Day("12/31/96");  // before the date to ignore
  early.a = 100;
  WriteDays({early, a, b, c});
  const HistorySection s = Gather("01/01/97");
  EXPECT_EQ((Dates_{"01/02/97", "01/01/97", "01/03/97"}), Dates(s, 'A'));
  EXPECT_EQ((Dates_{"01/01/97", "01/02/97"}), Dates(s, 'C'));
  EXPECT_EQ((Dates_{"01/02/97", "01/03/97"}), Dates(s, 'K'));
  EXPECT_EQ((Dates_{"01/01/97", "01/02/97"}), Dates(s, 'L'));
  EXPECT_EQ(Dates_{}, Dates(s, 'D'));
  ASSERT_NE(nullptr, DayPlaceAt(s, 'C', 1));
  EXPECT_EQ(65535, DayPlaceAt(s, 'C', 1)->value);
  // Places count from 1, and the third day's C of 0 does not rank, so C has just two.
  EXPECT_EQ(nullptr, DayPlaceAt(s, 'C', 3));
  EXPECT_EQ(23, s.totals[DateIndex('A')]);
  EXPECT_EQ(65536, s.totals[DateIndex('C')]);
  EXPECT_EQ(int64_t{2147483647} * 2 - 5, s.totals[DateIndex('K')]);
  EXPECT_EQ(6, s.totals[DateIndex('L')]);
  // 7 + 9 + 7 over three days: the average stays an exact pair, and the 100 of the day before the
  // date to ignore is in neither part.
  EXPECT_EQ(23, DayAverage(s, 'A').dividend);
  EXPECT_EQ(3, DayAverage(s, 'A').divisor);
  // With no day counted the divisor is 0, so whoever divides has to check it first.
  EXPECT_EQ(0, DayAverage(HistorySection(), 'A').divisor);
}

// Sums past what 32 bits hold, over more days than the pass adds up in
// 32-bit lanes at a time.
TEST_F(GatherHistoryStatsTest, AddsUpManyDaysInSixtyFourBits) {
  // 65535 times 65537 is exactly the greatest unsigned 32-bit number, so 70000 such days push even
  // the sums of the 16-bit counters past it.
  const int kDays = 70000;
  DayFields day = Day("01/01/97");
  day.a = 65535;
  day.cToJ[7] = 65535;  // J
  day.k = 2147483647;
  day.l = -2147483647 - 1;
  WriteDays(std::vector<DayFields>(kDays, day));
  const HistorySection s = Gather();
  EXPECT_EQ(kDays, s.dayCount);
  EXPECT_EQ(int64_t{65535} * kDays, s.totals[DateIndex('A')]);
  EXPECT_EQ(int64_t{65535} * kDays, s.totals[DateIndex('J')]);
  EXPECT_EQ(int64_t{2147483647} * kDays, s.totals[DateIndex('K')]);
  EXPECT_EQ(int64_t{-2147483647 - 1} * kDays, s.totals[DateIndex('L')]);
}

// Files long enough that the pass merges what it kept many times: rising,
// falling, equal and unordered days give the section of the plain way.
TEST_F(GatherHistoryStatsTest, RanksLongFilesAsThePlainWayDoes) {
  const int kDays = 9000;
  // Each function gives the value of day i for counter 0 to 10: 0 is A, 1 to 8 are C to J, 9 is K
  // and 10 is L. They capture nothing, kDays being a constant, and so convert to plain function
  // pointers.
  int64_t (*const kOrders[])(int i, int counter) = {
      [](int i, int c) { return int64_t{i} * (c + 1); },
      [](int i, int) { return int64_t{i / 5}; },
      [](int i, int c) { return int64_t{kDays - i} + c; },
      [](int, int c) { return int64_t{c}; },
      [](int i, int c) {
        // Scatters the values from -3000 to 62520, so K and L also get negative days, which must
        // not rank.
        return int64_t{(i * 7919 + c * 104729) % 65521} - 3000;
      },
  };
  for (auto value : kOrders) {
    std::vector<DayFields> days;
    for (int i = 0; i < kDays; ++i) {
      // The months run from 10 to 99 to keep two digits and the date eight characters long. They
      // need not be real months, as every day counts here; differing dates show whether equal
      // values kept their file order.
      DayFields d = Day(std::to_string(10 + i % 90) + "/01/97");
      // Values past 16 bits wrap, so a rising order can fall back on the way: J on the last day is
      // 8999 * 9 = 80991, stored as 15455.
      d.a = static_cast<uint16_t>(value(i, 0) & 0xFFFF);
      for (int c = 0; c < 8; ++c) {
        d.cToJ[c] = static_cast<uint16_t>(value(i, c + 1) & 0xFFFF);
      }
      // Multiplied in 64 bits and then cut to 32, so the rising order turns negative midway: day
      // 4295 gives 2147500000, stored as -2147467296.
      d.k = static_cast<int32_t>(value(i, 9) * 50000);
      d.l = static_cast<int32_t>(value(i, 10));
      days.push_back(d);
    }
    WriteDays(days);
    HistorySection plain;
    for (const DayFields& d : days) {
      // Has to live until OfferDay returns, because the DayView points into its bytes.
      const std::string record = fixture::HistoryRecordBytes(d);
      OfferDay(DayView{reinterpret_cast<const unsigned char*>(record.data())},
               &plain);
    }
    EXPECT_EQ("", fixture::HistorySectionDifference(plain, Gather()));
  }
}

}  // namespace
}  // namespace bbsdata

namespace bbsdata {
namespace {

TEST(WindowStart, CountsBackFromToday) {
  struct Case {
    int year, month, day, days;
    const char* start;
  };
  // The year 2100 has no February 29 although it is written 00 like 2000, which has one. The start
  // never goes below 01/01/80: 31 days before 01/31/80 would be 12/31/79, and DayFilter takes a
  // year 79 as 2079, which would leave out nearly all days.
  const Case kCases[] = {
      {2026, 12, 23, 30, "11/23/26"}, {2026, 12, 23, 0, "12/23/26"},
      {2027, 1, 1, 1, "12/31/26"},    {2024, 3, 1, 1, "02/29/24"},
      {2023, 3, 1, 1, "02/28/23"},    {2000, 3, 1, 1, "02/29/00"},
      {2100, 3, 1, 1, "02/28/00"},    {2026, 12, 23, 9999, "08/08/99"},
      {2026, 3, 31, 31, "02/28/26"},  {1980, 1, 31, 30, "01/01/80"},
      {1980, 1, 31, 31, "01/01/80"},  {1985, 6, 1, 9999, "01/01/80"},
      {1979, 6, 1, 0, "01/01/80"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(
        c.start,
        WindowStart(fixture::TimeAt(c.year, c.month, c.day), c.days).str())
        << c.month << "/" << c.day << "/" << c.year << " less " << c.days;
  }
}

}  // namespace
}  // namespace bbsdata
