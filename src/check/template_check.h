#pragma once

// The template checker: reads a template as a run reads it (the same line
// reading, the same line kinds, the same code recognition) and reports
// what the run would do that its sysop most likely did not mean: text
// that looks like a code and is none, a code run into a word, a line cut
// at 255 characters, width codes that cut values, month and weekday names
// that are used but not defined, lines wider than a caller's 80 columns,
// bytes that the BBS shows otherwise than the editor did, and colour codes
// that are none.

#include <string>
#include <vector>

#include "check/board.h"
#include "check/finding.h"
#include "check/text_lines.h"
#include "io/opener.h"

namespace check {

// A month or weekday name in force, and where it came from. A run keeps
// the names that a template defines for its later templates, so a list's
// templates are checked in its order on one NameRecord.
struct NameSource {
  bool defined = false;
  int length = 0;
  std::string file;  // the template that defined it, as findings show it
  int check = 0;     // the CheckTemplate call that read its definition
};

struct NameRecord {
  NameSource months[13];   // 1 January .. 12 December; [0] unused
  NameSource weekdays[7];  // 0 Sunday .. 6 Saturday
  int checks = 0;          // CheckTemplate calls so far
};

// Checks the template open in file from its start to its end, adding what
// it finds to *findings (sorted, naming the template as shown) and its
// name definitions to *names. A failed read throws the file's FileError;
// a failed test for the end of the text an io::IoFailure.
void CheckTemplate(io::OpenFile* file, const std::string& shown,
                   NameRecord* names, std::vector<Finding>* findings);

// The same, judging the widths and the lines' columns against today's
// values of board: what today's values show cut or too wide is a warning,
// what only other data could is a note. Without a board (nullptr) those
// findings are notes.
void CheckTemplate(io::OpenFile* file, const std::string& shown,
                   NameRecord* names, const Board* board,
                   std::vector<Finding>* findings);

}  // namespace check
