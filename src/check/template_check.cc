#include "check/template_check.h"

#include <string_view>
#include <utility>

#include "bulletin/code_table.h"
#include "bulletin/codes.h"
#include "bulletin/template_line.h"
#include "check/code_check.h"
#include "check/name_lines.h"
#include "check/name_use.h"
#include "check/row_pairs.h"
#include "check/shown_bytes.h"
#include "check/shown_width.h"
#include "check/word_lists.h"
#include "text/short_string.h"

namespace check {
namespace {

using bulletin::Code;
using bulletin::CodeFamily;

constexpr int kCallerColumns = 80;
constexpr int kLineCapacity = text::Text::kCapacity;  // 255

// A copied line as callers could see it at its widest: text as it stands,
// each code as as many placeholders as it can take columns, with the
// template column of each character. The run's bulletin line holds at
// most 255 characters.
struct WidestLine {
  std::string text;
  std::vector<int> columnsOf;
  bool hasCodes = false;

  void Show(char c, int column) {
    if (text.size() >= static_cast<size_t>(kLineCapacity)) return;
    text += c;
    columnsOf.push_back(column);
  }

  void Centre() {
    const int spaces = bulletin::CentringSpaces(bulletin::VisibleLength(text));
    text.insert(0, static_cast<size_t>(spaces), ' ');
    columnsOf.insert(columnsOf.begin(), static_cast<size_t>(spaces), 1);
    if (text.size() > static_cast<size_t>(kLineCapacity)) {
      text.resize(kLineCapacity);
      columnsOf.resize(kLineCapacity);
    }
  }
};

// The codes that a line longer than 255 characters loses at the cut: those
// that end beyond it, recognised as the run would recognise them.
std::vector<std::string> LostCodes(const std::string& full) {
  std::vector<std::string> lost;
  size_t more = 0;
  size_t q = 1;
  while (q <= full.size()) {
    const Code code =
        bulletin::CanStartCode(full[q - 1])
            ? bulletin::CodeAt(text::Text(full.substr(q - 1, 3)), 1)
            : Code{};
    if (code.family == CodeFamily::kNone) {
      ++q;
      continue;
    }
    if (q + code.length - 1 > static_cast<size_t>(kLineCapacity)) {
      if (lost.size() < 4) {
        lost.push_back(Quoted(full.substr(q - 1, code.length)) + " (column " +
                       std::to_string(q) + ")");
      } else {
        ++more;
      }
    }
    q += code.length;
  }
  if (more > 0) lost.push_back(std::to_string(more) + " more");
  return lost;
}

class TemplateChecker {
 public:
  TemplateChecker(const std::string& shown, NameRecord* names,
                  const Board* board, std::vector<Finding>* findings)
      : shown_(shown),
        board_(board),
        findings_(findings),
        names_(shown, names),
        bytes_(shown) {}

  void Line(const text::Text& line, const io::LineEnding& ending);
  // After the last line: the names and the bytes of a UTF-8 file.
  void End();

 private:
  void Add(int column, std::string text, Severity severity = Severity::kError) {
    findings_->push_back(
        Finding{shown_, line_, column, std::move(text), severity});
  }

  void LongLine(const text::Text& line, const std::string& beyond);
  void Define(NameTable table, int number, const text::Text& line,
              int name_start);
  void CheckCopied(text::Text body, bool centred);
  void CheckShownWidth(const WidestLine& widest, const WidestLine* today);

