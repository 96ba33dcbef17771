/*
 * Explains what becomes of a "%" or "^" line that is not the name line it seems to be.
 * NameLineMistake lets bulletin::ClassifyLine decide how the line is read and passes the result to
 * one of three helpers: two for lines taken as names, one for lines copied as text. The helpers
 * only word the outcome and look for a stray digit, so the reading rules stay with the classifier.
 * Positions in a line count from 1.
 */
#include "check/name_lines.h"

#include "bulletin/template_line.h"
#include "check/finding.h"
#include "text/characters.h"

namespace check {
namespace {

// The line's first characters, up to the sign and two more, as findings
// quote them.
std::string Head(const text::Text& line, int characters) {
  // The view counts from 0 and positions from 1, so the number passed is also the position of the
  // last character quoted.
  return Quoted(line.view().substr(0, static_cast<size_t>(characters)));
}

std::optional<std::string> MonthMistake(const text::Text& line,
                                        const bulletin::LineClass& kind) {
  if (kind.number > 12) {
    return Head(line, kind.nameStart - 1) + " names no month: months are " +
           "1 to 12, so the line is left out of the bulletin and names " +
           "nothing; for December write \"%12=\"";
  }
  // The length is tested first, as a line may end before any name. A digit here means a number
  // longer than was read: "%13=x" is month 1 with the name "3=x", and the head quoted is "%13".
  if (kind.nameStart > line.size() || !text::IsDigit(line.At(kind.nameStart))) {
    return std::nullopt;
  }
  const std::string number = std::to_string(kind.number);
  return Head(line, kind.nameStart) + " names month " + number + " " +
         Quoted(bulletin::NameFrom(line, kind.nameStart).view()) +
         ": months are 1 to 12, and the digits after them are the name; " +
         "for month " + number + " write \"%" + number + "=\" and the name";
}

// There is no range test as for months: a line such as "^7=x" is classed as copied text and goes
// to CopiedMistake instead.
std::optional<std::string> WeekdayMistake(const text::Text& line,
                                          const bulletin::LineClass& kind) {
  if (kind.nameStart > line.size() || !text::IsDigit(line.At(kind.nameStart))) {
    return std::nullopt;
  }
  const std::string number = std::to_string(kind.number);
  return Head(line, kind.nameStart) + " names weekday " + number + " " +
         Quoted(bulletin::NameFrom(line, kind.nameStart).view()) +
         ": weekdays are 0 (Sunday) to 6 (Saturday), and the digits after " +
         "them are the name; for weekday " + number + " write \"^" + number +
         "=\" and the name";
}

// A "%" or "^" line that the run copies as text.
std::optional<std::string> CopiedMistake(const text::Text& line) {
  const bool month = line.At(1) == '%';
  int p = 2;
  while (p <= line.size() && line.At(p) == ' ') ++p;
  // Without a digit after the sign and any spaces, the line is taken for ordinary text, and no
  // finding is given.
  if (p > line.size() || !text::IsDigit(line.At(p))) return std::nullopt;
  const std::string copied =
      ", so the line is copied into the bulletin as text, where callers "
      "see it";
  // p is above 2 only when spaces were skipped: in "% 3=x" the digit is at 3, the head quoted is
  // "% 3" and the advice is "%3=".
  if (p > 2) {
    return Head(line, p) + " is no name line: a space after \"" +
           std::string(1, line.At(1)) + "\" makes it text" + copied +
           "; write " + Quoted(std::string(1, line.At(1)) + line.At(p) + "=");
  }
  if (month) {  // "%0"
    return Head(line, 2) + " is no name line: months are 1 to 12" + copied +
           "; for January write \"%1=\"";
  }
  return Head(line, 2) + " is no name line: weekdays are 0 (Sunday) to 6 " +
         "(Saturday)" + copied + "; for Sunday write \"^0=\"";
}

}  // namespace

std::optional<std::string> NameLineMistake(const text::Text& line) {
  if (line.size() < 2 || (line.At(1) != '%' && line.At(1) != '^')) {
    return std::nullopt;
  }
  const bulletin::LineClass kind = bulletin::ClassifyLine(line);
  switch (kind.kind) {
    case bulletin::LineKind::kMonthName:
      return MonthMistake(line, kind);
    case bulletin::LineKind::kWeekdayName:
      return WeekdayMistake(line, kind);
    case bulletin::LineKind::kCopied:
      return CopiedMistake(line);
    case bulletin::LineKind::kComment:
      break;
  }
  return std::nullopt;
}

}  // namespace check
