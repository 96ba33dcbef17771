#pragma once

// How the passes keep the rankings of their counters, places 1 to kPlaces,
// while they read: the greater value first, and of equal values the
// earlier record first. Each way keeps at most kPlaces entries and a
// buffer of fixed size, however long the file.
//
// RankPlainly is the plain way, which says what a ranking is: a sorted
// array that a newcomer enters by moving the places below it down. The
// passes' fast ways give the same places (the passes fuzzer compares them
// with the plain way):
//
// - LaneRankings ranks up to 16 integer counters at once. A record is
//   compared with the bars of all of them in a few vector instructions
//   (most records of a large file beat none); one that beats a bar is
//   written to a journal, and the journal is merged into the rankings when
//   it is full and at the end of the pass. So a record that enters every
//   ranking, as in a file whose counters rise through it, costs one row of
//   the journal, not a dozen insertions into sorted arrays.
// - TopList ranks one counter (the ratios), inserting each newcomer at
//   once.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "bbsdata/stats_table.h"

namespace bbsdata {

// Enters newcomer into the places 0 to *size - 1 of places (at most
// kPlaces) when it ranks: after every place that better (better(x, y): x
// ranks before y) does not put it before, so that of equal values the
// earlier record stays first. The last place leaves a full ranking when the
// newcomer ranks above it. The caller decides whether the value is ranked
// at all.
template <typename Place, typename Better>
void RankPlainly(const Place& newcomer, int* size, Place* places,
                 Better better) {
  int at = *size;
  while (at > 0 && better(newcomer.value, places[at - 1].value)) --at;
  if (at >= kPlaces) return;
  const int last = *size < kPlaces ? *size : kPlaces - 1;
  for (int i = last; i > at; --i) places[i] = places[i - 1];
  places[at] = newcomer;
  if (*size < kPlaces) ++*size;
}

// The values of one record for LaneRankings: 8 unsigned 16-bit counters
// (lanes 0 to 7, held as their bits) and 8 signed 32-bit ones (lanes 8 to
// 15). A lane's value ranks when it is above 0.
typedef int16_t Lanes16 __attribute__((vector_size(16)));
typedef int32_t Lanes32 __attribute__((vector_size(16)));

struct LaneValues {
  Lanes16 words;
  Lanes32 longs[2];
};

// What a record must exceed to enter the rankings of LaneRankings, lane by
// lane: the word lanes with their high bit flipped, so that they compare
// as signed numbers in the order of their unsigned values.
struct LaneBars {
  Lanes16 words;
  Lanes32 longs[2];

  // Whether some lane of values exceeds its bar.
  bool BeatenBy(const LaneValues& values) const {
    const Lanes16 beaten_words = (values.words ^ kWordBias) > words;
    const Lanes32 beaten = reinterpret_cast<Lanes32>(beaten_words) |
                           (values.longs[0] > longs[0]) |
                           (values.longs[1] > longs[1]);
    uint64_t halves[2];
    std::memcpy(halves, &beaten, sizeof halves);
    return (halves[0] | halves[1]) != 0;
  }
  // Lowers each bar to other's where that is lower: a record that beats
  // none of these bars then beats neither of the two.
  void Lower(const LaneBars& other) {
    words = words < other.words ? words : other.words;
    for (int k = 0; k < 2; ++k) {
      longs[k] = longs[k] < other.longs[k] ? longs[k] : other.longs[k];
    }
  }

  // A word lane compares as unsigned when its high bit is flipped and it is
  // compared as signed.
  static constexpr Lanes16 kWordBias = {INT16_MIN, INT16_MIN, INT16_MIN,
                                        INT16_MIN, INT16_MIN, INT16_MIN,
                                        INT16_MIN, INT16_MIN};
};

constexpr int kLanes = 16;

// The sums of the lanes of many records, kept in 32-bit vector lanes that
// are added to 64-bit sums before they can overflow: the 16-bit lanes as
// they are, the 32-bit ones as their low 16 bits (unsigned) and their high
// 16 bits (signed), none of which kFlushEvery records carry past 31 bits.
// The caller calls Flush after every kFlushEvery records it adds.
class LaneTotals {
 public:
  static constexpr uint32_t kFlushEvery = 32768;