  const std::string& shown_;
  const Board* board_;
  std::vector<Finding>* findings_;
  NameUses names_;
  ShownBytes bytes_;
  int line_ = 0;  // the line being checked, 1-based
};

void TemplateChecker::Line(const text::Text& line,
                           const io::LineEnding& ending) {
  ++line_;
  // A character of several bytes may straddle the cut at 255.
  if (ending.beyond.empty()) {
    bytes_.Track(line.view());
  } else {
    bytes_.Track(line.str() + ending.beyond);
  }
  const bulletin::LineClass kind = bulletin::ClassifyLine(line);
  // What a comment or a name line loses at the cut is no loss: the name
  // keeps 20 characters.
  if (!ending.beyond.empty() && kind.kind == bulletin::LineKind::kCopied) {
    LongLine(line, ending.beyond);
  }
  if (kind.kind == bulletin::LineKind::kComment) return;
  bytes_.Shown(line_, line.view(), findings_);
  if (auto mistake = NameLineMistake(line)) Add(1, *mistake);
  switch (kind.kind) {
    case bulletin::LineKind::kMonthName:
      // Two-digit numbers beyond 12 name no month.
      if (kind.number <= 12) {
        Define(NameTable::kMonths, kind.number, line, kind.nameStart);
      }
      return;
    case bulletin::LineKind::kWeekdayName:
      Define(NameTable::kWeekdays, kind.number, line, kind.nameStart);
      return;
    case bulletin::LineKind::kComment:
      return;
    case bulletin::LineKind::kCopied:
      CheckCopied(line, kind.centred);
      return;
  }
}

void TemplateChecker::LongLine(const text::Text& line,
                               const std::string& beyond) {
  const std::string full = line.str() + beyond;
  const std::vector<std::string> lost = LostCodes(full);
  std::string text = LongLineText(full.size());
  if (!lost.empty()) {
    text += ", and with it the code" +
            std::string(lost.size() > 1 ? "s " : " ") + WordList(lost);
  }
  Add(kLineCapacity + 1, text);
}

void TemplateChecker::Define(NameTable table, int number,
                             const text::Text& line, int name_start) {
  names_.Define(table, number, bulletin::NameFrom(line, name_start).size(),
                line_);
}

// A copied line: its codes and near misses as the run's scan meets them,
// its colour codes, and the columns it can show.
void TemplateChecker::CheckCopied(text::Text body, bool centred) {
  // The "$" is dropped before the scan, so positions in the body are one
  // less than the template's columns.
  const int offset = centred ? 1 : 0;
  if (centred) text::DeleteRange(body, 1, 1);
  const CopiedLine copied{body,      offset,  shown_, line_,
                          findings_, &names_, board_};
  WidestLine widest;
  WidestLine today;
  // Whether the run shows the line today: one whose place codes all name
  // places that nobody holds is left out.
  int place_codes = 0;
  int places_held = 0;
  RowPairs pairs;
  const int n = body.size();
  int p = 1;
  while (p <= n) {
    const char c = body.At(p);
    if (bulletin::CanStartCode(c)) {
      const Code code = bulletin::CodeAt(body, p);
      if (code.family != CodeFamily::kNone) {
        widest.hasCodes = true;
        CodeShown shown;
        const int last = CheckCode(copied, p, code, &shown);
        for (int i = 0; i < shown.widest; ++i) widest.Show('X', p + offset);
        for (char t : shown.today) today.Show(t, p + offset);
        place_codes += shown.placeCode;
        places_held += shown.placeHeld;
        pairs.Take(code, body.view().substr(p - 1, code.length), p + offset);
        p = last + 1;
        continue;
      }
      CheckNearMiss(copied, p);
    } else if (c == '|' || c == '`') {
      CheckColourCode(copied, p);
    }
    widest.Show(c, p + offset);
    today.Show(c, p + offset);
    ++p;
  }
  for (const RowPairs::Note& note : pairs.Notes()) {
    Add(note.column, note.text, Severity::kNote);
  }
  if (centred) {
    widest.Centre();
    today.Centre();
  }
  const bool shown_today = place_codes == 0 || places_held > 0;
  CheckShownWidth(widest, board_ != nullptr && shown_today ? &today : nullptr);
}

namespace {

// The columns a line takes, and the template column of the character that
// reaches column 81 (0 when none does).
struct LineWidth {
  int columns = 0;
  int beyondAt = 0;
};

LineWidth WidthOf(const WidestLine& line) {
  LineWidth width;
  size_t at = 0;
  while (at < line.text.size()) {
    const ShownItem item = ShownItemAt(line.text, at);
    width.columns += item.columns;
    if (width.columns > kCallerColumns && width.beyondAt == 0) {
      width.beyondAt = line.columnsOf[at];
    }
    at += item.length;
  }
  return width;
}

}  // namespace

// A line without codes that is too wide is so in every bulletin; one with
// codes is a warning when today's values make it so, else a note.
void TemplateChecker::CheckShownWidth(const WidestLine& widest,
                                      const WidestLine* today) {
  const LineWidth width = WidthOf(widest);
  if (width.columns <= kCallerColumns) return;
  const bool codes = widest.hasCodes;
  if (codes && today != nullptr) {
    const LineWidth now = WidthOf(*today);
    if (now.columns > kCallerColumns) {
      Add(now.beyondAt,
          "the line is " + std::to_string(now.columns) +
              " columns wide with today's values, more than a caller's 80",
          Severity::kWarning);
      return;
    }
  }
  Add(width.beyondAt,
      "the line " + std::string(codes ? "can be " : "is ") +
          std::to_string(width.columns) +
          " columns wide, more than a caller's 80" +
          (codes ? " (each code counted at its width code, "
                   "or at its longest value)"
                 : ""),
      codes ? Severity::kNote : Severity::kWarning);
}

void TemplateChecker::End() {
  names_.Report(findings_);
  bytes_.Report(findings_);
}

}  // namespace

void CheckTemplate(io::OpenFile* file, const std::string& shown,
                   NameRecord* names, std::vector<Finding>* findings) {
  CheckTemplate(file, shown, names, nullptr, findings);
}

void CheckTemplate(io::OpenFile* file, const std::string& shown,
                   NameRecord* names, const Board* board,
                   std::vector<Finding>* findings) {
  std::vector<Finding> found;
  TemplateChecker checker(shown, names, board, &found);
  CheckTextLines(
      file, shown,
      [&checker](const text::Text& line, const io::LineEnding& ending) {
        checker.Line(line, ending);
      },
      &found);
  checker.End();
  SortFindings(&found);
  findings->insert(findings->end(), found.begin(), found.end());
}

}  // namespace check
