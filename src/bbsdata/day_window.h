#pragma once

// The counted days a history pass keeps for the charts of the days: every
// one, or only the latest of them. A strip shows at most the latest 99 days
// (its width code has two digits), so a run that writes bulletins keeps no
// more than those whatever the length of the history; only the pages that
// list every day keep them all.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "bbsdata/stats_table.h"

namespace bbsdata {

// The days kept: every counted day, or the latest kStripDays.
constexpr size_t kEveryDay = std::numeric_limits<size_t>::max();
constexpr size_t kStripDays = 99;

// The latest `most` days offered to it, each with its place in the file so
// that the windows of several bands of days merge in file order.
class DayWindow {
 public:
  struct Kept {
    uint32_t at = 0;  // the day's record in the file
    CountedDay day;
  };

  explicit DayWindow(size_t most) : most_(most) {}

  void Keep(uint32_t at, const CountedDay& day) {
    if (kept_.size() < most_) {
      kept_.push_back(Kept{at, day});
    } else if (most_ > 0) {
      kept_[next_] = Kept{at, day};
      if (++next_ == most_) next_ = 0;
    }
  }

  // The days kept, the oldest first.
  std::vector<CountedDay> Days() const {
    std::vector<CountedDay> days;
    days.reserve(kept_.size());
    for (size_t i = 0; i < kept_.size(); ++i) {
      days.push_back(kept_[(next_ + i) % kept_.size()].day);
    }
    return days;
  }

  // The latest `most` days of the windows together, the oldest first.
  static std::vector<CountedDay> LatestOf(
      const std::vector<const DayWindow*>& windows, size_t most) {
    std::vector<const Kept*> all;
    for (const DayWindow* window : windows) {
      for (const Kept& kept : window->kept_) all.push_back(&kept);
    }
    std::sort(all.begin(), all.end(),
              [](const Kept* x, const Kept* y) { return x->at < y->at; });
    const size_t first = all.size() - std::min(all.size(), most);
    std::vector<CountedDay> days;
    days.reserve(all.size() - first);
    for (size_t i = first; i < all.size(); ++i) days.push_back(all[i]->day);
    return days;
  }

 private:
  size_t most_;
  size_t next_ = 0;  // the oldest of a full window, replaced next
  std::vector<Kept> kept_;
};

}  // namespace bbsdata
