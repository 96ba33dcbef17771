#pragma once

// The list file: one template/bulletin pair per line, each with options of
// its own that change the settings for that line and every later one.
//
//   ; comment
//   ~TOPTEN.TPL ~TOPTEN.BUL L10 B
//   ~WEEK.TPL ~WEEK.BUL D01/01/97 MC:\OTHER
//
// Fields are separated by spaces only; a tab is an ordinary character.

#include "text/short_string.h"

namespace run {

// What one list line asked for.
struct ListLineResult {
  // The line named a template and a bulletin (g_job holds them, upper-cased
  // and not yet expanded); false for empty, comment and one-field lines.
  bool hasPair = false;
  // Statistics the line's options invalidated: L or H for the user pass, D
  // for the history pass, M for both.
  bool rerunUserPass = false;
  bool rerunHistoryPass = false;
};

// Reads one list line into g_job, applying its options field. An option M
// sets the main directory, redraws it and reads the configuration and
// system records again at once; a failure of that read ends the run.
ListLineResult ApplyListLine(const text::Text& line);

// Makes one bulletin for each usable line of the list file, applying each
// line's options and running the passes again where they changed. Returns
// at the end of the list file; every failure ends the run.
void RunListFile();

}  // namespace run
