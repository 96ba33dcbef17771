/*
 * Puts findings in order and turns them into text: the checks build their messages with Quoted,
 * SortFindings orders what they gathered, and FindingLine and CountsLine write it out.
 */
#include "check/finding.h"

#include <algorithm>

#include "text/glyphs.h"

namespace check {

namespace {

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      return "note";
  }
  // A value outside the enumeration is shown as an error.
  return "error";
}

std::string Counted(int count, const char* one) {
  // Zero takes the plural: "0 notes", "1 note", "2 notes". The plural is made by adding "s", so
  // the word must allow that.
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

}  // namespace

std::string FindingLine(const Finding& finding) {
  return finding.file + ":" + std::to_string(finding.line) + ":" +
         std::to_string(finding.column) + ": " +
         SeverityName(finding.severity) + ": " + finding.text;
}

std::string CountsLine(const FindingCounts& counts) {
  return Counted(counts.errors, "error") + ", " +
         Counted(counts.warnings, "warning") + ", " +
         Counted(counts.notes, "note");
}

std::string Quoted(std::string_view characters) {
  return "\"" + text::Utf8FromCodePage437(characters) + "\"";
}

void SortFindings(std::vector<Finding>* findings) {
  // The file is no sort key: findings of several files would be mixed by line number, so sort
  // those of one file at a time.
  std::stable_sort(findings->begin(), findings->end(),
                   [](const Finding& a, const Finding& b) {
                     if (a.line != b.line) return a.line < b.line;
                     return a.column < b.column;
                   });
  auto same = [](const Finding& a, const Finding& b) {
    return a.file == b.file && a.line == b.line && a.column == b.column &&
           a.text == b.text && a.severity == b.severity;
  };
  // std::unique compares neighbours, so the sort has to come first.
  findings->erase(std::unique(findings->begin(), findings->end(), same),
                  findings->end());
}

}  // namespace check
