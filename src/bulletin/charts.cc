/*
 * Draws a bar in two steps, a length in half cells and then its characters, and a strip in two
 * passes, finding the greatest shown value before shading.
 */
#include "bulletin/charts.h"

#include <algorithm>
#include <cmath>

namespace bulletin {

int BarHalfCells(double value, double leader, int width) {
  // Written as negations so that NaN gives 0 too.
  if (!(value > 0) || !(leader > 0) || width <= 0) return 0;
  const double most = 2.0 * width;
  // The counters are whole numbers, so an exact half of a half cell is
  // computed exactly and rounds up.
  const double half_cells = std::floor(most * value / leader + 0.5);
  // Capped while still a double, as a huge ratio would not fit the int cast.
  if (!(half_cells < most)) return static_cast<int>(most);
  return std::max(1, static_cast<int>(half_cells));
}

text::Text BarText(int half_cells) {
  text::Text bar;
  for (int i = 0; i < half_cells / 2; ++i) bar.Append(kFullBlock);
  if (half_cells % 2 != 0) bar.Append(kLeftHalfBlock);
  return bar;
}

char StripCell(int64_t value, int64_t greatest) {
  if (value <= 0 || greatest <= 0) return ' ';
  // Adding greatest - 1 rounds the division up: 26 of 100 gives 203 / 100 = 2, the second shade.
  const int64_t step = (4 * value + greatest - 1) / greatest;
  return kShades[std::min<int64_t>(step, 4) - 1];
}

text::Text StripText(const std::vector<bbsdata::CountedDay>& days, int index,
                     int width) {
  // A negative width must become 0 before the cast, or it would wrap to a huge size_t and show all
  // days.
  const size_t shown =
      std::min(days.size(), static_cast<size_t>(std::max(width, 0)));
  const size_t first = days.size() - shown;
  int64_t greatest = 0;
  for (size_t i = first; i < days.size(); ++i) {
    greatest = std::max<int64_t>(greatest, days[i].values[index]);
  }
  text::Text strip;
  for (size_t i = first; i < days.size(); ++i) {
    strip.Append(StripCell(days[i].values[index], greatest));
  }
  return strip;
}

}  // namespace bulletin
