#pragma once

// The character classes of the program's texts. Texts are code page 437
// bytes; only ASCII letters have a case, and only ASCII digits count as
// digits.

namespace text {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool IsLetterOrDigit(char c) { return IsLetter(c) || IsDigit(c); }

inline bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// c with "a" to "z" replaced by "A" to "Z"; every other code unchanged.
inline char UpperCaseChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// c with "A" to "Z" replaced by "a" to "z"; every other code unchanged.
inline char LowerCaseChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace text
