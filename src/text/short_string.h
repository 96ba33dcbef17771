#pragma once

// The text layer, the lowest of the program: short strings (here), number
// conversion and formatting (number.h), character classes (characters.h),
// the code page 437 glyphs (glyphs.h) and the title lines (title.h). It
// uses no other layer.
//
// Length-limited texts of 8-bit characters. Every text the program handles
// (paths, lines, names, dates, messages) has a fixed capacity of 1 to 255
// characters; assigning a longer text keeps its first characters. Code 0 is
// an ordinary character: there is no terminator.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/characters.h"

namespace text {

// Copies n bytes from source to destination, which may overlap. Texts are
// short, and for up to 32 bytes a few loads and stores cost less than a
// call of the library's memmove; every byte is loaded before any is stored,
// and none outside the n bytes is touched. (The compiler cannot see that n
// stays within the text it copies into, hence the quieted warnings.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
inline void MoveBytes(char* destination, const char* source, size_t n) {
  // Most texts moved are fields and runs of a few characters: the small
  // sizes are told apart first.
  if (n < 4) {
    if (n > 0) {
      char first = source[0], middle = source[n / 2], last = source[n - 1];
      destination[0] = first;
      destination[n / 2] = middle;
      destination[n - 1] = last;
    }
  } else if (n < 8) {
    uint32_t head, tail;
    std::memcpy(&head, source, 4);
    std::memcpy(&tail, source + n - 4, 4);
    std::memcpy(destination, &head, 4);
    std::memcpy(destination + n - 4, &tail, 4);
  } else if (n < 16) {
    uint64_t head, tail;
    std::memcpy(&head, source, 8);
    std::memcpy(&tail, source + n - 8, 8);
    std::memcpy(destination, &head, 8);
    std::memcpy(destination + n - 8, &tail, 8);
  } else if (n <= 32) {
    char head[16], tail[16];
    std::memcpy(head, source, 16);
    std::memcpy(tail, source + n - 16, 16);
    std::memcpy(destination, head, 16);
    std::memcpy(destination + n - 16, tail, 16);
  } else {
    std::memmove(destination, source, n);
  }
}
// Copies the 16 bytes at source to destination, which may overlap.
inline void MoveBlock16(char* destination, const char* source) {
  char block[16];
  std::memcpy(block, source, 16);
  std::memcpy(destination, block, 16);
}
#pragma GCC diagnostic pop

template <int N>
struct ShortString {
  static_assert(N >= 1 && N <= 255, "capacity is 1 to 255 characters");
  static constexpr int kCapacity = N;

  uint8_t length = 0;
  char chars[N] = {};

  ShortString() = default;
  ShortString(std::string_view t) { Assign(t); }  // NOLINT: texts convert
  template <int M>
  ShortString(const ShortString<M>& t) {  // NOLINT: so do other lengths
    Assign(t.view());
  }

  // Keeps the first min(t.size(), N) characters of t.
  void Assign(std::string_view t) {
    size_t n = t.size() < size_t{N} ? t.size() : size_t{N};
    MoveBytes(chars, t.data(), n);
    length = static_cast<uint8_t>(n);
  }
  ShortString& operator=(std::string_view t) {
    Assign(t);
    return *this;
  }
  template <int M>
  ShortString& operator=(const ShortString<M>& t) {
    Assign(t.view());
    return *this;
  }

  // Appends as much of t as fits; the rest is dropped.
  void Append(std::string_view t) {
    size_t room = size_t{N} - length;
    size_t n = t.size() < room ? t.size() : room;
    MoveBytes(chars + length, t.data(), n);
    length = static_cast<uint8_t>(length + n);
  }
  void Append(char c) {
    if (length < N) chars[length++] = c;
  }
  // Appends as much of source[0, n) as fits, where readable characters
  // (at least n) from source on lie within one array: a short text with
  // room after it moves as one block of 16, the characters beyond n
  // landing past the end, where nothing reads them.
  void AppendWithin(const char* source, int n, int readable) {
    if (n <= 16 && readable >= 16 && length + 16 <= N) {
      MoveBlock16(chars + length, source);
      length = static_cast<uint8_t>(length + n);
      return;
    }
    Append(std::string_view(source, static_cast<size_t>(n)));
  }
  // Appends count copies of c, as many as fit.
  void AppendRepeated(char c, int count) {
    const int room = N - length;
    const int n = count < room ? count : room;
    if (n <= 0) return;
    std::memset(chars + length, c, static_cast<size_t>(n));
    length = static_cast<uint8_t>(length + n);
  }

