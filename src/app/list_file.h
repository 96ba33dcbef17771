#pragma once

// The list file: one template/bulletin pair per line, each with options of
// its own that change the settings for that line and every later one.
//
//   ; comment
//   ~TOPTEN.TPL ~TOPTEN.BUL L10 B
//   ~WEEK.TPL ~WEEK.BUL D01/01/97 MC:\OTHER
//   ~MONTH.TPL ~MONTH.BUL W30
//
// Fields are separated by spaces only; a tab is an ordinary character.

#include <functional>

#include "app/settings.h"
#include "bulletin/job.h"
#include "text/short_string.h"

namespace app {

// What one list line asked for.
struct ListLineResult {
  // The line named a template and a bulletin (the job holds them,
  // upper-cased and not yet expanded); false for empty, comment and
  // one-field lines.
  bool hasPair = false;
  // Statistics the line's options invalidated: L or H for the user pass, D
  // or W for the history pass, M for both.
  bool rerunUserPass = false;
  bool rerunHistoryPass = false;
};

// Reads one list line into job, applying its options field to job and
// settings. An option M sets the main directory and calls
// main_directory_changed at once, before the options after it are read (the
// run shows the directory and reads its records again there; what that
// throws ends the line).
ListLineResult ApplyListLine(
    const text::Text& line, RunSettings* settings, bulletin::BulletinJob* job,
    const std::function<void()>& main_directory_changed);

}  // namespace app
