/*
 * Builds the SVG of one counter as a string, piece after piece. DayChartSvg finds the greatest
 * value, has ValueAxisFor round it to an axis, and hands that axis to the gridlines, the columns
 * and the mean line, so that they share one scale. Across, the plot is cut into equal slots, one a
 * day, and columns, mean points and date ticks take their place from the day's index. Later pieces
 * are painted over earlier ones, so the mean line lies on top of the columns. Without days, only
 * the title and the value axis are drawn.
 */
#include "report/day_chart.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "view/html.h"

namespace report {
namespace {

// The box and the plot area within it, in user units.
constexpr double kWidth = 480, kHeight = 260;
// In SVG y grows downwards, so kBottom is the zero line and kTop the top of the axis. The 52 units
// on the left hold the value labels, the 38 below kBottom the dates.
constexpr double kLeft = 52, kRight = 472, kTop = 12, kBottom = 222;

// Rounds to one decimal and drops a trailing ".0": 12.34 gives "12.3" and 52.04 gives "52". A tiny
// negative such as -0.04 would come out as "-0" and is turned into "0".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string s = text;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0)
    s.resize(s.size() - 2);
  return s == "-0" ? "0" : s;
}

std::string Escaped(std::string_view text) {
  std::string out;
  view::AppendHtmlEscaped(&out, text);
  return out;
}

// With a top of 100, the value 0 lands at 222, 50 at 117 and 100 at 12. Values outside the axis
// are clamped, so a negative one gives a column of no height. axis.top is a divisor and must not
// be 0.
double YOf(double value, const ValueAxis& axis) {
  const double shown = std::clamp(value, 0.0, static_cast<double>(axis.top));
  return kBottom - shown / static_cast<double>(axis.top) * (kBottom - kTop);
}

// The gridlines and the labels of the value axis.
void AppendValueAxis(std::string* svg, const ValueAxis& axis) {
  *svg += "<g class=\"rule\">";
  // The top is a whole multiple of the step, so the last line falls on it: step 20 and top 100
  // give six lines, the one at 0 included.
  for (int64_t v = 0; v <= axis.top; v += axis.step) {
    const std::string y = Number(YOf(static_cast<double>(v), axis));
    *svg += "<line x1=\"" + Number(kLeft) + "\" y1=\"" + y + "\" x2=\"" +
            Number(kRight) + "\" y2=\"" + y + "\"/>";
  }
  *svg += "</g><g class=\"values\">";
  // A text's y is its baseline, so the label is set 4 units below its line to stand about level
  // with it.
  for (int64_t v = 0; v <= axis.top; v += axis.step) {
    *svg += "<text x=\"" + Number(kLeft - 6) + "\" y=\"" +
            Number(YOf(static_cast<double>(v), axis) + 4) +
            "\" text-anchor=\"end\">" + std::to_string(v) + "</text>";
  }
  *svg += "</g>";
}

// A column a day, each with its title.
void AppendColumns(std::string* svg, const DayChart& chart,
                   const ValueAxis& axis) {
  const double slot = (kRight - kLeft) / static_cast<double>(chart.days.size());
  // A fifth of the slot stays free, half of it on each side: 30 days give slots of 14 and columns
  // 11.2 wide. From 105 days on a slot is 4 units or less, and the columns touch.
  const double gap = slot > 4 ? slot * 0.2 : 0;
  *svg += "<g class=\"days\">";
  for (size_t i = 0; i < chart.days.size(); ++i) {
    const ChartDay& day = chart.days[i];
    const double y = YOf(static_cast<double>(day.value), axis);
    *svg += "<rect class=\"day\" x=\"" +
            Number(kLeft + static_cast<double>(i) * slot + gap / 2) +
            "\" y=\"" + Number(y) + "\" width=\"" + Number(slot - gap) +
            "\" height=\"" + Number(kBottom - y) + "\"><title>" +
            Escaped(day.date) + ": " + std::to_string(day.value) + " " +
            Escaped(chart.label) + "</title></rect>";
  }
  *svg += "</g>";
}

void AppendMeanLine(std::string* svg, const DayChart& chart,
                    const ValueAxis& axis) {
  const std::vector<double> means = SevenDayMeans(chart.days);
  const double slot = (kRight - kLeft) / static_cast<double>(means.size());
  *svg += "<polyline class=\"mean\" points=\"";
  // The half slot puts each point over the middle of its day's column.
  for (size_t i = 0; i < means.size(); ++i) {
    if (i > 0) *svg += ' ';
    *svg += Number(kLeft + (static_cast<double>(i) + 0.5) * slot) + "," +
            Number(YOf(means[i], axis));
  }
  *svg += "\"><title>The mean of " + Escaped(chart.label) +
          " over each day and the 6 days before it</title></polyline>";
}

// A date under the column of day i, with its tick; anchored at its start
// or end at the ends of the axis.
void AppendDateLabel(std::string* svg, const DayChart& chart, size_t i,
                     const char* anchor, const char* shown_on) {
  const double slot = (kRight - kLeft) / static_cast<double>(chart.days.size());
  const double x = kLeft + (static_cast<double>(i) + 0.5) * slot;
  // As a string_view, == compares the letters; on the bare pointers it would compare addresses.
  const std::string_view a = anchor;
  // The first and last labels may reach 4 units past their tick but not out of the plot: with 30
  // days the first tick is at 59 and its text starts at 55.
  const double text_x = a == "start" ? std::max(kLeft, x - 4)
                        : a == "end" ? std::min(kRight, x + 4)
                                     : x;
  // The blank comes with the class, so that an empty one leaves plain "axis" and "date".
  const std::string c = *shown_on == 0 ? "" : std::string(" ") + shown_on;
  *svg += "<line class=\"axis" + c + "\" x1=\"" + Number(x) + "\" y1=\"" +
          Number(kBottom) + "\" x2=\"" + Number(x) + "\" y2=\"" +
          Number(kBottom + 5) + "\"/><text class=\"date" + c + "\" x=\"" +
          Number(text_x) + "\" y=\"" + Number(kBottom + 22) +
          "\" text-anchor=\"" + anchor + "\">" + Escaped(chart.days[i].date) +
          "</text>";
}

// The dates of the time axis: the first and the last day, and between
// them the days at a third and two thirds of the way (class "wide") or,
// where the page is narrow and its labels larger, the day half way (class
// "narrow"); the page's style sheet shows one set or the other. With 3
// days or fewer, each day has its date.
void AppendDateAxis(std::string* svg, const DayChart& chart) {
  const size_t n = chart.days.size();
  *svg += "<line class=\"axis\" x1=\"" + Number(kLeft) + "\" y1=\"" +
          Number(kBottom) + "\" x2=\"" + Number(kRight) + "\" y2=\"" +
          Number(kBottom) + "\"/><g class=\"dates\">";
  if (n <= 3) {
    for (size_t i = 0; i < n; ++i) {
      AppendDateLabel(svg, chart, i,
                      n == 1       ? "middle"
                      : i == 0     ? "start"
                      : i == n - 1 ? "end"
                                   : "middle",
                      "");
    }
  } else {
    const auto at = [n](size_t numerator, size_t denominator) {
      // Rounds to the nearest index in whole numbers: with 30 days a third is (29 + 1) / 3 = 10,
      // two thirds (58 + 1) / 3 = 19 and the half (29 + 1) / 2 = 15.
      return (numerator * (n - 1) + denominator / 2) / denominator;
    };
    AppendDateLabel(svg, chart, 0, "start", "");
    AppendDateLabel(svg, chart, at(1, 3), "middle", "wide");
    AppendDateLabel(svg, chart, at(2, 3), "middle", "wide");
    AppendDateLabel(svg, chart, at(1, 2), "middle", "narrow");
    AppendDateLabel(svg, chart, n - 1, "end", "");
  }
  *svg += "</g>";
}

}  // namespace

