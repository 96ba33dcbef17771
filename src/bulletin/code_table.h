#pragma once

// The alphabet of the substitution codes, in one table that the recogniser
// and the field lookup both read: adding a code is adding its letter here
// (and its value in codes.cc). A code is a start character, for "!" and "@"
// a kind letter and a selector, and a code letter; letters count in either
// case. The selector stands between the kind letter and the code letter:
// nothing, a place of one or two digits (1 to 99, a leading zero allowed),
// or "+" or "/".
//
//   !Vx  the best value of user counter x     !Nx  the user who holds it
//   @Vx  the best value of daily counter x    @Dx  the day that holds it
//   !Vpx !Npx @Vpx @Dpx  the same at place p of the counter's ranking
//   !Rpxy  counter y of the user at place p of counter x (a row code)
//   !V+x @V+x  the sum of counter x           !V/x @V/x  its average
//   !Bpx @Bpx  a bar of place p against place 1 of counter x
//   @Sx  a strip of the latest days' values of daily counter x
//   #x   counts, shares, settings and the clock

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/byte_search.h"
#include "text/characters.h"
#include "text/short_string.h"

namespace bulletin {

enum class CodeFamily : uint8_t {
  kUserValue,
  kUserHolder,
  kDayValue,
  kDayDate,
  kCount,
  kUserPlaceValue,
  kUserPlaceHolder,
  kDayPlaceValue,
  kDayPlaceDate,
  kUserTotal,
  kUserAverage,
  kDayTotal,
  kDayAverage,
  kUserRowValue,
  kUserBar,
  kDayBar,
  kDayStrip,
  kNone,
};

// What stands between a code's kind letter and its code letter.
enum class Selector : uint8_t { kNone, kPlace, kTotal, kAverage };
constexpr int kSelectorCount = 4;

struct CodeFamilyInfo {
  char start;  // "!", "@" or "#"
  char kind;   // the kind letter; 0 for the two-character "#" codes
  Selector selector;
  std::string_view letters;  // the code letters of the family
  std::string_view dated;    // the letters whose code takes a date style
  std::string_view clocked;  // the letters whose code reads the clock
};

// Indexed by CodeFamily. There is no place of O's holder (the holder of N
// shows it), of U or of B's day, and no sum of O, S, T or U.
inline constexpr CodeFamilyInfo kCodeFamilies[] = {
    {'!', 'V', Selector::kNone, "ABCDEFGHIJKLMNOPQRSTU", "", ""},
    {'!', 'N', Selector::kNone, "ABCDEFGHIJKLMNPQRST", "", ""},
    {'@', 'V', Selector::kNone, "ABCDEFGHIJKL", "", ""},
    {'@', 'D', Selector::kNone, "ACDEFGHIJKL", "ACDEFGHIJKL", ""},
    {'#', 0, Selector::kNone, "ABCDEFGHIJKLMNO", "HMN", "FGHI"},
    {'!', 'V', Selector::kPlace, "ABCDEFGHIJKLMNOPQRST", "", ""},
    {'!', 'N', Selector::kPlace, "ABCDEFGHIJKLMNPQRST", "", ""},
    {'@', 'V', Selector::kPlace, "ABCDEFGHIJKL", "", ""},
    {'@', 'D', Selector::kPlace, "ACDEFGHIJKL", "ACDEFGHIJKL", ""},
    {'!', 'V', Selector::kTotal, "ABCDEFGHIJKLMNPQR", "", ""},
    {'!', 'V', Selector::kAverage, "ABCEFGHJKMNPQR", "", ""},
    {'@', 'V', Selector::kTotal, "ACDEFGHIJKL", "", ""},
    {'@', 'V', Selector::kAverage, "ABCDEFGHIJKL", "", ""},
    {'!', 'R', Selector::kPlace, "ABCDEFGHIJKLMNOPQRST", "", ""},
    // The charts: bars of the counters with places, strips of the days.
    {'!', 'B', Selector::kPlace, "ABCDEFGHIJKLMNOPQRST", "", ""},
    {'@', 'B', Selector::kPlace, "ABCDEFGHIJKL", "", ""},
    {'@', 'S', Selector::kNone, "ABCDEFGHIJKL", "", ""},
};

// The counters that a row code shows of the user at its place: A to R as
// "!V" shows them, and S, the user's age.
inline constexpr std::string_view kRowCounterLetters = "ABCDEFGHIJKLMNOPQRS";

// A recognised code: its family, its letter (upper case), its length in
// the line (2 to 6) and, for a place code, the place (1 to 99). A row code
// also has the letter of the counter it shows (upper case).
struct Code {
  CodeFamily family = CodeFamily::kNone;
  char letter = 0;
  int length = 0;
  int place = 0;
  char counter = 0;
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

// The number of each letter of either case, "A" and "a" 1 to "Z" and "z"
// 26; 0 for every other character.
struct LetterNumbers {
  uint8_t number[256] = {};
};

constexpr LetterNumbers MakeLetterNumbers() {
  LetterNumbers numbers;
  for (int i = 0; i < 26; ++i) {
    numbers.number['A' + i] = static_cast<uint8_t>(i + 1);
    numbers.number['a' + i] = static_cast<uint8_t>(i + 1);
  }
  return numbers;
}

inline constexpr LetterNumbers kLetterNumbers = MakeLetterNumbers();

constexpr int LetterNumber(char c) {
  return kLetterNumbers.number[static_cast<unsigned char>(c)];
}

// Whether the letter of that number (1 to 26) is among bits; no number (0)
// never is.
constexpr bool HasLetterNumber(uint32_t bits, int number) {
  return ((uint64_t{bits} << 1) >> number & 1) != 0;
}

constexpr char LetterOfNumber(int number) {
  return static_cast<char>('A' + number - 1);
}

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

// The families of the "!" and "@" codes by start character ("!" 0, "@" 1),
// kind letter (0 for "A") and selector, made once from the table.
struct FamilyKeys {
  CodeFamily family[2][26][kSelectorCount];
};

constexpr FamilyKeys MakeFamilyKeys() {
  FamilyKeys keys{};
  for (auto& kinds : keys.family) {
    for (auto& selectors : kinds) {
      for (CodeFamily& family : selectors) family = CodeFamily::kNone;
    }
  }
  for (int i = 0; i < kFamilyCount; ++i) {
    const CodeFamilyInfo& info = kCodeFamilies[i];
    if (info.start == '#') continue;
    keys.family[info.start == '!' ? 0 : 1][info.kind - 'A']
               [static_cast<int>(info.selector)] = static_cast<CodeFamily>(i);
  }
  return keys;
}

inline constexpr FamilyKeys kFamilyKeys = MakeFamilyKeys();

// The family of a start character, kind letter (upper case; ignored for
// "#") and selector, kNone when there is none.
constexpr CodeFamily FamilyOf(char start, char kind,
                              Selector selector = Selector::kNone) {
  if (start == '#') {
    return selector == Selector::kNone ? CodeFamily::kCount : CodeFamily::kNone;
  }
  if ((start != '!' && start != '@') || kind < 'A' || kind > 'Z') {
    return CodeFamily::kNone;
  }
  return kFamilyKeys
      .family[start == '!' ? 0 : 1][kind - 'A'][static_cast<int>(selector)];
}

// True for the characters that may start a code.
constexpr bool CanStartCode(char c) { return c == '!' || c == '@' || c == '#'; }

// The 1-based position of the first character of line from position p on
// that may start a code, or one beyond the line when none does. The line's
// array is read eight characters at a time, also beyond its end (but not
// beyond the array), where a start found counts as none.
inline int NextCodeStart(const text::Text& line, int p) {
  const int n = line.size();
  const char* chars = line.chars;
  int i = p - 1;
  if constexpr (std::endian::native == std::endian::little) {
    using text::byte_search_internal::EqualBytes;
    using text::byte_search_internal::kOnes;
    for (; i < n && i + 8 <= text::Text::kCapacity; i += 8) {
      uint64_t word = 0;
      std::memcpy(&word, chars + i, sizeof word);
      // "!" and "#" differ only in bit 1: with it set, both are "#".
      const uint64_t found =
          EqualBytes(word | (kOnes * 2), '#') | EqualBytes(word, '@');
      if (found != 0) {
        const int at = i + std::countr_zero(found) / 8;
        return (at < n ? at : n) + 1;
      }
    }
  }
  while (i < n && !CanStartCode(chars[i])) ++i;
  return (i < n ? i : n) + 1;
}

// The code that starts at 1-based position p of line (which holds a
// character there), or a code of family kNone when none starts there.
// Every start character of a template goes through here: the plain codes
// take the shortest way.
inline Code CodeAt(const text::Text& line, int p) {
  const int n = line.size();
  const char start = line.At(p);
  if (start == '#') {
    if (p > n - 1) return Code();
    const int letter = LetterNumber(line.At(p + 1));
    if (!HasLetterNumber(
            kFamilyBits.letters[static_cast<int>(CodeFamily::kCount)],
            letter)) {
      return Code();
    }
    return Code{CodeFamily::kCount, LetterOfNumber(letter), 2, 0};
  }
  if (p > n - 2) return Code();
  const unsigned kind = static_cast<unsigned>(LetterNumber(line.At(p + 1))) - 1;
  if (kind >= 26) return Code();
  const auto& families = kFamilyKeys.family[start == '!' ? 0 : 1][kind];
  // The selector, if any, then the code letter at q. Digits, "+" and "/"
  // all lie at or below "9", the letters above it.
  int q = p + 2;
  Selector selector = Selector::kNone;
  int place = 0;
  const char after_kind = line.At(q);
  if (after_kind <= '9') {
    if (text::IsDigit(after_kind)) {
      place = after_kind - '0';
      if (q < n && text::IsDigit(line.At(q + 1))) {
        ++q;
        place = place * 10 + (line.At(q) - '0');
      }
      if (place == 0) return Code();
      selector = Selector::kPlace;
    } else if (after_kind == '+' || after_kind == '/') {
      selector = after_kind == '+' ? Selector::kTotal : Selector::kAverage;
    } else {
      return Code();
    }
    ++q;
    if (q > n) return Code();
  }
  const CodeFamily family = families[static_cast<int>(selector)];
  if (family == CodeFamily::kNone) return Code();
  const int letter = LetterNumber(line.At(q));
  if (!HasLetterNumber(kFamilyBits.letters[static_cast<int>(family)], letter)) {
    return Code();
  }
  if (family == CodeFamily::kUserRowValue) {
    if (q + 1 > n) return Code();
    const int counter = LetterNumber(line.At(q + 1));
    if (!HasLetterNumber(LetterBits(kRowCounterLetters), counter)) {
      return Code();
    }
    return Code{family, LetterOfNumber(letter), q - p + 2, place,
                LetterOfNumber(counter)};
  }
  return Code{family, LetterOfNumber(letter), q - p + 1, place};
}

// Whether the code shows a place of a ranking.
constexpr bool ShowsPlace(const Code& code) {
  return code.family == CodeFamily::kUserPlaceValue ||
         code.family == CodeFamily::kUserPlaceHolder ||
         code.family == CodeFamily::kDayPlaceValue ||
         code.family == CodeFamily::kDayPlaceDate ||
         code.family == CodeFamily::kUserRowValue ||
         code.family == CodeFamily::kUserBar ||
         code.family == CodeFamily::kDayBar;
}

// Whether the code draws a chart, which fills its width (kBarWidth or
// kStripWidth without a width code) with code page 437 blocks.
constexpr bool DrawsChart(const Code& code) {
  return code.family == CodeFamily::kUserBar ||
         code.family == CodeFamily::kDayBar ||
         code.family == CodeFamily::kDayStrip;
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

// The slot of a "#" code's text there: 52 to 66 by letter ("#A" to "#O"),
// 67 and 68 for the shares "#A%" and "#B%".
constexpr int CountSlot(const Code& code, bool percent) {
  return percent ? 67 + (code.letter - 'A') : 52 + (code.letter - 'A');
}
constexpr int kValueTextSlots = 69;

}  // namespace bulletin