  void Clear() { length = 0; }
  int size() const { return length; }
  bool empty() const { return length == 0; }
  bool full() const { return length == N; }
  std::string_view view() const { return std::string_view(chars, length); }
  std::string str() const { return std::string(chars, length); }
  operator std::string_view() const { return view(); }  // NOLINT

  // Character at 1-based position p (1 <= p <= size()).
  char At(int p) const { return chars[p - 1]; }
  unsigned char ByteAt(int p) const {
    return static_cast<unsigned char>(chars[p - 1]);
  }
  // Keeps the first n characters (n below the length).
  void Truncate(int n) {
    if (n < length) length = static_cast<uint8_t>(n < 0 ? 0 : n);
  }
  void RemoveLast() {
    if (length > 0) --length;
  }
};

template <int N, int M>
bool operator==(const ShortString<N>& a, const ShortString<M>& b) {
  return a.view() == b.view();
}
template <int N>
bool operator==(const ShortString<N>& a, std::string_view b) {
  return a.view() == b;
}

// The capacity of every intermediate result: joined texts, substrings,
// converted numbers, lines.
using Text = ShortString<255>;
using PathText = ShortString<79>;    // paths and the main directory
using DateText = ShortString<8>;     // MM/DD/YY
using NameText = ShortString<36>;    // user names
using LabelText = ShortString<20>;   // month and weekday names
using NoticeText = ShortString<68>;  // the title line and the credit line

// a followed by b, cut to 255 characters.
Text Join(std::string_view a, std::string_view b);

// The characters of s from 1-based position start on, at most count of
// them. A start below 1 counts as 1; a start beyond the text or a count
// below 1 gives the empty text.
Text Substring(std::string_view s, int start, int count);

// Removes the characters at positions start .. start + count - 1. A count of
// 0 or less or a start above 255 leaves s unchanged; a count above 255 counts
// as 255; a start below 1 counts as 1.
template <int N>
void DeleteRange(ShortString<N>& s, int start, int count) {
  if (count <= 0 || start > 255) return;
  if (count > 255) count = 255;
  if (start < 1) start = 1;
  // The characters before start, then those from start + count on.
  int length = s.size();
  if (start > length) return;
  int after = start + count;  // 1-based position of the first one kept
  int tail = after <= length ? length - after + 1 : 0;
  if (tail > 0) std::memmove(s.chars + start - 1, s.chars + after - 1, tail);
  s.length = static_cast<uint8_t>(start - 1 + tail);
}

// Inserts t before the character at position (below 1 counts as 1; beyond
// the text appends). The result is cut to s's capacity.
template <int N>
void InsertText(std::string_view t, ShortString<N>& s, int position) {
  if (position < 1) position = 1;
  // Built apart from s, which t may view.
  Text joined;
  size_t head = static_cast<size_t>(position - 1) < s.view().size()
                    ? static_cast<size_t>(position - 1)
                    : s.view().size();
  joined.Append(s.view().substr(0, head));
  joined.Append(t);
  joined.Append(s.view().substr(head));
  s = joined;
}

// Inserts count copies of c in front of s; the result is cut to s's
// capacity.
template <int N>
void InsertRepeated(char c, int count, ShortString<N>& s) {
  if (count <= 0) return;
  const int shown = count < N ? count : N;
  const int kept = s.size() < N - shown ? s.size() : N - shown;
  std::memmove(s.chars + shown, s.chars, static_cast<size_t>(kept));
  std::memset(s.chars, c, static_cast<size_t>(shown));
  s.length = static_cast<uint8_t>(shown + kept);
}

// Upper-cases every character of s with UpperCaseChar.
template <int N>
void UpperCaseText(ShortString<N>& s) {
  for (int i = 0; i < s.length; ++i) s.chars[i] = UpperCaseChar(s.chars[i]);
}

}  // namespace text
