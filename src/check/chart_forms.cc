/*
 * Builds the messages for text that looks like a chart code but draws nothing, and for chart codes
 * that draw too wide or swallow the start of a word. Near misses split into bars and strips by the
 * character after the sign, while misuse is judged on a code already recognised, with its width.
 * Positions count from 1, so each substr start is one less, and an empty result means there is
 * nothing to report.
 */
#include "check/chart_forms.h"

#include <cstdint>
#include <string_view>

#include "check/finding.h"
#include "check/word_lists.h"
#include "text/characters.h"

namespace check {
namespace {

using bulletin::CodeFamily;

// The width message below spells out 80 as text, so change both together.
constexpr int kScreenColumns = 80;

uint32_t LettersOf(CodeFamily family) {
  return bulletin::kFamilyBits.letters[static_cast<int>(family)];
}

// The end of a run of letters that starts at p (p itself when the
// character there is no letter), at most the line's end.
int WordEnd(const text::Text& line, int p) {
  const int n = line.size();
  // The character at p is not tested here; both callers have already found a letter there.
  int end = p;
  while (end < n && text::IsLetter(line.At(end + 1))) ++end;
  return end;
}

// "!Bpx" and "@Bpx" that make no bar: a place out of range, or a letter
// whose counter has no places.
std::optional<std::string> BarNearMiss(const text::Text& line, int p) {
  const int n = line.size();
  const int after = p + 2;
  if (after > n || !text::IsDigit(line.At(after))) return std::nullopt;
  int end = after;
  while (end < n && text::IsDigit(line.At(end + 1))) ++end;
  // Without a letter right after the digits this is ordinary text, not a failed bar.
  if (end == n || !text::IsLetter(line.At(end + 1))) return std::nullopt;
  const std::string head{line.At(p), text::UpperCaseChar(line.At(p + 1))};
  // Covers the sign through the counter letter: for "!B7x" at p = 1, end is 3 and the length is 4.
  const std::string shown(line.view().substr(p - 1, end + 2 - p));
  int place = 0;
  // Stopping once place reaches 100 keeps a long run of digits from overflowing: 12345 is read
  // only as far as 123.
  for (int i = after; i <= end && place < 100; ++i) {
    place = place * 10 + (line.At(i) - '0');
  }
  // The digit count is tested apart from the value, since "007" gives 7 yet has three digits. "05"
  // passes, "00" does not.
  if (end - after + 1 > 2 || place == 0) {
    return Quoted(shown) +
           " is no bar: a place is 1 to 99, in one or two digits; it stays "
           "as written";
  }
  const CodeFamily family =
      head[0] == '!' ? CodeFamily::kUserBar : CodeFamily::kDayBar;
  const char letter = text::UpperCaseChar(line.At(end + 1));
  // Place and letter are both valid, so this is no near miss.
  if (bulletin::HasLetter(LettersOf(family), letter)) return std::nullopt;
  const std::string why =
      head[0] == '!' && letter == 'U'
          ? "U, the average age, has no places to draw"
          : "the counters with places are " + LetterList(LettersOf(family));
  return Quoted(shown) + " is no bar: " + why + "; it stays as written";
}

// "!Sx" and "@Sx" that make no strip, standing on their own.
std::optional<std::string> StripNearMiss(const text::Text& line, int p) {
  const int n = line.size();
  if (p + 2 > n || !text::IsLetter(line.At(p + 2))) return std::nullopt;
  // A single letter must stand alone: in "@Sale" the run goes on past the "a", so it is taken as a
  // word.
  if (WordEnd(line, p + 2) != p + 2) return std::nullopt;  // a word
  const char letter = text::UpperCaseChar(line.At(p + 2));
  const uint32_t days = LettersOf(CodeFamily::kDayStrip);
  const std::string shown(line.view().substr(p - 1, 3));
  if (line.At(p) == '!') {
    const uint32_t users = LettersOf(CodeFamily::kUserValue);
    // With "!", only a user counter's letter suggests that a strip was meant; other letters pass
    // without a message.
    if (!bulletin::HasLetter(users, letter)) return std::nullopt;
    return Quoted(shown) + " is no strip: a strip shows the days, and " +
           std::string(1, letter) +
           " is a user counter; the strips are @S and the daily counters " +
           LetterList(days) + "; it stays as written";
  }
  if (bulletin::HasLetter(days, letter)) return std::nullopt;
  return Quoted(shown) + " is no strip: after @S come the letters " +
         LetterList(days) + "; it stays as written";
}

}  // namespace

bool IsChartForm(char start, char kind) {
  // Only capitals match, so kind has to be upper-cased before the call.
  return (start == '!' || start == '@') && (kind == 'B' || kind == 'S');
}

std::optional<std::string> ChartCodeNearMiss(const text::Text& line, int p) {
  if (p + 1 > line.size()) return std::nullopt;
  // Anything but B is treated as a strip, so the caller must already know that the form is one of
  // the two.
  return text::UpperCaseChar(line.At(p + 1)) == 'B' ? BarNearMiss(line, p)
                                                    : StripNearMiss(line, p);
}

std::optional<std::string> ChartCodeMisuse(const text::Text& line, int p, int q,
                                           const bulletin::Code& code,
                                           const bulletin::WidthCode& width) {
  const std::string_view written = line.view().substr(p - 1, q - p + 1);
  // This comes before the family test, so it covers bars and strips alike; exactly 80 columns is
  // accepted.
  if (width.length > 0 && width.width > kScreenColumns) {
    return Quoted(line.view().substr(p - 1, q - p + 1 + width.length)) +
           " draws " + std::to_string(width.width) +
           " columns, more than the 80 of a caller's screen";
  }
  // A written width separates the strip code from what follows, so only a bare strip code can run
  // into a word.
  if (code.family != CodeFamily::kDayStrip || width.length > 0) {
    return std::nullopt;
  }
  if (q >= line.size() || !text::IsLetter(line.At(q + 1))) return std::nullopt;
  const int end = WordEnd(line, q + 1);
  // Since q counts from 1, it is also the zero-based start of the text after the code. With p = 1,
  // q = 3 and two more letters, end is 5 and rest holds those two.
  const std::string_view rest = line.view().substr(q, end - q);
  return Quoted(line.view().substr(p - 1, end - p + 1)) +
         " is the strip code " + std::string(written) + " followed by " +
         Quoted(rest) + ": the run draws a strip of the days there, not " +
         "the text; for the strip and a word, write " +
         Quoted(std::string(written) + " " + std::string(rest));
}

}  // namespace check
