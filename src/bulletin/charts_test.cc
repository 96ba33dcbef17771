#include "bulletin/charts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/job.h"
#include "bulletin/names.h"
#include "bulletin/template_processor.h"
#include "platform/clock.h"
#include "testing/bbs_test_fixture.h"
#include "testing/fixed_clock.h"
#include "testing/test_support.h"
#include "testing/working_directory.h"

namespace bulletin {
namespace {

// The cells by hand: "#" a full block, "|" a left half block, and the
// lighter shades of the strips from the lightest: ",", ";" and "=".
std::string Cells(const std::string& pattern) {
  std::string cells;
  for (char c : pattern) {
    switch (c) {
      case '#':
        cells += '\xDB';
        break;
      case '|':
        cells += '\xDD';
        break;
      case ',':
        cells += '\xB0';
        break;
      case ';':
        cells += '\xB1';
        break;
      case '=':
        cells += '\xB2';
        break;
      default:
        cells += c;
    }
  }
  return cells;
}

TEST(BarHalfCells, RoundsHalfUpWithAtLeastAHalfCell) {
  struct Case {
    double value, leader;
    int width, half_cells;
  };
  const Case kCases[] = {
      {100, 100, 20, 40},                  // the leader fills the width
      {50, 100, 20, 20},   {1, 8, 10, 3},  // 2.5 half cells round up
      {3, 8, 1, 1},                        // 0.75
      {1, 5, 1, 0 + 1},  // 0.4 would be nothing: a held value shows
      {1, 1000000, 20, 1}, {999, 1000, 20, 40},  // 39.96
      {37, 40, 20, 37},    {75, 100, 2, 3},      // exactly 3
      {0.125, 1, 10, 3},                         // ratios: 2.5 half cells
      {0, 100, 20, 0},                           // nothing above 0: blank
      {-5, 100, 20, 0},    {5, 0, 20, 0},
      {30, 19, 20, 40},  // the youngest's later places reach past place 1
      {100, 100, 0, 0},    {100, 100, 99, 198},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.half_cells, BarHalfCells(c.value, c.leader, c.width))
        << c.value << " of " << c.leader << " in " << c.width;
  }
}

TEST(BarText, FullCellsThenAHalfCell) {
  EXPECT_EQ("", BarText(0).str());
  EXPECT_EQ(Cells("|"), BarText(1).str());
  EXPECT_EQ(Cells("##"), BarText(4).str());
  EXPECT_EQ(Cells("##|"), BarText(5).str());
}

TEST(StripCell, ShadesAreQuartersRoundedUp) {
  struct Case {
    int64_t value, greatest;
    const char* cell;
  };
  const Case kCases[] = {
      {0, 10, " "},   {-3, 10, " "},   {1, 100, ","},  {25, 100, ","},
      {26, 100, ";"}, {50, 100, ";"},  {51, 100, "="}, {75, 100, "="},
      {76, 100, "#"}, {100, 100, "#"}, {5, 0, " "},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Cells(c.cell), std::string(1, StripCell(c.value, c.greatest)))
        << c.value << " of " << c.greatest;
  }
}

std::vector<bbsdata::CountedDay> DaysOfC(const std::vector<int>& values) {
  std::vector<bbsdata::CountedDay> days;
  for (int value : values) {
    bbsdata::CountedDay day;
    day.values[bbsdata::DateIndex('C')] = value;
    days.push_back(day);
  }
  return days;
}

TEST(StripText, TheLatestDaysAgainstTheirGreatest) {
  const int c = bbsdata::DateIndex('C');
  // The greatest of the days shown counts, not of every day.
  const auto days = DaysOfC({1000, 0, 10, 40, 20, 30});
  EXPECT_EQ(Cells(" ,#;="), StripText(days, c, 5).str());
  EXPECT_EQ(Cells("#    "), StripText(DaysOfC({7, 0, 0, 0, 0}), c, 5).str());
  EXPECT_EQ(Cells("# ,,,,"), StripText(days, c, 30).str());
  EXPECT_EQ(Cells("#"), StripText(days, c, 1).str());
  EXPECT_EQ("", StripText(days, c, 0).str());
  EXPECT_EQ("", StripText({}, c, 30).str());
  EXPECT_EQ("   ", StripText(DaysOfC({0, -1, 0}), c, 3).str());
}

