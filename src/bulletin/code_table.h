#pragma once

// The alphabet of the substitution codes, in one table that the recogniser
// and the field lookup both read: adding a code is adding its letter here
// (and its value in codes.cc). A code is a start character, for "!" and "@"
// a kind letter, and a code letter; letters count in either case.
//
//   !Vx  the best value of user counter x     !Nx  the user who holds it
//   @Vx  the best value of daily counter x    @Dx  the day that holds it
//   #x   counts, shares, settings and the clock

#include <cstdint>
#include <string_view>

#include "text/characters.h"
#include "text/short_string.h"

namespace bulletin {

enum class CodeFamily : uint8_t {
  kUserValue,
  kUserHolder,
  kDayValue,
  kDayDate,
  kCount,
  kNone,
};

struct CodeFamilyInfo {
  char start;  // "!", "@" or "#"
  char kind;   // the kind letter; 0 for the two-character "#" codes
  std::string_view letters;  // the code letters of the family
  std::string_view dated;    // the letters whose code takes a date style
  std::string_view clocked;  // the letters whose code reads the clock
};

// Indexed by CodeFamily.
inline constexpr CodeFamilyInfo kCodeFamilies[] = {
    {'!', 'V', "ABCDEFGHIJKLMNOPQRSTU", "", ""},
    {'!', 'N', "ABCDEFGHIJKLMNPQRST", "", ""},
    {'@', 'V', "ABCDEFGHIJKL", "", ""},
    {'@', 'D', "ACDEFGHIJKL", "ACDEFGHIJKL", ""},
    {'#', 0, "ABCDEFGHIJKLM", "HM", "FGHI"},
};

// A recognised code: its family, its letter (upper case) and its length in
// the line (2 or 3).
struct Code {
  CodeFamily family = CodeFamily::kNone;
  char letter = 0;
  int length = 0;
};

// The letters of a string as bits, "A" as bit 0.
constexpr uint32_t LetterBits(std::string_view letters) {
  uint32_t bits = 0;
  for (char c : letters) bits |= uint32_t{1} << (c - 'A');
  return bits;
}

constexpr bool HasLetter(uint32_t bits, char letter) {
  return letter >= 'A' && letter <= 'Z' && ((bits >> (letter - 'A')) & 1) != 0;
}

constexpr int kFamilyCount = static_cast<int>(CodeFamily::kNone);

// The letter sets of each family as bits, made once from the table.
struct FamilyBits {
  uint32_t letters[kFamilyCount] = {};
  uint32_t dated[kFamilyCount] = {};
  uint32_t clocked[kFamilyCount] = {};
};

constexpr FamilyBits MakeFamilyBits() {
  FamilyBits bits;
  for (int i = 0; i < kFamilyCount; ++i) {
    bits.letters[i] = LetterBits(kCodeFamilies[i].letters);
    bits.dated[i] = LetterBits(kCodeFamilies[i].dated);
    bits.clocked[i] = LetterBits(kCodeFamilies[i].clocked);
  }
  return bits;
}

inline constexpr FamilyBits kFamilyBits = MakeFamilyBits();

// The family of a start character and kind letter (upper case; ignored for
// "#"), kNone when there is none.
constexpr CodeFamily FamilyOf(char start, char kind) {
  for (int i = 0; i < kFamilyCount; ++i) {
    const CodeFamilyInfo& info = kCodeFamilies[i];
    if (info.start == start && (info.kind == 0 || info.kind == kind)) {
      return static_cast<CodeFamily>(i);
    }
  }
  return CodeFamily::kNone;
}

// True for the characters that may start a code.
constexpr bool CanStartCode(char c) { return c == '!' || c == '@' || c == '#'; }

// The code that starts at 1-based position p of line (which holds a
// character there), or a code of family kNone when none starts there.
inline Code CodeAt(const text::Text& line, int p) {
  const int n = line.size();
  const char start = line.At(p);
  const bool two = start == '#';
  if (p > n - (two ? 1 : 2)) return Code();
  const char kind = two ? 0 : text::UpperCaseChar(line.At(p + 1));
  const char letter = text::UpperCaseChar(line.At(p + (two ? 1 : 2)));
  const CodeFamily family = FamilyOf(start, kind);
  if (family == CodeFamily::kNone) return Code();
  if (!HasLetter(kFamilyBits.letters[static_cast<int>(family)], letter)) {
    return Code();
  }
  return Code{family, letter, two ? 2 : 3};
}

// Whether a style letter may follow the code.
constexpr bool TakesDateStyle(const Code& code) {
  return code.family != CodeFamily::kNone &&
         HasLetter(kFamilyBits.dated[static_cast<int>(code.family)],
                   code.letter);
}

// Whether a "%" right after the code asks for a share instead of the count:
// "#A" and "#B".
constexpr bool TakesPercentSign(const Code& code) {
  return code.family == CodeFamily::kCount &&
         (code.letter == 'A' || code.letter == 'B');
}

// Whether the code shows the clock, which is read afresh for each.
constexpr bool ReadsClock(const Code& code) {
  return code.family != CodeFamily::kNone &&
         HasLetter(kFamilyBits.clocked[static_cast<int>(code.family)],
                   code.letter);
}

// The slot of a value code's text in ScanState::valueTexts: "!V" codes 0
// to 25, "@V" codes 26 to 51, by letter.
constexpr int ValueSlot(const Code& code) {
  return (code.family == CodeFamily::kUserValue ? 0 : 26) + (code.letter - 'A');
}

}  // namespace bulletin
