/*
 * Compares two sections of the same kind in a fixed order and returns a short label at the first
 * mismatch, so a failed check can say where two computations part. Single fields come first, then
 * the entries kept per letter, which are found through the same index function on both sides.
 * Later differences stay hidden until the first is resolved. An empty result means that no
 * compared field differed.
 */
#pragma once

// Tests only: comparing two statistics sections field by field, for the
// tests and fuzz targets that check a pass against its plain way.

#include <cstring>
#include <string>

#include "bbsdata/stats_table.h"

namespace fixture {

// The first field in which the user sections differ ("countedUsers",
// "holder of A", ...), or empty when every field is the same.
inline std::string UserSectionDifference(const bbsdata::UserSection& a,
                                         const bbsdata::UserSection& b) {
  if (a.countedUsers != b.countedUsers) return "countedUsers";
  if (a.maleCount != b.maleCount) return "maleCount";
  if (a.femaleCount != b.femaleCount) return "femaleCount";
  if (a.ageSum != b.ageSum) return "ageSum";
  if (a.a != b.a) return "A";
  if (a.b != b.b) return "B";
  if (a.c != b.c) return "C";
  if (a.d != b.d) return "D";
  if (a.e != b.e) return "E";
  if (a.f != b.f) return "F";
  if (a.g != b.g) return "G";
  if (a.h != b.h) return "H";
  if (a.i != b.i) return "I";
  if (a.j != b.j) return "J";
  if (a.k != b.k) return "K";
  if (a.l != b.l) return "L";
  if (a.m != b.m) return "M";
  if (a.n != b.n) return "N";
  if (a.p != b.p) return "P";
  if (a.q != b.q) return "Q";
  if (a.r != b.r) return "R";
  if (a.s != b.s) return "S";
  if (a.t != b.t) return "T";
  // O is not in this list, so HolderIndex is not asked for it; the ranking loop below uses the
  // same letters.
  for (char letter : std::string("ABCDEFGHIJKLMNPQRST")) {
    if (a.holders[bbsdata::HolderIndex(letter)] !=
        b.holders[bbsdata::HolderIndex(letter)]) {
      return std::string("holder of ") + letter;
    }
  }
  for (char letter : std::string("ABCDEFGHIJKLMNPQRST")) {
    const bbsdata::UserRanking& x = a.rankings[bbsdata::HolderIndex(letter)];
    const bbsdata::UserRanking& y = b.rankings[bbsdata::HolderIndex(letter)];
    // The sizes must agree before the places are compared, because x.size alone bounds the loop
    // over both rankings.
    if (x.size != y.size) return std::string("places of ") + letter;
    for (int i = 0; i < x.size; ++i) {
      const bbsdata::HolderCounters& cx = x.places[i].counters;
      const bbsdata::HolderCounters& cy = y.places[i].counters;
      // The divisor is checked besides the value's own comparison, so a difference there is
      // reported whatever that operator covers.
      if (x.places[i].value != y.places[i].value ||
          x.places[i].value.divisor != y.places[i].value.divisor ||
          x.places[i].name != y.places[i].name ||
          std::memcmp(cx.words, cy.words, sizeof cx.words) != 0 ||
          std::memcmp(cx.longs, cy.longs, sizeof cx.longs) != 0 ||
          cx.age != cy.age) {
        return std::string("place ") + std::to_string(i + 1) + " of " + letter;
      }
    }
  }
  // The totals are indexed by plain alphabet position, not through HolderIndex, so O is included:
  // i = 14 gives "total of O".
  for (int i = 0; i < 26; ++i) {
    if (a.totals[i] != b.totals[i]) {
      return std::string("total of ") + static_cast<char>('A' + i);
    }
  }
  return "";
}

// The first field in which the history sections differ ("dayCount",
// "date of K", ...), or empty when every field is the same.
inline std::string HistorySectionDifference(const bbsdata::HistorySection& a,
                                            const bbsdata::HistorySection& b) {
  if (a.dayCount != b.dayCount) return "dayCount";
  if (a.a != b.a) return "A";
  // Offset 0 is C and offset 7 is J, so a mismatch at i = 2 returns "E".
  for (int i = 0; i < 8; ++i) {
    if (a.c_to_j[i] != b.c_to_j[i]) return std::string(1, char('C' + i));
  }
  if (a.k != b.k) return "K";
  if (a.l != b.l) return "L";
  // B is absent here. One DateIndex slot serves a letter's date, ranking and total alike.
  for (char letter : std::string("ACDEFGHIJKL")) {
    const int index = bbsdata::DateIndex(letter);
    if (a.dates[index] != b.dates[index]) {
      return std::string("date of ") + letter;
    }
    const bbsdata::DayRanking& x = a.rankings[index];
    const bbsdata::DayRanking& y = b.rankings[index];
    if (x.size != y.size) return std::string("places of ") + letter;
    for (int i = 0; i < x.size; ++i) {
      if (x.places[i].value != y.places[i].value ||
          x.places[i].date != y.places[i].date) {
        return std::string("place ") + std::to_string(i + 1) + " of " + letter;
      }
    }
    if (a.totals[index] != b.totals[index]) {
      return std::string("total of ") + letter;
    }
  }
  // Equal lengths are needed first, since the loop indexes b.days by the size of a.days.
  if (a.days.size() != b.days.size()) return "days";
  for (size_t i = 0; i < a.days.size(); ++i) {
    if (a.days[i].date != b.days[i].date) return "date of a day";
    for (int k = 0; k < 11; ++k) {
      if (a.days[i].values[k] != b.days[i].values[k]) return "day's values";
    }
  }
  return "";
}

}  // namespace fixture
