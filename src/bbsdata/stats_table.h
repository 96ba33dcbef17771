#pragma once

// The statistics the passes gather and the codes print. The user pass
// makes the user section, the history pass the history section; each pass
// builds its section afresh from its starting values. A maximum
// is replaced only by a strictly greater value, so of equal values the first
// record in file order keeps the holder.

#include <cstdint>

#include "text/short_string.h"

namespace bbsdata {

struct UserSection {
  // Counts in unsigned 32-bit arithmetic, so a large BBS never wraps them.
  uint32_t countedUsers = 0;
  uint32_t maleCount = 0;    // sex letter M, either case
  uint32_t femaleCount = 0;  // sex letter F, either case
  int32_t ageSum = 0;
  uint16_t a = 0, b = 0, c = 0;
  double d = 0.0;
  int32_t e = 0, f = 0;
  uint16_t g = 0, h = 0;
  double i = 0.0;
  int32_t j = 0, k = 0;
  double l = 0.0;
  int32_t m = 0, n = 0;
  uint16_t p = 0, q = 0;
  uint8_t r = 0;
  uint8_t s = 255;  // youngest age; 0 after a pass that counted nobody
  uint8_t t = 0;    // oldest age
  // Holders of A to N and P to T, indexed by HolderIndex().
  text::NameText holders[19];
};

// Index into UserSection::holders for a letter A-N or P-T.
constexpr int HolderIndex(char letter) {
  return letter < 'O' ? letter - 'A' : letter - 'A' - 1;
}

struct HistorySection {
  uint16_t a = 0;
  uint16_t c_to_j[8] = {};  // C, D, E, F, G, H, I, J
  int32_t k = 0, l = 0;
  // Dates of A and C to L, indexed by DateIndex().
  text::DateText dates[11];
  int32_t dayCount = 0;
};

// Index into HistorySection::dates for a letter A or C-L.
constexpr int DateIndex(char letter) {
  return letter == 'A' ? 0 : letter - 'B';
}

// The user section before any pass: everything zero or empty, the
// youngest age 0 as after a pass that counted nobody.
inline UserSection UserSectionBeforeAnyPass() {
  UserSection section;
  section.s = 0;
  return section;
}

// A new table is the start state: everything zero or empty, S 0.
struct StatsTable {
  UserSection user = UserSectionBeforeAnyPass();
  HistorySection history;
};

}  // namespace bbsdata
