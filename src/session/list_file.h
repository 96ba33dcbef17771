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

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "bulletin/job.h"
#include "session/env.h"
#include "session/settings.h"
#include "text/short_string.h"

namespace session {

// What one list line asked for.
struct ListLineResult {
  // The line named a template and a bulletin (the job holds them,
  // upper-cased and not yet expanded); false for empty, comment and
  // one-field lines.
  bool hasPair = false;
  // Statistics the line's options invalidated: L, H, P or F for the user
  // pass, D or W for the history pass, M for both.
  bool rerunUserPass = false;
  bool rerunHistoryPass = false;
};

// The fields of a list line, as views into it.
struct ListLineFields {
  enum class Kind : uint8_t {
    kSkipped,   // empty, blanks only, or a comment
    kOneField,  // one word and nothing after it: skipped as well
    kPair,      // a template and a bulletin
  };
  Kind kind = Kind::kSkipped;
  std::string_view templateField;  // kOneField: the word
  std::string_view bulletinField;
  // Everything from the blank after the bulletin to the line's last
  // character that is not a blank; empty when nothing follows the bulletin.
  std::string_view options;
};

ListLineFields SplitListLine(std::string_view line);

// One option of an options field, as the scan takes it: a letter and the
// value it consumes, or a character that does nothing.
struct ListOption {
  enum class Kind : uint8_t {
    kMainDirectory,  // M and the characters up to the next blank
    kLowLevel,       // L and the run of digits after it
    kHighLevel,      // H and the run of digits after it
    kDate,           // D and the 8 (MM/DD/YYYY: 10) characters after it
    kWindow,         // W and the run of digits after it
    kPeriod,         // P and the run of digits after it
    kRatioFloor,     // F and the run of digits after it
    kIgnoredDate,    // D with fewer than 8 characters after it
    kFlag,           // A, B, E or C
    kIgnored,        // any other character
  };
  Kind kind = Kind::kIgnored;
  char letter = 0;  // upper-cased
  size_t at = 0;    // the index of the letter in the field
  std::string_view value;
};

// The option that starts at index *at of field (below its size); *at moves
// past it and its value.
ListOption NextListOption(std::string_view field, size_t* at);

// An option M's directory as the main directory: upper-cased, with the
// main directory rule.
void TakeListMainDirectory(std::string_view value, text::PathText* directory);

// Reads one list line into job, applying its options field to job and
// settings. An option M sets the main directory and calls
// main_directory_changed at once, before the options after it are read (the
// run shows the directory and reads its records again there; what that
// throws ends the line). An option W counts back from env's today.
ListLineResult ApplyListLine(
    const text::Text& line, RunSettings* settings, bulletin::BulletinJob* job,
    Env& env, const std::function<void()>& main_directory_changed);

}  // namespace session
