#include "check/template_check.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "bulletin/code_table.h"
#include "bulletin/codes.h"
#include "bulletin/field_format.h"
#include "bulletin/template_line.h"
#include "check/ranking_forms.h"
#include "check/shown_width.h"
#include "io/file_error.h"
#include "io/text_file.h"
#include "platform/file.h"
#include "text/characters.h"
#include "text/short_string.h"

namespace check {
namespace {

using bulletin::Code;
using bulletin::CodeFamily;
using bulletin::FieldKind;
using bulletin::FieldReach;

constexpr int kCallerColumns = 80;
constexpr int kLineCapacity = text::Text::kCapacity;  // 255
constexpr char kTab = 9;
constexpr int kCtrlZ = 26;

bool IsLetter(char c) {
  const char upper = text::UpperCaseChar(c);
  return upper >= 'A' && upper <= 'Z';
}

bool IsAlphanumeric(char c) { return IsLetter(c) || text::IsDigit(c); }

std::string LowerCase(std::string_view s) {
  std::string lower(s);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The length of the UTF-8 sequence of two to four bytes (a character above
// 127, not overlong, not a surrogate, at most U+10FFFF) that starts at
// bytes[i]; 0 when none starts there.
int Utf8SequenceAt(std::string_view bytes, size_t i) {
  auto byte = [&](size_t k) -> int {
    return k < bytes.size() ? static_cast<uint8_t>(bytes[k]) : -1;
  };
  auto continuation = [&](size_t k, int low, int high) {
    int b = byte(k);
    return b >= low && b <= high;
  };
  const int b0 = byte(i);
  if (b0 >= 0xC2 && b0 <= 0xDF) return continuation(i + 1, 0x80, 0xBF) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    const int low = b0 == 0xE0 ? 0xA0 : 0x80;
    const int high = b0 == 0xED ? 0x9F : 0xBF;
    return continuation(i + 1, low, high) && continuation(i + 2, 0x80, 0xBF)
               ? 3
               : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    const int low = b0 == 0xF0 ? 0x90 : 0x80;
    const int high = b0 == 0xF4 ? 0x8F : 0xBF;
    return continuation(i + 1, low, high) && continuation(i + 2, 0x80, 0xBF) &&
                   continuation(i + 3, 0x80, 0xBF)
               ? 4
               : 0;
  }
  return 0;
}

std::string HexBytes(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (!hex.empty()) hex += ' ';
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

// "1 to 12", "2 and 5", "1, 3 and 7 to 12".
std::string NumberList(const std::vector<int>& numbers) {
  std::vector<std::string> runs;
  size_t i = 0;
  while (i < numbers.size()) {
    size_t last = i;
    while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1)
      ++last;
    if (last >= i + 2) {
      runs.push_back(std::to_string(numbers[i]) + " to " +
                     std::to_string(numbers[last]));
    } else {
      for (size_t k = i; k <= last; ++k) {
        runs.push_back(std::to_string(numbers[k]));
      }
    }
    i = last + 1;
  }
  std::string list;
  for (size_t k = 0; k < runs.size(); ++k) {
    if (k > 0) list += k + 1 == runs.size() ? " and " : ", ";
    list += runs[k];
  }
  return list;
}

std::string WordList(const std::vector<std::string>& words) {
  std::string list;
  for (size_t k = 0; k < words.size(); ++k) {
    if (k > 0) list += k + 1 == words.size() ? " and " : ", ";
    list += words[k];
  }
  return list;
}

const char* const kMonthNames[] = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};
const char* const kWeekdayNames[] = {"Sunday",    "Monday",   "Tuesday",
                                     "Wednesday", "Thursday", "Friday",
                                     "Saturday"};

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

// What a near miss of the holder and date codes stands for.
std::string NearMissHint(char start, char kind, char letter) {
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

// The two name tables as the checker follows them.
enum class NameTable { kMonths, kWeekdays };

// The first use in a template of a name table whose names are not all the
// template's own.
struct NameUse {
  bool recorded = false;
  int line = 0;
  int column = 0;
  std::string code;                   // as written
  std::vector<int> missing;           // entries with no name at the use
  std::vector<std::string> borrowed;  // the earlier templates that named
                                      // the others
};

class TemplateChecker {
 public:
  TemplateChecker(const std::string& shown, NameRecord* names,
                  std::vector<Finding>* findings)
      : shown_(shown), names_(names), findings_(findings) {
    check_ = ++names_->checks;
  }

  void Line(const text::Text& line, const io::LineEnding& ending);
  // After the last line: the Ctrl-Z that ended the text early, the names
  // and the bytes of a UTF-8 file.
  void End(io::OpenFile* file);

 private:
  void Add(int column, std::string text) {
    findings_->push_back(Finding{shown_, line_, column, std::move(text)});
  }

  void TrackUtf8(std::string_view bytes);
  void ShownBytes(const text::Text& line);
  void LongLine(const text::Text& line, const std::string& beyond);
  void Define(NameTable table, int number, const text::Text& line,
              int name_start);
  void CheckCopied(text::Text body, bool centred);
  int CheckCode(const text::Text& body, int p, const Code& code, int offset,
                int* columns);
  void NearMiss(const text::Text& body, int p, int offset);
  void ColourCode(const text::Text& body, int p, int offset);
  void UseNames(NameTable table, int column, std::string_view code);
  int LongestName(NameTable table) const;
  void ReportNameUse(NameTable table, const NameUse& use);

  const std::string& shown_;
  NameRecord* names_;
  std::vector<Finding>* findings_;
  int check_ = 0;
  int line_ = 0;              // the line being checked, 1-based
  int lastLineLength_ = 0;    // of the last line, its lost part included
  bool lastAtCtrlZ_ = false;  // the last line ended at a Ctrl-Z
  // UTF-8: whether the file has bytes above 127 and all of them form UTF-8
  // characters, and the first such character of each shown line.
  bool nonAscii_ = false;
  bool allUtf8_ = true;
  std::vector<Finding> utf8_;
  NameUse monthUse_, weekdayUse_;
  // The first line of this template that names each month and weekday.
  int monthDefinedAt_[13] = {};
  int weekdayDefinedAt_[7] = {};
};

void TemplateChecker::Line(const text::Text& line,
                           const io::LineEnding& ending) {
  ++line_;
  lastLineLength_ = line.size() + static_cast<int>(ending.beyond.size());
  lastAtCtrlZ_ = ending.atCtrlZ;
  // A character of several bytes may straddle the cut at 255.
  if (ending.beyond.empty()) {
    TrackUtf8(line.view());
  } else {
    TrackUtf8(line.str() + ending.beyond);
  }
  const bulletin::LineClass kind = bulletin::ClassifyLine(line);
  // What a comment or a name line loses at the cut is no loss: the name
  // keeps 20 characters.
  if (!ending.beyond.empty() && kind.kind == bulletin::LineKind::kCopied) {
    LongLine(line, ending.beyond);
  }
  switch (kind.kind) {
    case bulletin::LineKind::kMonthName:
      ShownBytes(line);
      // Two-digit numbers beyond 12 name no month.
      if (kind.number <= 12) {
        Define(NameTable::kMonths, kind.number, line, kind.nameStart);
      }
      return;
    case bulletin::LineKind::kWeekdayName:
      ShownBytes(line);
      Define(NameTable::kWeekdays, kind.number, line, kind.nameStart);
      return;
    case bulletin::LineKind::kComment:
      return;
    case bulletin::LineKind::kCopied:
      ShownBytes(line);
      CheckCopied(line, kind.centred);
      return;
  }
}

void TemplateChecker::TrackUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<uint8_t>(bytes[i]) < 128) {
      ++i;
      continue;
    }
    nonAscii_ = true;
    const int length = Utf8SequenceAt(bytes, i);
    if (length == 0) {
      allUtf8_ = false;
      return;
    }
    i += static_cast<size_t>(length);
  }
}

