#include "bbsdata/ranking.h"

#include <algorithm>
#include <cstring>

#include "bbsdata/ranking_bits.h"

namespace bbsdata {

template <typename HolderText, int kHolderBytes>
LaneRankings<HolderText, kHolderBytes>::LaneRankings(uint32_t used)
    // The journal is written whole at once, so that a pass takes the same
    // memory whatever the length of its file.
    : used_(used), journal_(new Row[kJournalRows]()) {
  SetBars();
}

template <typename HolderText, int kHolderBytes>
int32_t LaneRankings<HolderText, kHolderBytes>::Bar(int lane) const {
  const Ranking& r = rankings_[lane];
  return r.size == kPlaces ? r.values[kPlaces - 1] : 0;
}

template <typename HolderText, int kHolderBytes>
void LaneRankings<HolderText, kHolderBytes>::SetBars() {
  // An unused lane's bar is the greatest value, which nothing exceeds.
  for (int lane = 0; lane < 8; ++lane) {
    const int32_t bar = (used_ >> lane & 1) != 0 ? Bar(lane) : 0xFFFF;
    wordBars_[lane] = static_cast<int16_t>(static_cast<uint16_t>(bar) ^ 0x8000);
  }
  for (int lane = 8; lane < kLanes; ++lane) {
    longBars_[(lane - 8) / 4][(lane - 8) % 4] =
        (used_ >> lane & 1) != 0 ? Bar(lane) : INT32_MAX;
  }
  // The journal starts empty: nothing has fallen below the bars.
  lastWords_ = wordBars_;
  fellWords_ = Lanes16{};
  for (int k = 0; k < 2; ++k) {
    lastLongs_[k] = longBars_[k];
    fellLongs_[k] = Lanes32{};
  }
}

namespace {

template <typename Lanes>
uint32_t NonZeroLanes(Lanes lanes, int first_bit) {
  uint32_t bits = 0;
  constexpr int kCount = sizeof(Lanes) / sizeof(lanes[0]);
  for (int i = 0; i < kCount; ++i) {
    if (lanes[i] != 0) bits |= uint32_t{1} << (first_bit + i);
  }
  return bits;
}

}  // namespace

template <typename HolderText, int kHolderBytes>
uint32_t LaneRankings<HolderText, kHolderBytes>::LanesAboveBars(
    const LaneValues& values) const {
  return LaneBits((values.words ^ kWordBias) > wordBars_,
                  values.longs[0] > longBars_[0],
                  values.longs[1] > longBars_[1]);
}

template <typename HolderText, int kHolderBytes>
uint32_t LaneRankings<HolderText, kHolderBytes>::RisingLanes() const {
  const uint32_t fell = NonZeroLanes(fellWords_, 0) |
                        NonZeroLanes(fellLongs_[0], 8) |
                        NonZeroLanes(fellLongs_[1], 12);
  return ~fell;
}

template <typename HolderText, int kHolderBytes>
void LaneRankings<HolderText, kHolderBytes>::MergeRising(
    int lane, Working* working) const {
  // The rows that rank are the last ones, in rising order: from the end,
  // each run of equal values in the order of its rows.
  const int32_t bar = Bar(lane);
  Source fresh[kPlaces];
  int fresh_count = 0;
  int r = rows_ - 1;
  while (r >= 0 && fresh_count < kPlaces) {
    const int32_t value = LaneValue(journal_[r], lane);
    if (value <= bar) break;
    int first = r;
    while (first > 0 && LaneValue(journal_[first - 1], lane) == value) {
      --first;
    }
    const int take = std::min(r - first + 1, kPlaces - fresh_count);
    for (int k = 0; k < take; ++k) {
      fresh[fresh_count++] = Source{value, kJournal + first + k};
    }
    r = first - 1;
  }
  // Every row is later in the file than every place, so of equal values
  // the place stays first.
  const Ranking& ranking = rankings_[lane];
  Source* const merged = working->places;
  int count = 0;
  int place = 0, row = 0;
  while (count < kPlaces && (place < ranking.size || row < fresh_count)) {
    if (row == fresh_count ||
        (place < ranking.size && ranking.values[place] >= fresh[row].value)) {
      merged[count++] = Source{ranking.values[place], place};
      ++place;
    } else {
      merged[count++] = fresh[row++];
    }
  }
  working->first = 0;
  working->count = count;
}

template <typename HolderText, int kHolderBytes>
void LaneRankings<HolderText, kHolderBytes>::EnterRow(const Source& source,
                                                      Working* merged) {
  int n = merged->count;
  Source* const places = merged->places + merged->first;
  if (n == kPlaces) {
    if (source.value <= places[kPlaces - 1].value) return;
    --n;  // the last place leaves
  }
  // After every place that is not below it: rows come in file order. The
  // steps take no branch on the values, which follow no pattern.
  int at = 0;
  for (int step = 64; step > 0; step /= 2) {
    const bool not_below =
        at + step <= n && !(places[at + step - 1].value < source.value);
    at += step & -static_cast<int>(not_below);
  }
  // The places on the nearer side move, unless that side has no room left
  // (then the other side has: the array holds twice the places).
  const bool up =
      merged->first > 0 && (at < n - at || merged->first + n == 2 * kPlaces);
  if (up) {
    std::memmove(places - 1, places, sizeof(Source) * at);
    --merged->first;
    places[at - 1] = source;
  } else {
    std::memmove(places + at + 1, places + at, sizeof(Source) * (n - at));
    places[at] = source;
  }
  merged->count = n + 1;
}

template <typename HolderText, int kHolderBytes>
void LaneRankings<HolderText, kHolderBytes>::Settle(int lane,
                                                    const Working& working) {
  Ranking& ranking = rankings_[lane];
  const Source* const merged = working.places + working.first;
  const int count = working.count;
  // The places that stay keep their holders' slots; the rows take the
  // others.
  bool taken[kPlaces] = {};
  for (int i = 0; i < count; ++i) {
    if (merged[i].from < kJournal) taken[ranking.slots[merged[i].from]] = true;
  }
  uint8_t slots[kPlaces];
  int free_slot = 0;
  for (int i = 0; i < count; ++i) {
    if (merged[i].from < kJournal) {
      slots[i] = ranking.slots[merged[i].from];
      continue;
    }
    while (taken[free_slot]) ++free_slot;
    taken[free_slot] = true;
    slots[i] = static_cast<uint8_t>(free_slot);
    const unsigned char* holder = journal_[merged[i].from - kJournal].holder;
    const int length = std::min<int>(holder[0], HolderText::kCapacity);
    ranking.holders[free_slot].Assign(
        std::string_view(reinterpret_cast<const char*>(holder + 1),
                         static_cast<size_t>(length)));
    ranking.records[free_slot] = journal_[merged[i].from - kJournal].values;
  }
  for (int i = 0; i < count; ++i) {
    ranking.values[i] = merged[i].value;
    ranking.slots[i] = slots[i];
  }
  ranking.size = count;
}

template <typename HolderText, int kHolderBytes>
void LaneRankings<HolderText, kHolderBytes>::Merge() {
  if (rows_ == 0) return;
  const uint32_t rising = RisingLanes() & used_;
  const uint32_t others = used_ & ~rising;
  // The other lanes take the rows one by one, in file order, into copies
  // of their places, all of which stay in the cache together.
  for (int lane = 0; lane < kLanes; ++lane) {
    if ((others >> lane & 1) == 0) continue;
    const Ranking& ranking = rankings_[lane];
    Working& working = merged_[lane];
    working.first = kPlaces / 2;
    working.count = ranking.size;
    for (int i = 0; i < ranking.size; ++i) {
      working.places[working.first + i] = Source{ranking.values[i], i};
    }
  }
  if (others != 0) {
    for (int r = 0; r < rows_; ++r) {
      uint32_t lanes = LanesAboveBars(journal_[r].values) & others;
      while (lanes != 0) {
        const int lane = __builtin_ctz(lanes);
        lanes &= lanes - 1;
        EnterRow(Source{LaneValue(journal_[r], lane), kJournal + r},
                 &merged_[lane]);
      }
    }
  }
  for (int lane = 0; lane < kLanes; ++lane) {
    if ((rising >> lane & 1) != 0) MergeRising(lane, &merged_[lane]);
    if ((used_ >> lane & 1) != 0) Settle(lane, merged_[lane]);
  }
  rows_ = 0;
  journalRows_ = std::min(2 * journalRows_, kJournalRows);
  SetBars();
}

// The user names and the day dates, each its length byte and the
// characters the text holds, rounded up to whole words.
template class LaneRankings<text::NameText, 40>;
template class LaneRankings<text::DateText, 16>;

}  // namespace bbsdata