class ChartCodesTest : public fixture::BbsTest {
 protected:
  void SetUp() override {
    BbsTest::SetUp();
    job_.templatePath = "T.TPL";
    job_.bulletinPath = "T.BUL";
  }
  // The bulletin lines between the header line and the trailer line.
  std::string Body(const std::string& template_text) {
    fixture::WriteFile("T.TPL", template_text);
    ProcessTemplate(opener_, job_, stats_, system_, &names_,
                    [] { return fixture::Afternoon(); });
    std::string bulletin = fixture::ReadFile("T.BUL");
    const size_t first = bulletin.find("\r\n") + 2;
    const size_t last = bulletin.rfind("\r\n", bulletin.size() - 3) + 2;
    return bulletin.substr(first, last - first);
  }
  void RankCalls(const std::vector<int64_t>& values) {
    bbsdata::UserRanking& a = stats_.user.rankings[bbsdata::HolderIndex('A')];
    a.size = static_cast<int>(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      a.places[i].value = values[i];
      a.places[i].name = "Caller " + std::to_string(i + 1);
    }
  }

  fixture::WorkingDirectory in_dir_{dir_.path()};
  BulletinJob job_;
  bbsdata::StatsTable stats_;
  bbsdata::SystemRecord system_;
  NameTables names_;
};

TEST_F(ChartCodesTest, BarsInTheirWidths) {
  RankCalls({80, 41, 1, 0});
  struct Case {
    const char* line;
    const char* body;  // nullptr: left out
  };
  const Case kCases[] = {
      {"[!B1A]", "[####################]"},  // 20 columns by default
      {"[!b2a]", "[##########|         ]"},  // 10.25 cells
      {"[!B3A]", "[|                   ]"},  // 0.5 half cells round up
      {"[!B3A{4]", "[|   ]"},                // at least a half cell
      {"[!B4A]", "[                    ]"},  // held at 0: blank, kept
      {"[!B1A{8]", "[########]"},
      {"[!B2A{8]", "[####    ]"},    // 8.2 half cells
      {"[!B2A{>8]", "[    ####]"},   // grows leftwards
      {"[!B2A{>9]", "[    ####|]"},  // 9.225: 9 half cells
      {"[!B2A{0]", "[]"},
      {"[!B5A] [!B9A{>3]", nullptr},  // no place held: left out
      {"!N5A !B5A{3", nullptr},
      {"!B5A{3:!B1A{3", "   :###"},              // one held place keeps it
      {"!B1O{4 !B1U !B1A{4", "#### !B1U ####"},  // O is N's; U has no places
      {"!BA !B0A", "!BA !B0A"},
  };
  stats_.user.rankings[bbsdata::HolderIndex('N')] =
      stats_.user.rankings[bbsdata::HolderIndex('A')];
  for (const Case& c : kCases) {
    const std::string body = c.body == nullptr ? "" : Cells(c.body) + "\r\n";
    EXPECT_EQ("x\r\n" + body + "y\r\n",
              Body(std::string("x\r\n") + c.line + "\r\ny\r\n"))
        << c.line;
  }
}

TEST_F(ChartCodesTest, DayBarsAndStrips) {
  bbsdata::HistorySection& h = stats_.history;
  bbsdata::DayRanking& calls = h.rankings[bbsdata::DateIndex('C')];
  calls.size = 2;
  calls.places[0] = bbsdata::DayPlace{90, text::DateText("01/02/26")};
  calls.places[1] = bbsdata::DayPlace{45, text::DateText("01/01/26")};
  h.rankings[bbsdata::DateIndex('A')] = calls;
  h.days = DaysOfC({45, 0, 90, 20});
  h.days[2].values[bbsdata::DateIndex('A')] = 1440;
  struct Case {
    const char* line;
    const char* body;
  };
  const Case kCases[] = {
      {"[@B1C{4][@B2C{4]", "[####][##  ]"},
      {"[@B2B{4]", "[##  ]"},  // B is a bar of A
      {"[@B3C{4]", nullptr},
      // Four days: padded to 30 columns, or to the width code's width.
      {"[@SC]", "[; #,                          ]"},
      {"[@SC{30]", "[; #,                          ]"},
      {"[@SC{6]", "[; #,  ]"},
      {"[@SC{>6]", "[  ; #,]"},
      {"[@SC{2]", "[#,]"},  // the latest days, against their own greatest
      {"[@SB{4]", "[  # ]"},
      {"[@SA{4]", "[  # ]"},
      {"[@S1C]", "[@S1C]"},
  };
  for (const Case& c : kCases) {
    const std::string body = c.body == nullptr ? "" : Cells(c.body) + "\r\n";
    EXPECT_EQ("x\r\n" + body + "y\r\n",
              Body(std::string("x\r\n") + c.line + "\r\ny\r\n"))
        << c.line;
  }
}

}  // namespace
}  // namespace bulletin
