#include "bbsdata/history_stats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bbsdata/bbs_test_fixture.h"
#include "bbsdata/stats_table.h"
#include "run/settings.h"
#include "testing/record_writer.h"

namespace bbsdata {
namespace {

using fixture::DayFields;

DayFields Day(const std::string& date) {
  DayFields d;
  d.date = date;
  return d;
}

std::string DateOf(char letter) {
  return g_stats.history.dates[DateIndex(letter)].str();
}

class GatherHistoryStatsTest : public BbsTest {};
class IsDayCountedTest : public BbsTest {};

TEST_F(IsDayCountedTest, KeepsTheDaysOnOrAfterTheDateToIgnore) {
  struct Case {
    const char* ignore;
    const char* day;  // the eight stored positions
    bool counted;
  };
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
    run::g_job.dateToIgnore = c.ignore;
    HistoryRecord day;
    std::memcpy(day.date, c.day, 8);
    day.dateLength = 0;  // the pieces are read whatever the length
    EXPECT_EQ(c.counted, IsDayCounted(day))
        << std::string(c.day, 8) << " against " << c.ignore;
  }
}

// A stored year "-1" to "-9" reads as 65535 to 65527, the piece being an
// unsigned 16-bit number: such a day comes after every date to ignore,
// those of 2000 to 2079 (stored 00 to 79) too.
TEST_F(IsDayCountedTest, NegativeStoredYearsComeAfterEveryDateToIgnore) {
  const char* const kIgnored[] = {"01/01/00", "06/15/25", "12/31/79",
                                  "01/01/80", "12/31/99"};
  for (const char* ignore : kIgnored) {
    run::g_job.dateToIgnore = ignore;
    for (int year = 1; year <= 9; ++year) {
      const std::string date = "12/31/-" + std::to_string(year);
      HistoryRecord day;
      std::memcpy(day.date, date.data(), 8);
      day.dateLength = 8;
      EXPECT_TRUE(IsDayCounted(day)) << date << " against " << ignore;
    }
  }
}

TEST_F(GatherHistoryStatsTest, AnEmptyFileCountsNoDays) {
  g_stats.history.dayCount = 3;
  g_stats.history.a = 3;
  WriteDays({});
  GatherHistoryStats();
  EXPECT_EQ(0, g_stats.history.dayCount);
  EXPECT_EQ(0, g_stats.history.a);
  for (const text::DateText& date : g_stats.history.dates) {
    EXPECT_TRUE(date.empty());
  }
  EXPECT_EQ("11 Reading Kestrane history file (HISTORY.DAT)", Status());
}

TEST_F(GatherHistoryStatsTest, StrictlyGreaterValuesTakeTheMaximaAndTiesKeepTheFirst) {
  DayFields first = Day("01/01/97");
  first.a = 1;
  for (int i = 0; i < 8; ++i) first.cToJ[i] = static_cast<uint16_t>(2 + i);
  first.k = 10;
  first.l = -3;
  DayFields second = first;
  second.date = "01/02/97";
  second.cToJ[7] = 65535;  // J: unsigned
  second.l = -1;
  DayFields third = Day("01/03/97");
  third.cToJ[0] = 3;  // C
  third.k = 9;
  WriteDays({first, second, third});
  GatherHistoryStats();
  const HistorySection& s = g_stats.history;
  EXPECT_EQ(3, s.dayCount);
  EXPECT_EQ(1, s.a);
  EXPECT_EQ("01/01/97", DateOf('A'));
  EXPECT_EQ(3, s.c_to_j[0]);
  EXPECT_EQ("01/03/97", DateOf('C'));
  for (int i = 1; i < 7; ++i) {
    EXPECT_EQ(2 + i, s.c_to_j[i]) << i;
    EXPECT_EQ("01/01/97", DateOf(static_cast<char>('C' + i))) << i;
  }
  EXPECT_EQ(65535, s.c_to_j[7]);
  EXPECT_EQ("01/02/97", DateOf('J'));
  EXPECT_EQ(10, s.k);
  EXPECT_EQ("01/01/97", DateOf('K'));
  EXPECT_EQ(0, s.l);  // negative days never set it
  EXPECT_EQ("", DateOf('L'));
}

TEST_F(GatherHistoryStatsTest, TheDateTakesTheStoredLengthCutToEight) {
  DayFields shortened = Day("06/15/96");
  shortened.dateLength = 5;
  shortened.a = 1;
  DayFields oversized = Day("06/16/96");
  oversized.dateLength = 255;
  oversized.a = 2;
  oversized.k = 1;
  WriteDays({shortened, oversized});
  GatherHistoryStats();
  EXPECT_EQ("06/16/96", DateOf('A'));
  EXPECT_EQ("06/16/96", DateOf('K'));

  WriteDays({shortened});
  GatherHistoryStats();
  EXPECT_EQ("06/15", DateOf('A'));
}

TEST_F(GatherHistoryStatsTest, DaysBeforeTheDateToIgnoreAreLeftOut) {
  DayFields before = Day("06/14/96");
  before.a = 900;
  before.k = 900;
  DayFields on = Day("06/15/96");
  on.a = 10;
  DayFields after = Day("01/02/00");
  after.k = 20;
  WriteDays({before, on, after});
  run::g_job.dateToIgnore = "06/15/96";
  GatherHistoryStats();
  EXPECT_EQ(2, g_stats.history.dayCount);
  EXPECT_EQ(10, g_stats.history.a);
  EXPECT_EQ("06/15/96", DateOf('A'));
  EXPECT_EQ(20, g_stats.history.k);
  EXPECT_EQ("01/02/00", DateOf('K'));

  // A new date to ignore: the next pass replaces the history section only.
  g_stats.user.countedUsers = 8;
  run::g_job.dateToIgnore = "01/01/00";
  GatherHistoryStats();
  EXPECT_EQ(1, g_stats.history.dayCount);
  EXPECT_EQ(0, g_stats.history.a);
  EXPECT_EQ("", DateOf('A'));
  EXPECT_EQ(20, g_stats.history.k);
  EXPECT_EQ(8u, g_stats.user.countedUsers);
}

TEST_F(GatherHistoryStatsTest,
       ADayOfANegativeYearCountsAfterA20xxDateToIgnore) {
  DayFields negative = Day("12/31/-1");
  negative.a = 5;
  DayFields before = Day("06/14/25");
  before.a = 9;
  WriteDays({negative, before});
  run::g_job.dateToIgnore = "06/15/25";
  GatherHistoryStats();
  EXPECT_EQ(1, g_stats.history.dayCount);
  EXPECT_EQ(5, g_stats.history.a);
  EXPECT_EQ("12/31/-1", DateOf('A'));
}

TEST_F(GatherHistoryStatsTest, AFileEndingInsideARecordIsAReadingError) {
  std::string two = fixture::HistoryFileBytes({Day("01/01/97"), Day("01/02/97")});
  struct Case {
    std::string bytes;
    int processed;
  };
  const Case kCases[] = {
      {two + std::string(50, 'x'), 2},
      {std::string(50, 'x'), 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bytes.size());
    Write("HISTORY.DAT", c.bytes);
    EXPECT_EQ(0, ExitCodeOf([] { GatherHistoryStats(); }));
    EXPECT_EQ(c.processed, g_stats.history.dayCount);
    EXPECT_EQ("12 Error reading from HISTORY.DAT.", Status());
  }
}

TEST_F(GatherHistoryStatsTest, AMissingFileIsAnOpeningError) {
  g_stats.history.dayCount = 4;
  EXPECT_EQ(0, ExitCodeOf([] { GatherHistoryStats(); }));
  EXPECT_EQ(4, g_stats.history.dayCount);
  EXPECT_EQ("12 Error opening HISTORY.DAT.", Status());
}

}  // namespace
}  // namespace bbsdata
