#pragma once

// The check layer: the template checker, which reads a template as a run
// reads it and reports what the run would do that its sysop did not mean
// (template_check.h), the findings it gives (here). Its concerns each have
// a file: what every text file shares (text_lines.h), the codes of a
// copied line (code_check.h), the near misses of the ranking codes
// (ranking_forms.h), the month and weekday names (name_use.h), tabs and
// UTF-8 (shown_bytes.h), the width a line shows (shown_width.h) and the
// lists findings write out (word_lists.h). It uses the view layer for
// what a line shows, and the bulletin, bbsdata, io, platform and text
// layers (the character classes, UTF-8 and the glyphs of code page 437
// among them).
//
// A finding: one place in a file and what is wrong there, written the way
// editors and CI read compilers' findings:
//
//   TOPTEN.TPL:12:31: error: "#Calls" is the code #C followed by "alls"
//
// Each has a severity: an error is what the run gets wrong whatever the
// data, a warning what the board at hand would show wrong today, a note
// what could go wrong with other data.

#include <string>
#include <string_view>
#include <vector>

namespace check {

enum class Severity { kError, kWarning, kNote };

struct Finding {
  std::string file;  // the path as the findings show it
  int line = 0;      // 1-based
  int column = 0;    // 1-based: the first character concerned
  std::string text;  // UTF-8
  Severity severity = Severity::kError;
};

// "FILE:LINE:COLUMN: error: TEXT" (or "warning:", "note:"), without a line
// end.
std::string FindingLine(const Finding& finding);

// How many findings of each severity there are.
struct FindingCounts {
  int errors = 0;
  int warnings = 0;
  int notes = 0;
};

// What the counts say, as a compiler ends: "2 errors, 0 warnings, 13
// notes".
std::string CountsLine(const FindingCounts& counts);

// Characters of code page 437 as their UTF-8 glyphs
// (text::Utf8FromCodePage437) between double quotes, as findings quote
// template text.
std::string Quoted(std::string_view characters);

// Sorts the findings by line and column, keeping the order of those at the
// same place, and drops exact repeats.
void SortFindings(std::vector<Finding>* findings);

}  // namespace check
