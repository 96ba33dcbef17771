/*
 * Checks the round axis steps and the sliding mean against values worked out by hand.
 */
#include "report/day_chart.h"

#include <gtest/gtest.h>

#include <vector>

namespace report {
namespace {

TEST(ValueAxisFor, RoundStepsOfAtMostFive) {
  struct Case {
    int64_t greatest, step, top;
  };
  // Pairs of cases sit on either side of a change of step: 5 and 6, 10 and 11, 100 and 101. The
  // last top no longer fits in 32 bits.
  const Case kCases[] = {
      {0, 1, 1},
      {-5, 1, 1},
      {1, 1, 1},
      {3, 1, 3},
      {5, 1, 5},
      {6, 2, 6},
      {10, 2, 10},
      {11, 5, 15},
      {91, 20, 100},
      {100, 20, 100},
      {101, 50, 150},
      {1440, 500, 1500},
      {26235, 10000, 30000},
      {2147483647, 500000000, 2500000000},
  };
  for (const Case& c : kCases) {
    const ValueAxis axis = ValueAxisFor(c.greatest);
    EXPECT_EQ(c.step, axis.step) << c.greatest;
    EXPECT_EQ(c.top, axis.top) << c.greatest;
  }
}

TEST(SevenDayMeans, OverTheDayAndUpToSixBefore) {
  std::vector<ChartDay> days;
  // Nine days make the window drop two: 27 + 70 - 7 is 90, then 90 + 1 - 0 is 91.
  for (int value : {7, 0, 2, 3, 4, 5, 6, 70, 1}) {
    days.push_back(ChartDay{"", value});
  }
  const std::vector<double> means = SevenDayMeans(days);
  ASSERT_EQ(9u, means.size());
  EXPECT_DOUBLE_EQ(7, means[0]);
  EXPECT_DOUBLE_EQ(3.5, means[1]);
  EXPECT_DOUBLE_EQ(27.0 / 7, means[6]);
  EXPECT_DOUBLE_EQ(90.0 / 7, means[7]);  // the first day has left
  EXPECT_DOUBLE_EQ(91.0 / 7, means[8]);
}

}  // namespace
}  // namespace report