  void Add(const LaneValues& lanes) {
    const Lanes16 zero = {};
    words_[0] += reinterpret_cast<Lanes32>(
        __builtin_shufflevector(lanes.words, zero, 0, 8, 1, 9, 2, 10, 3, 11));
    words_[1] += reinterpret_cast<Lanes32>(
        __builtin_shufflevector(lanes.words, zero, 4, 12, 5, 13, 6, 14, 7, 15));
    low_[0] += lanes.longs[0] & 0xFFFF;
    low_[1] += lanes.longs[1] & 0xFFFF;
    high_[0] += lanes.longs[0] >> 16;
    high_[1] += lanes.longs[1] >> 16;
  }
  // Adds what is kept to the 64-bit sums.
  void Flush() {
    int32_t words[8], low[8], high[8];
    std::memcpy(words, words_, sizeof words);
    std::memcpy(low, low_, sizeof low);
    std::memcpy(high, high_, sizeof high);
    for (int i = 0; i < 8; ++i) {
      sums_[i] += static_cast<uint32_t>(words[i]);
      sums_[8 + i] += low[i] + int64_t{high[i]} * 65536;
    }
    words_[0] = words_[1] = low_[0] = low_[1] = high_[0] = high_[1] = Lanes32{};
  }
  // The sums of every lane (the 16-bit ones unsigned).
  void Settle(int64_t* sums) {
    Flush();
    for (int lane = 0; lane < kLanes; ++lane) sums[lane] = sums_[lane];
  }

 private:
  Lanes32 words_[2] = {};  // lanes 0-3 and 4-7, each unsigned
  Lanes32 low_[2] = {};    // lanes 8-11 and 12-15
  Lanes32 high_[2] = {};
  int64_t sums_[kLanes] = {};
};

// Rankings of up to kLanes integer counters of the same records, which are
// offered in file order. HolderText is the holder's text type (NameText,
// DateText); a record's holder is given as its length-prefixed field,
// kHolderBytes bytes of which are copied (the length byte and the
// characters the text can hold, and any bytes after them).
template <typename HolderText, int kHolderBytes>
class LaneRankings {
 public:
  // The journal holds at most kJournalRows rows.
  static constexpr int kJournalRows = 4096;

  // used: the lanes that rank, as bits (lane 0 as bit 0). journal_rows
  // (kFirstJournalRows to kJournalRows): the most rows the journal holds,
  // which is the memory it takes; the passes of several jobs at once keep
  // it short.
  explicit LaneRankings(uint32_t used, int journal_rows = kJournalRows);

  // A record kept for a merge: its values and its holder's bytes.
  struct Row {
    LaneValues values;
    unsigned char holder[kHolderBytes];
  };
  // A place of a merge: a value and where it comes from, a place of the
  // ranking or a row of the journal.
  struct Source {
    int32_t value;
    int from;  // 0-based place, or kJournal + row
  };
  // What a merge works in, for journals of up to its rows: rankings that
  // merge one after another can share one.
  struct MergeSpace {
    explicit MergeSpace(int rows);
    // A lane's rows that rank, while MergeOthers ranks them.
    std::unique_ptr<Source[]> candidates;
    // Each lane's rows above its bar during a merge, a bit a row, in words
    // of 64 rows: rowWords words a lane.
    int rowWords;
    std::unique_ptr<uint64_t[]> aboveBars;
  };
  // Rankings whose rows are kept by the caller, up to rows of them between
  // merges, in a table that several rankings share: each keeps only the
  // indices of the rows offered to it (OfferRow), and MergeRows merges
  // them from the table.
  struct SharedRows {
    int rows;
  };
  LaneRankings(uint32_t used, SharedRows shared);

  // Whether some lane of values exceeds its bar: 0 while the ranking has a
  // free place, else the value of its last place, as of the last merge. A
  // record that does not can enter no ranking; one that does is offered.
  bool BeatsABar(const LaneValues& values) const {
    return bars_.BeatenBy(values);
  }
  // The bars, which rise at each merge and never fall.
  const LaneBars& Bars() const { return bars_; }
  // The lanes of values that exceed their bars, as bits.
  uint32_t LanesAboveBars(const LaneValues& values) const;

  // Keeps the record for the next merge: its values and the kHolderBytes
  // bytes at holder (all readable). Merges when the journal is full.
  void Offer(const LaneValues& values, const unsigned char* holder) {
    Row& row = journal_[rows_];
    row.values = values;
    std::memcpy(row.holder, holder, kHolderBytes);
    NoteFalls(values);
    if (++rows_ == journalRows_) Merge();
  }

  // Merges the journal into the rankings. Call once the last record has
  // been offered; the rankings below are those of the records merged.
  void Merge();

