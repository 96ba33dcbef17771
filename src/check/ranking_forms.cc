/*
 * Recognises text that nearly makes a ranking code and words why it fails. Each of the three
 * functions first returns nothing for text that is not close to its form, then nothing for a
 * correct one, and builds a message only from what is left. The letters allowed come from the
 * tables of the bulletin code and the two helpers here, and the same sets are printed in the
 * messages, so the test and the advice agree. Positions count from 1, while substr counts from 0,
 * hence the p - 1.
 */
#include "check/ranking_forms.h"

#include <cstdint>
#include <string_view>

#include "check/finding.h"
#include "check/word_lists.h"
#include "text/characters.h"

namespace check {
namespace {

using bulletin::CodeFamily;
using bulletin::kFamilyBits;
using bulletin::LetterBits;

// The letters that take a place: those of the family, except U, the
// average age, which ranks nobody.
uint32_t PlaceLetters(CodeFamily family) {
  // The family's value is the index into the table of letters. U is removed for user values only;
  // other families keep their full set.
  uint32_t bits = kFamilyBits.letters[static_cast<int>(family)];
  if (family == CodeFamily::kUserValue) bits &= ~LetterBits("U");
  return bits;
}

// The letters after "!V+", "!V/", "@V+" and "@V/". The sums of the ratios
// D, I and L are ratios of sums, which have no average.
uint32_t TotalLetters(CodeFamily family, char sign) {
  if (family == CodeFamily::kUserValue) {
    return sign == '+' ? LetterBits("ABCDEFGHIJKLMNPQR")
                       : LetterBits("ABCEFGHJKMNPQR");
  }
  // B has an average but no sum among the day values.
  return sign == '+' ? LetterBits("ACDEFGHIJKL") : LetterBits("ABCDEFGHIJKL");
}

std::string NoCode(std::string_view shown) {
  return Quoted(shown) + " is no code";
}

}  // namespace

std::optional<std::string> RankingCodeNearMiss(const text::Text& line, int p,
                                               CodeFamily family) {
  const int n = line.size();
  const int after = p + 2;  // the digit, "+" or "/" after the kind letter
  if (after > n) return std::nullopt;
  const std::string head{line.At(p), text::UpperCaseChar(line.At(p + 1))};
  const char sign = line.At(after);
  if (sign == '+' || sign == '/') {
    // A sign at the end of the line, or one with no letter after it, is plain text and not a
    // failed code.
    if (after == n || !text::IsLetter(line.At(after + 1))) return std::nullopt;
    // Totals and averages belong to the value codes only.
    if (family != CodeFamily::kUserValue && family != CodeFamily::kDayValue) {
      return NoCode(line.view().substr(p - 1, 4)) +
             ": sums and averages are values (" + std::string(1, line.At(p)) +
             "V" + sign + "), with no holder or date; it stays as written";
    }
    const char letter = text::UpperCaseChar(line.At(after + 1));
    const uint32_t letters = TotalLetters(family, sign);
    if (bulletin::HasLetter(letters, letter)) return std::nullopt;
    return NoCode(line.view().substr(p - 1, 4)) + ": after " + head + sign +
           " come the letters " + LetterList(letters) + "; it stays as written";
  }
  if (!text::IsDigit(sign)) return std::nullopt;
  int end = after;  // the last digit
  while (end < n && text::IsDigit(line.At(end + 1))) ++end;
  if (end == n || !text::IsLetter(line.At(end + 1))) return std::nullopt;
  // From the start character through the letter after the digits: for "!V3A" at p = 1, end is 3
  // and the length is 4.
  const std::string_view shown = line.view().substr(p - 1, end + 2 - p);
  const int digits = end - after + 1;
  int place = 0;
  // Stops once place reaches 100, so a long row of digits cannot overflow the int: "123456" ends
  // at 123.
  for (int i = after; i <= end && place < 100; ++i) {
    place = place * 10 + (line.At(i) - '0');
  }
  // Both tests are needed: "003" has the value 3 but too many digits, and "00" has two digits but
  // no place.
  if (digits > 2 || place == 0) {
    return NoCode(shown) + ": a place is 1 to 99, in one or two digits; it " +
           "stays as written";
  }
  const char letter = text::UpperCaseChar(line.At(end + 1));
  const uint32_t letters = PlaceLetters(family);
  if (bulletin::HasLetter(letters, letter)) return std::nullopt;
  return NoCode(shown) + ": after " + head + " and a place come the letters " +
         LetterList(letters) + "; it stays as written";
}

std::optional<std::string> RowCodeNearMiss(const text::Text& line, int p) {
  const int n = line.size();
  int end = p + 1;  // the last digit
  while (end < n && text::IsDigit(line.At(end + 1))) ++end;
  // end still at p + 1, the R, means that no digit followed.
  if (end == p + 1 || end == n || !text::IsLetter(line.At(end + 1))) {
    return std::nullopt;
  }
  // The code table decides whether this is a row code; only the wording of the refusal is made
  // here.
  const bulletin::Code code = bulletin::CodeAt(line, p);
  if (code.family == CodeFamily::kUserRowValue) return std::nullopt;
  // The digits, the counter with places and the letter after it, if any.
  int last = end + 1;
  // Takes in a second letter when there is one, so "!R0AQ" is quoted whole and "!R0A" without it.
  if (last < n && text::IsLetter(line.At(last + 1))) ++last;
  return NoCode(line.view().substr(p - 1, last - p + 1)) +
         ": a row code is !R, a place 1 to 99, a counter with places (" +
         LetterList(
             kFamilyBits.letters[static_cast<int>(CodeFamily::kUserRowValue)]) +
         ") and the counter of that caller to show (" +
         LetterList(LetterBits(bulletin::kRowCounterLetters)) +
         "); it stays as written";
}

std::optional<std::string> RightAlignedWidthNearMiss(const text::Text& line,
                                                     int q) {
  const int n = line.size();
  if (q + 2 > n || line.At(q + 1) != '{' || line.At(q + 2) != '>') {
    return std::nullopt;
  }
  int digits = 0;
  // The bound keeps q + 3 + digits within the line, so a width that ends the line is counted to
  // its last digit.
  while (q + 2 + digits < n && text::IsDigit(line.At(q + 3 + digits))) {
    ++digits;
  }
  if (digits == 0) {
    return "\"{>\" without a digit is text, not a width code";
  }
  // Only two digits belong to the width: "{>123" is quoted as the width "{>12" followed by the
  // text "3". Offset q in the view is position q + 1, the brace.
  if (digits > 2) {
    const std::string_view shown = line.view().substr(q, 4);
    return Quoted(line.view().substr(q, 2 + digits)) + " is the width " +
           Quoted(shown) + " followed by the text " +
           Quoted(line.view().substr(q + 4, digits - 2)) +
           ": a width has one or two digits";
  }
  return std::nullopt;
}

}  // namespace check
