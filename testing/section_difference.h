#pragma once

// Tests only: comparing two statistics sections field by field, for the
// tests and fuzz targets that check a pass against its plain way.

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
  for (char letter : std::string("ABCDEFGHIJKLMNPQRST")) {
    if (a.holders[bbsdata::HolderIndex(letter)] !=
        b.holders[bbsdata::HolderIndex(letter)]) {
      return std::string("holder of ") + letter;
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
  for (int i = 0; i < 8; ++i) {
    if (a.c_to_j[i] != b.c_to_j[i]) return std::string(1, char('C' + i));
  }
  if (a.k != b.k) return "K";
  if (a.l != b.l) return "L";
  for (char letter : std::string("ACDEFGHIJKL")) {
    if (a.dates[bbsdata::DateIndex(letter)] !=
        b.dates[bbsdata::DateIndex(letter)]) {
      return std::string("date of ") + letter;
    }
  }
  return "";
}

}  // namespace fixture