  // For SharedRows: the record at index of the caller's table, with these
  // values, kept for the next merge. At most SharedRows::rows of them
  // between merges, in file order.
  void OfferRow(int index, const LaneValues& values) {
    indices_[rows_++] = static_cast<uint16_t>(index);
    NoteFalls(values);
  }
  // For SharedRows: merges the rows offered since the last merge, from the
  // caller's table, in space (for at least as many rows).
  void MergeRows(const Row* table, MergeSpace* space);
  // The merges so far: the bars change only when this does.
  uint32_t Merges() const { return merges_; }

  // Places 1 to Size(lane) of a lane's ranking, as 0-based i.
  int Size(int lane) const { return rankings_[lane].size; }
  int32_t ValueAt(int lane, int i) const { return rankings_[lane].values[i]; }
  const HolderText& HolderAt(int lane, int i) const {
    const Ranking& r = rankings_[lane];
    return r.holders[r.slots[i]];
  }
  // The values of every lane of the record at place i of lane: the other
  // counters of the same holder.
  const LaneValues& RecordAt(int lane, int i) const {
    const Ranking& r = rankings_[lane];
    return r.records[r.slots[i]];
  }

 private:
  // The journal starts small and doubles at each merge up to its most
  // rows: at the start of a file every record beats the bars of empty
  // rankings, and an early merge raises the bars sooner; later a long
  // journal merges seldom.
  static constexpr int kFirstJournalRows = 128;
  static constexpr Lanes16 kWordBias = LaneBars::kWordBias;

  // Sorted places; each holder's text and record values stay in their
  // slot while the place moves.
  struct Ranking {
    int size = 0;
    int32_t values[kPlaces];
    uint8_t slots[kPlaces];
    HolderText holders[kPlaces];
    LaneValues records[kPlaces];
  };
  static constexpr int kJournal = 1 << 16;
  // The journal's rows as a merge reads them, row r the r-th offered: the
  // journal's own, or those of the caller's table at the indices kept.
  struct OwnRows {
    const Row* rows;
    const Row& operator[](int r) const { return rows[r]; }
  };
  struct IndexedRows {
    const Row* table;
    const uint16_t* indices;
    const Row& operator[](int r) const { return table[indices[r]]; }
  };
  template <typename Rows>
  void MergeFrom(const Rows& rows, MergeSpace* space);

  static int32_t LaneValue(const Row& row, int lane) {
    if (lane < 8) return static_cast<uint16_t>(row.values.words[lane]);
    return row.values.longs[(lane - 8) / 4][(lane - 8) % 4];
  }
  int32_t Bar(int lane) const;
  void SetBars();
  // Notes the lanes in which a row's value, taken at no less than the
  // lane's bar, is below the last row's: a row that does not rank counts
  // as the bar, so in a lane without such a fall the rows that rank rise
  // through the journal and come after every row that does not.
  void NoteFalls(const LaneValues& values) {
    const Lanes16 words = Greater(values.words ^ kWordBias, bars_.words);
    fellWords_ |= words < lastWords_;
    lastWords_ = words;
    for (int k = 0; k < 2; ++k) {
      const Lanes32 longs = Greater(values.longs[k], bars_.longs[k]);
      fellLongs_[k] |= longs < lastLongs_[k];
      lastLongs_[k] = longs;
    }
  }
  template <typename Lanes>
  static Lanes Greater(Lanes a, Lanes b) {
    const Lanes a_greater = a > b;
    return (a & a_greater) | (b & ~a_greater);
  }
  // The lanes in which no row fell since the last merge, as bits.
  uint32_t RisingLanes() const;
  // A lane's places as a merge builds them: places 0 to count - 1 of
  // places from first on.
  struct Working {
    int first;
    int count;
    int placesKept;  // of the ranking's places, its first ones
    Source places[kPlaces];
  };
  // A rising lane's rows that rank (the last ones), at most kPlaces of
  // them, merged with its places into working. False, and working as it
  // was, when no row ranks: the places stay as they are.
  template <typename Rows>
  bool MergeRising(const Rows& rows, int lane, Working* working) const;
  // Marks in space's aboveBars, lane by lane, the rows that exceed the bars
  // of the lanes given as bits: a row that beat some bar usually beats only
  // a few, so each lane then visits its own rows rather than every row.
  template <typename Rows>
  void MarkRowsAboveBars(const Rows& rows, uint32_t lanes,
                         MergeSpace* space) const;
  // Any other lane's rows that rank (as marked) merged with its places into
  // working: the best kPlaces of them and of the places, in ranking order.
  // False as MergeRising.
  template <typename Rows>
  bool MergeOthers(const Rows& rows, int lane, MergeSpace* space,
                   Working* working) const;
  // The merged places into the lane's ranking, each row's holder copied
  // into a slot that no place keeps.
  template <typename Rows>
  void Settle(const Rows& rows, int lane, const Working& working);