// A tab, and the first character above 127 for the case that the whole
// file turns out to be UTF-8.
void TemplateChecker::ShownBytes(const text::Text& line) {
  const std::string_view bytes = line.view();
  const size_t tab = bytes.find(kTab);
  if (tab != std::string_view::npos) {
    Add(static_cast<int>(tab) + 1,
        "a tab: callers' terminals show it in different widths; use spaces");
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (static_cast<uint8_t>(bytes[i]) < 128) continue;
    const int length = Utf8SequenceAt(bytes, i);
    if (length > 0) {
      const std::string_view character = bytes.substr(i, length);
      utf8_.push_back(Finding{
          shown_, line_, static_cast<int>(i) + 1,
          "\"" + std::string(character) + "\" is UTF-8 (bytes " +
              HexBytes(character) + "), which callers see as " +
              Quoted(character) + ": save the template in code page 437"});
    }
    return;
  }
}

// The codes that a line longer than 255 characters loses at the cut: those
// that end beyond it, recognised as the run would recognise them.
void TemplateChecker::LongLine(const text::Text& line,
                               const std::string& beyond) {
  const std::string full = line.str() + beyond;
  std::vector<std::string> lost;
  size_t more = 0;
  size_t q = 1;
  while (q <= full.size()) {
    if (!bulletin::CanStartCode(full[q - 1])) {
      ++q;
      continue;
    }
    const text::Text window(std::string_view(full).substr(q - 1, 3));
    const Code code = bulletin::CodeAt(window, 1);
    if (code.family == CodeFamily::kNone) {
      ++q;
      continue;
    }
    if (q + code.length - 1 > static_cast<size_t>(kLineCapacity)) {
      if (lost.size() < 4) {
        lost.push_back(Quoted(window.view().substr(0, code.length)) +
                       " (column " + std::to_string(q) + ")");
      } else {
        ++more;
      }
    }
    q += code.length;
  }
  std::string text = LongLineText(full.size());
  if (!lost.empty()) {
    if (more > 0) lost.push_back(std::to_string(more) + " more");
    text += ", and with it the code" +
            std::string(lost.size() > 1 ? "s " : " ") + WordList(lost);
  }
  Add(kLineCapacity + 1, text);
}