ValueAxis ValueAxisFor(int64_t greatest) {
  // Answered apart, because 0 would need 0 steps and give a top of 0, by which YOf divides.
  if (greatest <= 0) return ValueAxis{1, 1};
  int64_t power = 1;
  for (;;) {
    // The steps are tried in rising order, 1, 2, 5, 10, 20 and so on, so the first that fits is
    // the finest. For 91, a step of 10 needs 10 steps, but 20 needs 5, and the top becomes 100.
    for (int64_t factor : {1, 2, 5}) {
      const int64_t step = factor * power;
      const int64_t steps = (greatest + step - 1) / step;
      if (steps <= 5) return ValueAxis{step, steps * step};
    }
    power *= 10;
  }
}

std::vector<double> SevenDayMeans(const std::vector<ChartDay>& days) {
  std::vector<double> means;
  double sum = 0;
  for (size_t i = 0; i < days.size(); ++i) {
    sum += static_cast<double>(days[i].value);
    // The sum slides: from the eighth day on, the day seven places back leaves as the new one
    // enters.
    if (i >= 7) sum -= static_cast<double>(days[i - 7].value);
    // Until the seventh day the divisor is the number of days so far, so the third day's mean is
    // over 3.
    means.push_back(sum / static_cast<double>(std::min<size_t>(i + 1, 7)));
  }
  return means;
}

std::string DayChartSvg(const DayChart& chart) {
  int64_t greatest = 0;
  for (const ChartDay& day : chart.days)
    greatest = std::max(greatest, day.value);
  const ValueAxis axis = ValueAxisFor(greatest);
  // The id goes into the attributes as it stands, so it must hold no character that needs
  // escaping.
  const std::string title_id = chart.id + "-title";
  std::string svg =
      "<svg class=\"chart\" viewBox=\"0 0 " + Number(kWidth) + " " +
      Number(kHeight) + "\" role=\"img\" aria-labelledby=\"" + title_id +
      "\"><title id=\"" + title_id + "\">" + Escaped(chart.label) + " a day";
  if (!chart.days.empty()) {
    svg += ", " + Escaped(chart.days.front().date) + " to " +
           Escaped(chart.days.back().date) + "; the most " +
           std::to_string(greatest);
  }
  svg += "</title>";
  AppendValueAxis(&svg, axis);
  if (!chart.days.empty()) {
    AppendColumns(&svg, chart, axis);
    if (chart.meanLine) AppendMeanLine(&svg, chart, axis);
    AppendDateAxis(&svg, chart);
  }
  svg += "</svg>";
  return svg;
}

}  // namespace report
