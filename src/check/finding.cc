#include "check/finding.h"

#include <algorithm>

#include "text/glyphs.h"

namespace check {

std::string FindingLine(const Finding& finding) {
  return finding.file + ":" + std::to_string(finding.line) + ":" +
         std::to_string(finding.column) + ": warning: " + finding.text;
}

std::string Glyphs(std::string_view characters) {
  return text::Utf8FromCodePage437(characters);
}

std::string Quoted(std::string_view characters) {
  return "\"" + Glyphs(characters) + "\"";
}

void SortFindings(std::vector<Finding>* findings) {
  std::stable_sort(findings->begin(), findings->end(),
                   [](const Finding& a, const Finding& b) {
                     if (a.line != b.line) return a.line < b.line;
                     return a.column < b.column;
                   });
  auto same = [](const Finding& a, const Finding& b) {
    return a.file == b.file && a.line == b.line && a.column == b.column &&
           a.text == b.text;
  };
  findings->erase(std::unique(findings->begin(), findings->end(), same),
                  findings->end());
}

}  // namespace check
