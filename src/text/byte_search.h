#pragma once

// Finding the first of a few characters in a text, eight characters at a
// time: the template processor looks for the characters that may start a
// code, and for those of the colour codes, in every line.

#include <bit>
#include <cstdint>
#include <cstring>

namespace text {

namespace byte_search_internal {

constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kHighs = 0x8080808080808080u;

// The high bit of each byte of word that equals c, and perhaps of bytes
// above such a byte (a borrow runs up from it): the lowest bit set is
// always that of the first byte equal to c.
constexpr uint64_t EqualBytes(uint64_t word, char c) {
  const uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
  return (x - kOnes) & ~x & kHighs;
}

}  // namespace byte_search_internal

// The index of the first character of chars[from, n) that is a, b or c,
// or n when none is (from <= n; the characters up to n are there).
inline int FindAnyOf(const char* chars, int from, int n, char a, char b,
                     char c) {
  using byte_search_internal::EqualBytes;
  int i = from;
  // The characters are read as words, the first one in the lowest byte.
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= n; i += 8) {
      uint64_t word = 0;
      std::memcpy(&word, chars + i, sizeof word);
      const uint64_t found =
          EqualBytes(word, a) | EqualBytes(word, b) | EqualBytes(word, c);
      if (found != 0) return i + std::countr_zero(found) / 8;
    }
  }
  while (i < n && chars[i] != a && chars[i] != b && chars[i] != c) ++i;
  return i;
}

}  // namespace text