void TemplateChecker::Define(NameTable table, int number,
                             const text::Text& line, int name_start) {
  const text::LabelText name = bulletin::NameFrom(line, name_start);
  NameSource& entry = table == NameTable::kMonths ? names_->months[number]
                                                  : names_->weekdays[number];
  entry.defined = true;
  entry.length = name.size();
  entry.file = shown_;
  entry.check = check_;
  int& first = table == NameTable::kMonths ? monthDefinedAt_[number]
                                           : weekdayDefinedAt_[number];
  if (first == 0) first = line_;
}

// A copied line: its codes and near misses as the run's scan meets them,
// its colour codes, and the columns it can show.
void TemplateChecker::CheckCopied(text::Text body, bool centred) {
  // The "$" is dropped before the scan, so positions in the body are one
  // less than the template's columns.
  const int offset = centred ? 1 : 0;
  if (centred) text::DeleteRange(body, 1, 1);
  // The line as callers could see it at its widest: text as it stands,
  // each code as as many placeholders as it can take columns, with the
  // template column of each character. The run's bulletin line holds at
  // most 255 characters.
  std::string shown;
  std::vector<int> columns_of;
  bool has_codes = false;
  auto show = [&](char c, int column) {
    if (shown.size() >= static_cast<size_t>(kLineCapacity)) return;
    shown += c;
    columns_of.push_back(column);
  };
  const int n = body.size();
  int p = 1;
  while (p <= n) {
    const char c = body.At(p);
    if (bulletin::CanStartCode(c)) {
      const Code code = bulletin::CodeAt(body, p);
      if (code.family != CodeFamily::kNone) {
        has_codes = true;
        int columns = 0;
        const int last = CheckCode(body, p, code, offset, &columns);
        for (int i = 0; i < columns; ++i) show('X', p + offset);
        p = last + 1;
        continue;
      }
      NearMiss(body, p, offset);
    } else if (c == '|' || c == '`') {
      ColourCode(body, p, offset);
    }
    show(c, p + offset);
    ++p;
  }
  if (centred) {
    const int spaces = bulletin::CentringSpaces(bulletin::VisibleLength(shown));
    shown.insert(0, static_cast<size_t>(spaces), ' ');
    columns_of.insert(columns_of.begin(), static_cast<size_t>(spaces), 1);
    if (shown.size() > static_cast<size_t>(kLineCapacity)) {
      shown.resize(kLineCapacity);
      columns_of.resize(kLineCapacity);
    }
  }
  int width = 0;
  int beyond_at = 0;  // the template column that reaches column 81
  size_t at = 0;
  while (at < shown.size()) {
    const ShownItem item = ShownItemAt(shown, at);
    width += item.columns;
    if (width > kCallerColumns && beyond_at == 0) beyond_at = columns_of[at];
    at += item.length;
  }
  if (width > kCallerColumns) {
    Add(beyond_at, "the line " + std::string(has_codes ? "can be " : "is ") +
                       std::to_string(width) +
                       " columns wide, more than a caller's 80" +
                       (has_codes ? " (each code counted at its width code, "
                                    "or at its longest value)"
                                  : ""));
  }
}