  uint32_t used_;
  int mostJournalRows_;
  LaneBars bars_;
  // The last row's values at no less than the bars, and the lanes that
  // fell, since the last merge.
  Lanes16 lastWords_, fellWords_;
  Lanes32 lastLongs_[2], fellLongs_[2];
  int rows_ = 0;
  uint32_t merges_ = 0;
  int journalRows_ = kFirstJournalRows;  // rows that make the journal full
  // The rows offered since the last merge: in the journal, or with
  // SharedRows the indices of the caller's rows.
  std::unique_ptr<Row[]> journal_;
  std::unique_ptr<uint16_t[]> indices_;
  std::unique_ptr<MergeSpace> space_;  // the journal's own
  Ranking rankings_[kLanes];
  // Each lane's places during a merge.
  Working merged_[kLanes];
};

// A ranking of one counter whose newcomers are inserted at once: an array
// of entries twice as long as the ranking, so that a newcomer moves the
// places on the nearer side of its own, each side a single block of
// memory; when the chosen side meets the end of the array, the ranking is
// first moved back to the array's middle. Each entry is a value and the
// slot of its holder; the holders stay where they were copied. Value is
// ordered by > and <, and Value{0} ranks below every ranked value.
template <typename Value, typename Holder>
class TopList {
 public:
  // What a record must exceed to enter: 0 while a place is free, then the
  // value of the last place (a later record that equals it ranks below
  // it).
  const Value& Bar() const { return bar_; }

  // Enters a value above Bar(), held by holder (copied), below every entry
  // of the same value. Kept out of the pass's loop, which calls it for few
  // records of a large file.
  __attribute__((noinline)) void Enter(Value value, const Holder& holder) {
    int size = size_;
    uint8_t slot;
    if (size == kPlaces) {
      // The last place leaves and its holder's slot is the newcomer's.
      slot = entries_[first_ + kPlaces - 1].slot;
      --size;
    } else {
      // Until the list is full no entry leaves, so slots 0 to size - 1
      // are the taken ones.
      slot = static_cast<uint8_t>(size);
    }
    holders_[slot] = holder;
    const int at = PlaceOf(value, size);
    const bool up = at < size - at;
    if (up ? first_ == 0 : first_ + size == kSpan) Centre(size);
    Entry* const places = entries_ + first_;
    if (up) {
      std::memmove(places - 1, places, sizeof(Entry) * at);
      --first_;
    } else {
      std::memmove(places + at + 1, places + at, sizeof(Entry) * (size - at));
    }
    entries_[first_ + at] = Entry{value, slot};
    size_ = size + 1;
    bar_ = size_ == kPlaces ? entries_[first_ + kPlaces - 1].value : Value{0};
  }

  int size() const { return size_; }
  // The value and the holder at 0-based place i, i below size().
  Value ValueAt(int i) const { return entries_[first_ + i].value; }
  const Holder& HolderAt(int i) const {
    return holders_[entries_[first_ + i].slot];
  }

 private:
  struct Entry {
    Value value;
    uint8_t slot;
  };
  static constexpr int kSpan = 2 * kPlaces;

  // Moves the size entries to the middle of the array.
  void Centre(int size) {
    const int middle = (kSpan - size) / 2;
    std::memmove(entries_ + middle, entries_ + first_, sizeof(Entry) * size);
    first_ = middle;
  }
  // The 0-based place of a newcomer among size entries: after every entry
  // that is not below it.
  int PlaceOf(Value value, int size) const {
    const Entry* const places = entries_ + first_;
    if (size == 0 || value > places[0].value) return 0;  // a new leader
    const Entry* low = places + 1;
    int count = size - 1;
    while (count > 0) {
      const int half = count / 2;
      const bool not_below = !(low[half].value < value);
      low = not_below ? low + half + 1 : low;
      count = not_below ? count - half - 1 : half;
    }
    return static_cast<int>(low - places);
  }

  Entry entries_[kSpan];
  Holder holders_[kPlaces];
  int first_ = kPlaces / 2;  // index of place 1 in entries_
  int size_ = 0;
  Value bar_ = Value{0};
};

}  // namespace bbsdata
