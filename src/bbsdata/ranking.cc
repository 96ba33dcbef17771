#include "bbsdata/ranking.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "bbsdata/ranking_bits.h"

namespace bbsdata {

template <typename HolderText, int kHolderBytes>
LaneRankings<HolderText, kHolderBytes>::MergeSpace::MergeSpace(int rows)
    : candidates(new Source[rows]()),
      rowWords((rows + 63) / 64),
      aboveBars(new uint64_t[size_t{kLanes} * rowWords]()) {}

template <typename HolderText, int kHolderBytes>
LaneRankings<HolderText, kHolderBytes>::LaneRankings(uint32_t used,
                                                     int journal_rows)
    // The journal is written whole at once, so that a pass takes the same
    // memory whatever the length of its file.
    : used_(used),
      mostJournalRows_(
          std::clamp(journal_rows, int{kFirstJournalRows}, int{kJournalRows})),
      journal_(new Row[mostJournalRows_]()),
      space_(std::make_unique<MergeSpace>(mostJournalRows_)) {
  SetBars();
}

template <typename HolderText, int kHolderBytes>
LaneRankings<HolderText, kHolderBytes>::LaneRankings(uint32_t used,
                                                     SharedRows shared)
    : used_(used),
      mostJournalRows_(shared.rows),
      indices_(new uint16_t[static_cast<size_t>(shared.rows)]()) {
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
    bars_.words[lane] =
        static_cast<int16_t>(static_cast<uint16_t>(bar) ^ 0x8000);
  }
  for (int lane = 8; lane < kLanes; ++lane) {
    bars_.longs[(lane - 8) / 4][(lane - 8) % 4] =
        (used_ >> lane & 1) != 0 ? Bar(lane) : INT32_MAX;
  }
  // The journal starts empty: nothing has fallen below the bars.
  lastWords_ = bars_.words;
  fellWords_ = Lanes16{};
  for (int k = 0; k < 2; ++k) {
    lastLongs_[k] = bars_.longs[k];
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
  return LaneBits((values.words ^ kWordBias) > bars_.words,
                  values.longs[0] > bars_.longs[0],
                  values.longs[1] > bars_.longs[1]);
}

template <typename HolderText, int kHolderBytes>
uint32_t LaneRankings<HolderText, kHolderBytes>::RisingLanes() const {
  const uint32_t fell = NonZeroLanes(fellWords_, 0) |
                        NonZeroLanes(fellLongs_[0], 8) |
                        NonZeroLanes(fellLongs_[1], 12);
  return ~fell;
}

template <typename HolderText, int kHolderBytes>
template <typename Rows>
bool LaneRankings<HolderText, kHolderBytes>::MergeRising(
    const Rows& rows, int lane, Working* working) const {
  // The rows that rank are the last ones, in rising order: from the end,
  // each run of equal values in the order of its rows.
  const int32_t bar = Bar(lane);
  Source fresh[kPlaces];
  int fresh_count = 0;
  int r = rows_ - 1;
  while (r >= 0 && fresh_count < kPlaces) {
    const int32_t value = LaneValue(rows[r], lane);
    if (value <= bar) break;
    int first = r;
    while (first > 0 && LaneValue(rows[first - 1], lane) == value) {
      --first;
    }
    const int take = std::min(r - first + 1, kPlaces - fresh_count);
    for (int k = 0; k < take; ++k) {
      fresh[fresh_count++] = Source{value, kJournal + first + k};
    }
    r = first - 1;
  }
  if (fresh_count == 0) return false;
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
  working->placesKept = place;
  return true;
}

template <typename HolderText, int kHolderBytes>
template <typename Rows>
bool LaneRankings<HolderText, kHolderBytes>::MergeOthers(
    const Rows& rows, int lane, MergeSpace* space, Working* working) const {
  // The rows that rank, best first: the greater value, and of equal values
  // the earlier row. Only the best kPlaces of them can stay, so they are
  // chosen before they are sorted; which rows a merge takes in between
  // costs nothing, however many of them enter and leave the places on the
  // way.
  Source* const fresh = space->candidates.get();
  int count = 0;
  const uint64_t* const above =
      &space->aboveBars[static_cast<size_t>(lane) * space->rowWords];
  for (int w = 0; w < (rows_ + 63) / 64; ++w) {
    for (uint64_t bits = above[w]; bits != 0; bits &= bits - 1) {
      const int r = w * 64 + std::countr_zero(bits);
      fresh[count++] = Source{LaneValue(rows[r], lane), kJournal + r};
    }
  }
  if (count == 0) return false;
  const auto better = [](const Source& a, const Source& b) {
    return a.value > b.value || (a.value == b.value && a.from < b.from);
  };
  if (count > kPlaces) {
    std::nth_element(fresh, fresh + kPlaces - 1, fresh + count, better);
    count = kPlaces;
  }
  std::sort(fresh, fresh + count, better);
  // Every row is later in the file than every place, so of equal values
  // the place stays first.
  const Ranking& ranking = rankings_[lane];
  Source* const merged = working->places;
  int taken = 0;
  int place = 0, row = 0;
  while (taken < kPlaces && (place < ranking.size || row < count)) {
    if (row == count ||
        (place < ranking.size && ranking.values[place] >= fresh[row].value)) {
      merged[taken++] = Source{ranking.values[place], place};
      ++place;
    } else {
      merged[taken++] = fresh[row++];
    }
  }
  working->first = 0;
  working->count = taken;
  working->placesKept = place;
  return true;
}

template <typename HolderText, int kHolderBytes>
template <typename Rows>
void LaneRankings<HolderText, kHolderBytes>::MarkRowsAboveBars(
    const Rows& rows, uint32_t lanes, MergeSpace* space) const {
  // Only the words of the rows offered are read, so only they are cleared.
  const size_t row_words = static_cast<size_t>(space->rowWords);
  const size_t words = static_cast<size_t>((rows_ + 63) / 64);
  for (uint32_t left = lanes; left != 0; left &= left - 1) {
    const size_t lane = static_cast<size_t>(std::countr_zero(left));
    std::fill_n(&space->aboveBars[lane * row_words], words, uint64_t{0});
  }
  for (int r = 0; r < rows_; ++r) {
    const uint64_t bit = uint64_t{1} << (r % 64);
    uint64_t* const word = &space->aboveBars[static_cast<size_t>(r / 64)];
    for (uint32_t above = LanesAboveBars(rows[r].values) & lanes; above != 0;
         above &= above - 1) {
      word[static_cast<size_t>(std::countr_zero(above)) * row_words] |= bit;
    }
  }
}

template <typename HolderText, int kHolderBytes>
template <typename Rows>
void LaneRankings<HolderText, kHolderBytes>::Settle(const Rows& rows, int lane,
                                                    const Working& working) {
  Ranking& ranking = rankings_[lane];
  const Source* const merged = working.places + working.first;
  const int count = working.count;
  // A merge takes the places in their order, so the places that stay are
  // the first placesKept, and the places before the first row keep theirs.
  int same = 0;
  while (same < count && merged[same].from == same) ++same;
  // The rows take the slots of the places that leave, then those that no
  // place has held: a ranking that is not full holds slots 0 to size - 1.
  int next_free = working.placesKept;
  uint8_t slots[kPlaces];
  for (int i = same; i < count; ++i) {
    if (merged[i].from < kJournal) {
      slots[i] = ranking.slots[merged[i].from];
      continue;
    }
    const uint8_t free_slot = next_free < ranking.size
                                  ? ranking.slots[next_free]
                                  : static_cast<uint8_t>(next_free);
    ++next_free;
    slots[i] = free_slot;
    const Row& row = rows[merged[i].from - kJournal];
    const unsigned char* holder = row.holder;
    const int length = std::min<int>(holder[0], HolderText::kCapacity);
    ranking.holders[free_slot].Assign(
        std::string_view(reinterpret_cast<const char*>(holder + 1),
                         static_cast<size_t>(length)));
    ranking.records[free_slot] = row.values;
  }
  for (int i = same; i < count; ++i) {
    ranking.values[i] = merged[i].value;
    ranking.slots[i] = slots[i];
  }
  ranking.size = count;
}

template <typename HolderText, int kHolderBytes>
template <typename Rows>
void LaneRankings<HolderText, kHolderBytes>::MergeFrom(const Rows& rows,
                                                       MergeSpace* space) {
  if (rows_ == 0) return;
  const uint32_t rising = RisingLanes() & used_;
  if ((used_ & ~rising) != 0) MarkRowsAboveBars(rows, used_ & ~rising, space);
  for (int lane = 0; lane < kLanes; ++lane) {
    if ((used_ >> lane & 1) == 0) continue;
    const bool changed = (rising >> lane & 1) != 0
                             ? MergeRising(rows, lane, &merged_[lane])
                             : MergeOthers(rows, lane, space, &merged_[lane]);
    if (changed) Settle(rows, lane, merged_[lane]);
  }
  rows_ = 0;
  ++merges_;
  journalRows_ = std::min(2 * journalRows_, mostJournalRows_);
  SetBars();
}

template <typename HolderText, int kHolderBytes>
void LaneRankings<HolderText, kHolderBytes>::Merge() {
  MergeFrom(OwnRows{journal_.get()}, space_.get());
}

template <typename HolderText, int kHolderBytes>
void LaneRankings<HolderText, kHolderBytes>::MergeRows(const Row* table,
                                                       MergeSpace* space) {
  MergeFrom(IndexedRows{table, indices_.get()}, space);
}

// The user names and the day dates, each its length byte and the
// characters the text holds, rounded up to whole words.
template class LaneRankings<text::NameText, 40>;
template class LaneRankings<text::DateText, 16>;

}  // namespace bbsdata
