#pragma once

// Length-limited texts of 8-bit characters. Every text the program handles
// (paths, lines, names, dates, messages) has a fixed capacity of 1 to 255
// characters; assigning a longer text keeps its first characters. Code 0 is
// an ordinary character: there is no terminator.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace text {

template <int N>
struct ShortString {
  static_assert(N >= 1 && N <= 255, "capacity is 1 to 255 characters");
  static constexpr int kCapacity = N;

  uint8_t length = 0;
  char chars[N] = {};

  ShortString() = default;
  ShortString(std::string_view t) { Assign(t); }  // NOLINT: texts convert
  template <int M>
  ShortString(const ShortString<M>& t) { Assign(t.view()); }  // NOLINT

  // Keeps the first min(t.size(), N) characters of t.
  void Assign(std::string_view t) {
    size_t n = t.size() < size_t{N} ? t.size() : size_t{N};
    if (n > 0) std::memmove(chars, t.data(), n);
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
    if (n > 0) std::memmove(chars + length, t.data(), n);
    length = static_cast<uint8_t>(length + n);
  }
  void Append(char c) {
    if (length < N) chars[length++] = c;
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
using PathText = ShortString<79>;   // paths and the main directory
using DateText = ShortString<8>;    // MM/DD/YY
using NameText = ShortString<36>;   // user names
using LabelText = ShortString<20>;  // month and weekday names
using NoticeText = ShortString<68>; // the title line and the credit line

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

// c with "a" to "z" replaced by "A" to "Z"; every other code unchanged.
inline char UpperCaseChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Upper-cases every character of s with UpperCaseChar.
template <int N>
void UpperCaseText(ShortString<N>& s) {
  for (int i = 0; i < s.length; ++i) s.chars[i] = UpperCaseChar(s.chars[i]);
}

}  // namespace text
