#pragma once

// The checks of the codes of a copied line, as the run's scan meets them:
// a code and its suffixes (letters run into it, a width that cuts its
// values, a width of three digits), text that looks like a code and is
// none, and colour codes that are none or show nothing.

#include <string>
#include <vector>

#include "bulletin/code_table.h"
#include "check/board.h"
#include "check/finding.h"
#include "check/name_use.h"
#include "text/short_string.h"

namespace check {

// A copied line being checked, and where its findings go.
struct CopiedLine {
  const text::Text& body;  // without the "$" of a centred line
  int offset = 0;          // the template column of body position p is
                           // p + offset
  const std::string& shown;
  int line = 0;
  std::vector<Finding>* findings;
  NameUses* names;
  const Board* board = nullptr;  // today's values, when the board was read

  // A finding at body position p.
  void Add(int p, std::string text, Severity severity = Severity::kError) const;
};

// What a code can show: the most columns, and with a board what it shows
// today, as the run writes it (its width code applied), and whether it is
// a place code whose place somebody holds.
struct CodeShown {
  int widest = 0;
  std::string today;
  bool placeCode = false;
  bool placeHeld = false;
};

// Checks the code that starts at p of the body and its suffixes; returns
// the position of its last character and sets *shown to what it can show.
int CheckCode(const CopiedLine& line, int p, const bulletin::Code& code,
              CodeShown* shown);

// Text at p, a character that can start a code, that looks like a code
// and is none.
void CheckNearMiss(const CopiedLine& line, int p);

// "|" or "`" at p with two characters after it that come close to a
// colour code, or a "|dd" that the BBS shows as nothing.
void CheckColourCode(const CopiedLine& line, int p);

}  // namespace check
