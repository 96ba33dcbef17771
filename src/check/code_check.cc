/*
 * Reads a code on a copied template line together with its suffixes and reports where the outcome
 * differs from what the text seems to ask for. CheckCode gathers the code, percent sign, date
 * style and width into one ReadCode and hands it to the separate checks, while CheckNearMiss and
 * CheckColourCode judge text that only resembles a code. Positions are 1-based in the body and
 * substr counts from 0, so position p is index p - 1 throughout. With a board, the code is also
 * evaluated for today, which makes a width that cuts a warning instead of a note.
 */
#include "check/code_check.h"

#include <optional>
#include <string_view>
#include <utility>

#include "bulletin/codes.h"
#include "bulletin/field_format.h"
#include "check/chart_forms.h"
#include "check/ranking_forms.h"
#include "check/word_lists.h"
#include "text/characters.h"
#include "text/glyphs.h"

namespace check {
namespace {

using bulletin::Code;
using bulletin::CodeFamily;
using bulletin::FieldKind;
using bulletin::FieldReach;

// A code at p of the body and the suffixes the run reads after it.
struct ReadCode {
  // A reference here and views below, not copies: the code and the body must outlive the ReadCode.
  const Code& code;
  int p = 0;
  std::string_view written;       // the code alone
  int q = 0;                      // its last character, suffixes included
  bool percent = false;           // a "%" follows the code
  char style = 0;                 // the date style letter, or 0
  bulletin::WidthCode width;      // the width code after the others
  FieldReach reach;               // the longest field it can give
  std::string_view withSuffixes;  // the code, its "%" and its style
};

// Moves q over one suffix at a time, each looked for right after the q that the one before left.
// For a code of two characters at p = 5 with a "%" after it, q goes from 6 to 7, and withSuffixes
// is the three characters 5 to 7.
ReadCode ReadSuffixes(const text::Text& body, int p, const Code& code) {
  int q = p + code.length - 1;
  const bool percent =
      bulletin::TakesPercentSign(code) && bulletin::PercentSignAfter(body, q);
  if (percent) ++q;
  const char style =
      bulletin::TakesDateStyle(code) ? bulletin::DateStyleAfter(body, q) : 0;
  if (style != 0) ++q;
  // The width code is read from q but not counted in it, so the end of the whole code is q +
  // width.length.
  return ReadCode{code,
                  p,
                  body.view().substr(p - 1, code.length),
                  q,
                  percent,
                  style,
                  bulletin::WidthCodeAfter(body, q),
                  bulletin::LongestField(code, percent, style),
                  body.view().substr(p - 1, q - p + 1)};
}

// Every value other than D, M and T gives the year, 0 included, so ask only when a style was read.
const char* StyleName(char style) {
  switch (style) {
    case 'D':
      return "the day";
    case 'M':
      return "the month number";
    case 'T':
      return "the month's name";
  }
  return "the year";
}

// The last character of the letters (or more) that run into the code and
// its suffixes; q itself when none do.
int RunIntoEnd(const text::Text& body, const ReadCode& read) {
  const int n = body.size();
  int end = read.q;
  // A width code separates the code from what follows, and at the end of the body there is no next
  // character to read.
  if (read.width.length != 0 || read.q == n) return end;
  const char next = body.At(read.q + 1);
  // Letters run into a style, a percent sign or a # code; after other codes they are plain text.
  // For "#Calls" at p = 1, q is 2 and end moves on to 6.
  if (text::IsLetter(next) && (read.style != 0 || read.percent ||
                               read.code.family == CodeFamily::kCount)) {
    while (end < n && text::IsLetter(body.At(end + 1))) ++end;
  } else if (read.percent && (text::IsDigit(next) || next == '%')) {
    // After a percent sign, a digit or a second "%" starts a run too, which then takes letters,
    // digits and percent signs alike, so "5a" is quoted whole.
    while (end < n && (text::IsLetterOrDigit(body.At(end + 1)) ||
                       body.At(end + 1) == '%')) {
      ++end;
    }
  }
  return end;
}

std::string LowerCase(std::string_view s) {
  std::string lower(s);
  for (char& c : lower) c = text::LowerCaseChar(c);
  return lower;
}

// What the text from q + 1 to end, run into the code, makes of it.
std::string RunIntoText(const text::Text& body, const ReadCode& read, int end) {
  const int p = read.p;
  const int q = read.q;
  const std::string written(read.written);
  // Index q is position q + 1, the first character after the suffixes.
  const std::string_view rest = body.view().substr(q, end - q);
  const std::string all = Quoted(body.view().substr(p - 1, end - p + 1));
  // Nothing runs in after a width, so position q holds the style letter itself. With the style D
  // and the rest "ay", the suggested spelling ends in " Day".
  if (read.style != 0) {
    return all + " is the date code " + text::Utf8FromCodePage437(written) +
           " with the style " + std::string(1, body.At(q)) + " (" +
           StyleName(read.style) + ") followed by " + Quoted(rest) +
           "; to show the date and then the word, put a character between "
           "them (" +
           Quoted(written + " " + body.At(q) + std::string(rest)) + ")";
  }
  if (read.percent) {
    return all + ": " + Quoted(read.withSuffixes) + " is the share of the " +
           "callers marked " + (read.code.letter == 'A' ? "M" : "F") +
           " (such as 51.2%), followed by " + Quoted(rest) +
           "; for the count and a percent sign, write " +
           Quoted(written + " %" + std::string(rest));
  }
  // Index p skips the start character: "#Calls" gives "# of calls" as the first advice and "#C
  // alls" as the second.
  const std::string word = LowerCase(body.view().substr(p, end - p));
  return all + " is the code " + text::Utf8FromCodePage437(written) +
         " followed by " + Quoted(rest) + "; write " + Quoted("# of " + word) +
         " or " + Quoted(written + " " + std::string(rest));
}

// A width of two digits ("{12", "{>12") followed by a third digit.
void CheckThirdWidthDigit(const CopiedLine& line, const ReadCode& read) {
  const text::Text& body = line.body;
  const int n = body.size();
  const int q = read.q;
  // The brace and two digits make 3 characters, and the ">" of right alignment a fourth. A shorter
  // width is left alone.
  const int two_digits = read.width.right ? 4 : 3;
  if (read.width.length != two_digits || q + two_digits >= n ||
      !text::IsDigit(body.At(q + two_digits + 1))) {
    return;
  }
  // All further digits join the text after the width: "{1234" is one finding, the width 12
  // followed by "34".
  int end = q + two_digits + 1;
  while (end < n && text::IsDigit(body.At(end + 1))) ++end;
  const std::string shown_width =
      read.width.right ? Quoted(body.view().substr(q, two_digits))
                       : std::to_string(read.width.width);
  line.Add(q + 1, Quoted(body.view().substr(q, end - q)) + " is the width " +
                      shown_width + " followed by the text " +
                      Quoted(body.view().substr(q + two_digits,
                                                end - q - two_digits)) +
                      ": a width has one or two digits");
}

// What the code shows today without its width code, and as the run
// writes it with the width code; whether it is a place code of a held
// place.
struct Today {
  std::string field;
  std::string written;
  bool placeCode = false;
  bool placeHeld = false;
};

Today TodayOf(const CopiedLine& line, const ReadCode& read) {
  const Board& board = *line.board;
  // The bulletin layer's own steps run on a fresh state, so the value is made as a bulletin makes
  // it. The position is the last character of the bare code, with the suffixes still ahead. The
  // line must have a board.
  bulletin::ScanState state;
  state.line = line.body;
  state.position = static_cast<uint16_t>(read.p + read.code.length - 1);
  bulletin::FieldForCode(&state, read.code, board.Sources(), board.now);
  if (bulletin::TakesDateStyle(read.code)) {
    bulletin::ApplyDateStyle(&state, board.names);
  }
  Today today;
  // Taken before the width code is applied, because CheckWidthCuts needs the full length of the
  // value.
  today.field = state.field.str();
  bulletin::ApplyWidthCode(&state);
  today.written = state.output.str();
  // The state has seen this one code, so a count above 0 speaks of it alone.
  today.placeCode = state.placeCodes > 0;
  today.placeHeld = state.placesTaken > 0;
  return today;
}

// The place a value of today comes from, for a code that shows a place.
std::string PlaceOf(const Code& code) {
  // A code without a place number stands for place 1. O is N in units of 60 and so shares its
  // ranking, and the day value B is ranked under A, as NearMissHint also tells.
  const int place = code.place == 0 ? 1 : code.place;
  char letter = code.letter;
  if (letter == 'O') letter = 'N';
  if (code.family == CodeFamily::kDayPlaceValue && letter == 'B') letter = 'A';
  return ", place " + std::to_string(place) + " of " + std::string(1, letter);
}

// A width below what today's value has: what the board shows cut today.
std::string TodayCutText(const ReadCode& read, std::string_view width_code,
                         const std::string& field) {
  const char* what = "value";
  switch (read.reach.kind) {
    case FieldKind::kName:
      what = "name";
      break;
    case FieldKind::kDate:
    case FieldKind::kDatePart:
      what = "date";
      break;
    case FieldKind::kTime:
      what = "time";
      break;
    default:
      break;
  }
  const Code& code = read.code;
  // Holders, their days and placed values come from a ranking, so the finding names the place to
  // look up.
  const bool ranked = code.family == CodeFamily::kUserHolder ||
                      code.family == CodeFamily::kDayDate ||
                      bulletin::ShowsPlace(code);
  return Quoted(std::string(read.withSuffixes) + std::string(width_code)) +
         " cuts today's " + what + " " + Quoted(field) + " (" +
         std::to_string(text::Text(field).size()) + " characters" +
         (ranked ? PlaceOf(code) : "") + ")";
}

// Names that templates define are cut the same way in every bulletin, as
// "{3" makes "Dec" of "December"; values are cut only once they grow. A
// value that today's board shows cut is a warning, one that only other
// data could cut a note.
void CheckWidthCuts(const CopiedLine& line, const ReadCode& read,
                    const Today* today) {
  // Gives at most one finding. With a longest field of 8 and a width of 5, a value of 6 characters
  // today is a warning and one of 4 a note; a width of 8 gives nothing.
  const FieldReach& reach = read.reach;
  // Charts fill whatever width they are given.
  if (reach.kind == FieldKind::kTemplateName ||
      reach.kind == FieldKind::kChart || read.width.width >= reach.length) {
    return;
  }
  const std::string w = std::to_string(read.width.width);
  const std::string l = std::to_string(reach.length);
  const std::string_view width_code =
      line.body.view().substr(read.q, read.width.length);
  // The field is compared, not the written form, which already has the width applied. Without a
  // board the check goes on to the note.
  if (today != nullptr &&
      static_cast<int>(today->field.size()) > read.width.width) {
    line.Add(read.q + 1, TodayCutText(read, width_code, today->field),
             Severity::kWarning);
    return;
  }
  std::string text =
      Quoted(std::string(read.withSuffixes) + std::string(width_code)) +
      " cuts ";
  switch (reach.kind) {
    case FieldKind::kName:
      text += "names longer than " + w + " characters: a name can have " + l;
      break;
    case FieldKind::kDate:
      text += "the date, which has " + l + " characters";
      break;
    case FieldKind::kDatePart:
      text +=
          std::string(StyleName(read.style)) + ", which has " + l + " digits";
      break;
    case FieldKind::kTime:
      text += "the time, which can have " + l + " characters";
      break;
    default:
      text += "values longer than " + w +
              " characters: " + text::Utf8FromCodePage437(read.withSuffixes) +
              " can show " + l;
      break;
  }
  line.Add(read.q + 1, text, Severity::kNote);
}

// The names a code shows, and the columns it can take without a width.
int UnwidenedColumns(const CopiedLine& line, const ReadCode& read) {
  // Names defined by templates are measured by the line's NameUses, not by the reach of the code.
  if (read.reach.kind != FieldKind::kTemplateName) return read.reach.length;
  return line.names->Longest(read.style == 'T' ? NameTable::kMonths
                                               : NameTable::kWeekdays);
}

void UseNames(const CopiedLine& line, const ReadCode& read) {
  // The tables are told the template column, not the body position: p = 1 with an offset of 2 is
  // column 3.
  const int column = read.p + line.offset;
  if (read.style == 'T') {
    line.names->Use(NameTable::kMonths, line.line, column, read.withSuffixes);
  }
  if (read.code.family == CodeFamily::kCount && read.code.letter == 'I') {
    line.names->Use(NameTable::kWeekdays, line.line, column, read.withSuffixes);
  }
}

// What a near miss of the holder and date codes stands for.
std::string NearMissHint(char start, char kind, char letter) {
  // The letters must come in upper case. Other near misses get an empty hint, which can be
  // appended without a test.
  if (start == '!' && kind == 'N' && letter == 'O') {
    return " (!VO is !VN in units of 60: its holder is !NN)";
  }
  if (start == '!' && kind == 'N' && letter == 'U') {
    return " (!VU, the average age, has no holder)";
  }
  if (start == '@' && kind == 'D' && letter == 'B') {
    return " (the day of @VB is @DA)";
  }
  return "";
}

std::string LettersOf(CodeFamily family) {
  return LetterList(bulletin::kFamilyBits.letters[static_cast<int>(family)]);
}

}  // namespace

void CopiedLine::Add(int p, std::string text, Severity severity) const {
  // The one place where the offset is added, so the checks pass plain body positions.
  findings->push_back(
      Finding{shown, line, p + offset, std::move(text), severity});
}

int CheckCode(const CopiedLine& line, int p, const Code& code,
              CodeShown* shown) {
  // Everything below works from this reading. No finding ends the checks, so one code can get
  // several.
  const ReadCode read = ReadSuffixes(line.body, p, code);
  if (bulletin::DrawsChart(code)) {
    if (auto misuse = ChartCodeMisuse(line.body, p, read.q, code, read.width))
      line.Add(p, *misuse);
  }
  // Text that runs in is reported but does not move the returned position, since it is not part of
  // the code.
  const int end = RunIntoEnd(line.body, read);
  if (end != read.q) line.Add(p, RunIntoText(line.body, read, end));
  UseNames(line, read);
  std::optional<Today> today;
  // Without a board, today, placeCode and placeHeld of *shown keep what the caller put there;
  // widest is set either way.
  if (line.board != nullptr) today = TodayOf(line, read);
  shown->widest =
      read.width.length == 0 ? UnwidenedColumns(line, read) : read.width.width;
  if (today.has_value()) {
    // Names that templates define are measured at their longest.
    shown->today = read.reach.kind == FieldKind::kTemplateName
                       ? std::string(static_cast<size_t>(shown->widest), 'X')
                       : today->written;
    shown->placeCode = today->placeCode;
    shown->placeHeld = today->placeHeld;
  }
  if (read.width.length == 0) {
    // No width was read here, so whatever stands after q is text, even if it resembles a
    // right-aligned width.
    if (auto miss = RightAlignedWidthNearMiss(line.body, read.q)) {
      line.Add(read.q + 1, *miss);
    }
    return read.q;
  }
  CheckThirdWidthDigit(line, read);
  CheckWidthCuts(line, read, today.has_value() ? &*today : nullptr);
  // A third digit is not counted: for "{123" right after q the result is q + 3.
  return read.q + read.width.length;
}

void CheckNearMiss(const CopiedLine& line, int p) {
  const text::Text& body = line.body;
  const int n = body.size();
  // Relies on the caller having found no code at p. A lone character at the end cannot resemble
  // one.
  if (p == n) return;
  const char start = body.At(p);
  if (start == '#') {
    if (!text::IsLetter(body.At(p + 1))) return;
    line.Add(p, Quoted(body.view().substr(p - 1, 2)) +
                    " is no code: after # come the letters " +
                    LettersOf(CodeFamily::kCount) + "; it stays as written");
    return;
  }
  const char kind = text::UpperCaseChar(body.At(p + 1));
  if (start == '!' && kind == 'R') {
    // The bound keeps position p + 2 inside the body. "!R" ends here with or without a finding, so
    // the ranking checks below do not judge it.
    if (p + 1 < n && text::IsDigit(body.At(p + 2))) {
      if (auto miss = RowCodeNearMiss(body, p)) line.Add(p, *miss);
    }
    return;
  }
  // Asked before the families, so that a chart form gets no second finding from them.
  if (IsChartForm(start, kind)) {
    if (auto miss = ChartCodeNearMiss(body, p)) line.Add(p, *miss);
    return;
  }
  const CodeFamily family = bulletin::FamilyOf(start, kind);
  if (family == CodeFamily::kNone || p + 1 == n) return;
  const char third = body.At(p + 2);
  // The kind letter was raised for the lookup, so the finding quotes the text as written but names
  // the form in upper case.
  if (text::IsLetter(third)) {
    line.Add(p, Quoted(body.view().substr(p - 1, 3)) + " is no code: after " +
                    std::string{start, kind} + " come the letters " +
                    LettersOf(family) +
                    NearMissHint(start, kind, text::UpperCaseChar(third)) +
                    "; it stays as written");
    return;
  }
  if (auto miss = RankingCodeNearMiss(body, p, family)) line.Add(p, *miss);
}

void CheckColourCode(const CopiedLine& line, int p) {
  const text::Text& body = line.body;
  // Both characters after the mark must exist; p = size - 2 is the last position that has them.
  if (p + 2 > body.size()) return;
  const bool bar = body.At(p) == '|';
  const char d1 = body.At(p + 1);
  const char d2 = body.At(p + 2);
  auto digit = [bar](char c) {
    return bar ? text::IsDigit(c) : text::IsHexDigit(c);
  };
  const std::string quoted = Quoted(body.view().substr(p - 1, 3));
  if (digit(d1) && digit(d2)) {
    // "|45" makes 4 * 10 + 5 = 45, above 31, and is reported; "|31" passes. The backquote has no
    // such limit.
    if (bar && (d1 - '0') * 10 + (d2 - '0') > 31) {
      line.Add(p, quoted + " shows nothing: the colours are |00 to |31");
    }
    return;
  }
  // One fitting digit beside a letter or digit is enough: "|3x" and "`g1" are reported. "|ab" has
  // no decimal digit and "|3 " has a blank, so both pass as text.
  if ((digit(d1) && text::IsLetterOrDigit(d2)) ||
      (text::IsLetterOrDigit(d1) && digit(d2))) {
    line.Add(p, quoted + " is no colour code: a colour is " +
                    (bar ? "\"|\" and two decimal digits"
                         : "\"`\" and two hexadecimal digits") +
                    "; it shows as written");
  }
}

}  // namespace check
