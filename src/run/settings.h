#pragma once

// The run-wide settings and the bulletin job being processed. One instance
// of each lives for the whole run; the command line fills them and each
// list-file line may change them.

#include <cstdint>

#include "text/short_string.h"

namespace run {

struct RunSettings {
  // Empty (the current directory) or ending with "\" except when a
  // 79-character value had no room for it. From "KS", -M or a list option M.
  text::PathText mainDirectory;
  // Attempts per open, at least 1: 1000 with file sharing, else 1.
  int16_t retryCount = 0;
  text::PathText listFileName;
};

struct BulletinJob {
  text::PathText templatePath;
  text::PathText bulletinPath;
  // Users at this level or lower are left out (so level 0 always is).
  uint8_t lowSecurityLevel = 0;
  // Users at this level or higher are left out; 0 means no upper limit.
  uint8_t highSecurityLevel = 0;
  // Days before this MM/DD/YY date are left out; empty means none.
  text::DateText dateToIgnore;
  bool nonAbortable = false;    // "~DA" lead-in
  bool pauseBeginning = false;  // "~SP" lead-in
  bool pauseEnding = false;     // "~SP" closing line
  bool clearScreen = false;     // "~SC" lead-in
};

extern RunSettings g_settings;
extern BulletinJob g_job;

// Every field back to zero or empty, as at program start.
void ResetRunState();

// Sets the job's flag of the option letter A, B, E or C (upper case) and
// returns true; any other letter changes nothing and returns false.
bool SetDisplayFlag(char letter);

// The one-character text of code 0 that -@ stores in both paths, so that
// they count as set.
inline constexpr char kPlaceholder[] = {'\0'};
inline constexpr std::string_view kPlaceholderText{kPlaceholder, 1};

// Shown on the console and framed in every bulletin.
inline constexpr std::string_view kTitleLine = "Kestrane Ranks v3.00";
inline constexpr std::string_view kCreditLine =
    "Copyright (c) 2026 the KSRK developers. Free for all Kestrane sysops";

}  // namespace run