// Checks the code that starts at p of the body and its suffixes; returns
// the position of its last character and sets *columns to the most it can
// show.
int TemplateChecker::CheckCode(const text::Text& body, int p, const Code& code,
                               int offset, int* columns) {
  const int n = body.size();
  const std::string_view written = body.view().substr(p - 1, code.length);
  int q = p + code.length - 1;
  const bool percent =
      bulletin::TakesPercentSign(code) && bulletin::PercentSignAfter(body, q);
  if (percent) ++q;
  const char style =
      bulletin::TakesDateStyle(code) ? bulletin::DateStyleAfter(body, q) : 0;
  if (style != 0) ++q;
  const bulletin::WidthCode width = bulletin::WidthCodeAfter(body, q);
  const FieldReach reach = bulletin::LongestField(code, percent, style);
  const std::string_view with_suffixes = body.view().substr(p - 1, q - p + 1);

  // Letters (or more) run into the code and its suffixes.
  if (width.length == 0 && q < n) {
    int end = q;
    const char next = body.At(q + 1);
    if (IsLetter(next) &&
        (style != 0 || percent || code.family == CodeFamily::kCount)) {
      while (end < n && IsLetter(body.At(end + 1))) ++end;
    } else if (percent && (text::IsDigit(next) || next == '%')) {
      while (end < n &&
             (IsAlphanumeric(body.At(end + 1)) || body.At(end + 1) == '%')) {
        ++end;
      }
    }
    const std::string_view rest = body.view().substr(q, end - q);
    const std::string all = Quoted(body.view().substr(p - 1, end - p + 1));
    if (end == q) {
      // Nothing runs into it.
    } else if (style != 0) {
      Add(p + offset, all + " is the date code " + Glyphs(written) +
                          " with the style " + std::string(1, body.At(q)) +
                          " (" + StyleName(style) + ") followed by " +
                          Quoted(rest) + "; to show the date and " +
                          "then the word, put a character between them (" +
                          Quoted(std::string(written) + " " + body.At(q) +
                                 std::string(rest)) +
                          ")");
    } else if (percent) {
      Add(p + offset,
          all + ": " + Quoted(with_suffixes) + " is the share of the " +
              "callers marked " + (code.letter == 'A' ? "M" : "F") +
              " (such as 51.2%), followed by " + Quoted(rest) +
              "; for the count and a percent sign, write " +
              Quoted(std::string(written) + " %" + std::string(rest)));
    } else {
      const std::string word = LowerCase(body.view().substr(p, end - p));
      Add(p + offset,
          all + " is the code " + Glyphs(written) + " followed by " +
              Quoted(rest) + "; write " + Quoted("# of " + word) + " or " +
              Quoted(std::string(written) + " " + std::string(rest)));
    }
  }

  if (style == 'T') UseNames(NameTable::kMonths, p + offset, with_suffixes);
  if (code.family == CodeFamily::kCount && code.letter == 'I') {
    UseNames(NameTable::kWeekdays, p + offset, with_suffixes);
  }

  if (width.length == 0) {
    if (auto miss = RightAlignedWidthNearMiss(body, q)) {
      Add(q + 1 + offset, *miss);
    }
    if (reach.kind == FieldKind::kTemplateName) {
      *columns =
          LongestName(style == 'T' ? NameTable::kMonths : NameTable::kWeekdays);
    } else {
      *columns = reach.length;
    }
    return q;
  }

  const int brace = q + 1;
  const std::string_view width_code = body.view().substr(q, width.length);
  const std::string coded =
      Quoted(std::string(with_suffixes) + std::string(width_code));
  // A width of two digits ("{12", "{>12") followed by a third digit.
  const int two_digits = width.right ? 4 : 3;
  if (width.length == two_digits && q + two_digits < n &&
      text::IsDigit(body.At(q + two_digits + 1))) {
    int end = q + two_digits + 1;
    while (end < n && text::IsDigit(body.At(end + 1))) ++end;
    const std::string shown_width =
        width.right ? Quoted(body.view().substr(q, two_digits))
                    : std::to_string(width.width);
    Add(brace + offset,
        Quoted(body.view().substr(q, end - q)) + " is the width " +
            shown_width + " followed by the text " +
            Quoted(body.view().substr(q + two_digits, end - q - two_digits)) +
            ": a width has one or two digits");
  }
  // Names that templates define are cut the same way in every bulletin, as
  // "{3" makes "Dec" of "December"; values are cut only once they grow.
  if (reach.kind != FieldKind::kTemplateName && width.width < reach.length) {
    const std::string w = std::to_string(width.width);
    const std::string l = std::to_string(reach.length);
    std::string text = coded + " cuts ";
    switch (reach.kind) {
      case FieldKind::kName:
        text += "names longer than " + w + " characters: a name can have " + l;
        break;
      case FieldKind::kDate:
        text += "the date, which has " + l + " characters";
        break;
      case FieldKind::kDatePart:
        text += std::string(StyleName(style)) + ", which has " + l + " digits";
        break;
      case FieldKind::kTime:
        text += "the time, which can have " + l + " characters";
        break;
      default:
        text += "values longer than " + w +
                " characters: " + Glyphs(with_suffixes) + " can show " + l;
        break;
    }
    Add(brace + offset, text);
  }
  *columns = width.width;
  return q + width.length;
}

