#pragma once

// The chart of one daily counter over the counted days, as inline SVG:
// a column a day on a time axis of dates, a value axis of round steps
// with its gridlines, and for the calls a line of the 7-day mean. Every
// column carries a <title> with its date and value, which browsers show on
// hover and screen readers read. The SVG is drawn in a box of 480 x 260
// user units that the page scales to its width; its colours come from the
// page's style sheet by class (day, mean, rule, axis).

#include <cstdint>
#include <string>
#include <vector>

namespace report {

struct ChartDay {
  std::string date;  // MM/DD/YYYY, or the date as stored; UTF-8
  int64_t value = 0;
};

struct DayChart {
  std::string id;     // unique in the page: names the chart's own title
  std::string label;  // what the counter counts, such as "Calls"; UTF-8
  std::vector<ChartDay> days;  // oldest first; at least one
  bool meanLine = false;       // draw the 7-day mean
};

// The steps of a value axis: the round step (1, 2 or 5 times a power of
// ten, at least 1) that divides the greatest value into at most 5 steps,
// and the top of the axis, the first step at or above it (one step when
// the greatest is 0 or less).
struct ValueAxis {
  int64_t step = 1;
  int64_t top = 1;
};
ValueAxis ValueAxisFor(int64_t greatest);

// For each day, the mean of its value and those of the up to 6 days
// before it.
std::vector<double> SevenDayMeans(const std::vector<ChartDay>& days);

// The <svg> element of the chart.
std::string DayChartSvg(const DayChart& chart);

}  // namespace report