// Text at p that looks like a code and is none.
void TemplateChecker::NearMiss(const text::Text& body, int p, int offset) {
  const int n = body.size();
  if (p == n) return;
  const char start = body.At(p);
  if (start == '#') {
    if (!IsLetter(body.At(p + 1))) return;
    Add(p + offset,
        Quoted(body.view().substr(p - 1, 2)) + " is no code: after # come " +
            "the letters " +
            LetterList(bulletin::kFamilyBits
                           .letters[static_cast<int>(CodeFamily::kCount)]) +
            "; it stays as written");
    return;
  }
  const char kind = text::UpperCaseChar(body.At(p + 1));
  const CodeFamily family = bulletin::FamilyOf(start, kind);
  if (family == CodeFamily::kNone || p + 1 == n) return;
  const char third = body.At(p + 2);
  if (IsLetter(third)) {
    Add(p + offset,
        Quoted(body.view().substr(p - 1, 3)) + " is no code: after " +
            std::string{start, kind} + " come the letters " +
            LetterList(
                bulletin::kFamilyBits.letters[static_cast<int>(family)]) +
            NearMissHint(start, kind, text::UpperCaseChar(third)) +
            "; it stays as written");
    return;
  }
  if (auto miss = RankingCodeNearMiss(body, p, family)) Add(p + offset, *miss);
}

// "|" and "`" with two characters after them that come close to a colour
// code, or a "|dd" that the BBS shows as nothing.
void TemplateChecker::ColourCode(const text::Text& body, int p, int offset) {
  if (p + 2 > body.size()) return;
  const bool bar = body.At(p) == '|';
  const char d1 = body.At(p + 1);
  const char d2 = body.At(p + 2);
  auto digit = [bar](char c) {
    return bar ? text::IsDigit(c) : text::IsHexDigit(c);
  };
  const std::string quoted = Quoted(body.view().substr(p - 1, 3));
  if (digit(d1) && digit(d2)) {
    if (bar && (d1 - '0') * 10 + (d2 - '0') > 31) {
      Add(p + offset, quoted + " shows nothing: the colours are |00 to |31");
    }
    return;
  }
  if ((digit(d1) && IsAlphanumeric(d2)) || (IsAlphanumeric(d1) && digit(d2))) {
    Add(p + offset, quoted + " is no colour code: a colour is " +
                        (bar ? "\"|\" and two decimal digits"
                             : "\"`\" and two hexadecimal digits") +
                        "; it shows as written");
  }
}

int TemplateChecker::LongestName(NameTable table) const {
  int longest = 0;
  if (table == NameTable::kMonths) {
    for (int m = 1; m <= 12; ++m) {
      if (names_->months[m].length > longest)
        longest = names_->months[m].length;
    }
  } else {
    for (const NameSource& day : names_->weekdays) {
      if (day.length > longest) longest = day.length;
    }
  }
  return longest;
}

// A code that shows a name of the table: every entry may be asked for, as
// the date or the day varies. The first use whose names are not all this
// template's own is kept for the end.
void TemplateChecker::UseNames(NameTable table, int column,
                               std::string_view code) {
  NameUse& use = table == NameTable::kMonths ? monthUse_ : weekdayUse_;
  if (use.recorded) return;
  const bool months = table == NameTable::kMonths;
  const int first = months ? 1 : 0;
  const int last = months ? 12 : 6;
  NameUse found;
  for (int i = first; i <= last; ++i) {
    const NameSource& entry = months ? names_->months[i] : names_->weekdays[i];
    if (!entry.defined) {
      found.missing.push_back(i);
    } else if (entry.check != check_) {
      bool known = false;
      for (const std::string& file : found.borrowed)
        known |= file == entry.file;
      if (!known) found.borrowed.push_back(entry.file);
    }
  }
  if (found.missing.empty() && found.borrowed.empty()) return;
  found.recorded = true;
  found.line = line_;
  found.column = column;
  found.code = std::string(code);
  use = found;
}

void TemplateChecker::ReportNameUse(NameTable table, const NameUse& use) {
  if (!use.recorded) return;
  const bool months = table == NameTable::kMonths;
  const std::string code = Quoted(use.code);
  std::string text;
  if (use.missing.empty()) {
    text = code + " shows " + (months ? "month" : "weekday") + " names that " +
           WordList(use.borrowed) + " defines, not this template";
  } else {
    // Does this template name them further down?
    int later = 0;
    for (int i : use.missing) {
      const int at = months ? monthDefinedAt_[i] : weekdayDefinedAt_[i];
      if (at > use.line && (later == 0 || at < later)) later = at;
    }
    const int first = use.missing.front();
    text = code + " shows " + (months ? "a month's" : "the weekday's") +
           " name, but " + (months ? "months " : "weekdays ") +
           NumberList(use.missing) + " have no name" +
           (later > 0 ? " yet: this template names " +
                            std::string(months ? "months" : "weekdays") +
                            " from line " + std::to_string(later) +
                            " on, below this use"
                      : ": define them with lines such as " +
                            (months ? Quoted("%" + std::to_string(first) + "=" +
                                             kMonthNames[first])
                                    : Quoted("^" + std::to_string(first) + "=" +
                                             kWeekdayNames[first])));
  }
  findings_->push_back(Finding{shown_, use.line, use.column, text});
}

void TemplateChecker::End(io::OpenFile* file) {
  CheckTextEnd(file, shown_, line_, lastLineLength_, lastAtCtrlZ_, findings_);
  ReportNameUse(NameTable::kMonths, monthUse_);
  ReportNameUse(NameTable::kWeekdays, weekdayUse_);
  if (nonAscii_ && allUtf8_) {
    findings_->insert(findings_->end(), utf8_.begin(), utf8_.end());
  }
}

}  // namespace

std::string LongLineText(size_t length) {
  return "the line has " + std::to_string(length) +
         " characters; a run reads the first 255 and drops the rest";
}

void CheckTextEnd(io::OpenFile* file, const std::string& shown, int last_line,
                  int last_length, bool last_at_ctrl_z,
                  std::vector<Finding>* findings) {
  int error_number = 0;
  const int next = platform::PeekByte(&file->file, &error_number);
  if (next == -2) file->Fail(io::FileOperation::kReading, error_number);
  if (next != kCtrlZ) return;
  // The Ctrl-Z stands after the last line's characters when it ended that
  // line, else at the start of the next.
  const int line = last_at_ctrl_z ? last_line : last_line + 1;
  const int column = last_at_ctrl_z ? last_length + 1 : 1;
  platform::ConsumeBytes(&file->file, 1);
  size_t rest = 0;
  std::string_view bytes;
  for (;;) {
    if (!platform::BufferedBytes(&file->file, &bytes, &error_number)) {
      file->Fail(io::FileOperation::kReading, error_number);
    }
    if (bytes.empty()) break;
    rest += bytes.size();
    platform::ConsumeBytes(&file->file, bytes.size());
  }
  if (rest == 0) return;  // the old end-of-file mark: nothing is lost
  findings->push_back(Finding{
      shown, line, column,
      "a Ctrl-Z ends the text here: " +
          (rest == 1 ? std::string("the byte after it is")
                     : "the " + std::to_string(rest) + " bytes after it are") +
          " not read"});
}

void CheckTemplate(io::OpenFile* file, const std::string& shown,
                   NameRecord* names, std::vector<Finding>* findings) {
  std::vector<Finding> found;
  TemplateChecker checker(shown, names, &found);
  text::Text line;
  io::LineEnding ending;
  while (!io::AtTextEnd(&file->file)) {
    int error_number = 0;
    if (!io::ReadTextLine(&file->file, &line, &error_number, &ending)) {
      file->Fail(io::FileOperation::kReading, error_number);
    }
    checker.Line(line, ending);
  }
  checker.End(file);
  SortFindings(&found);
  findings->insert(findings->end(), found.begin(), found.end());
}

}  // namespace check
