#pragma once

// One bulletin job: the template and bulletin pair, the filters of the
// statistics it shows, and the display flags of its lead-in lines. The
// command line fills one; each list file line may change it.

#include <cstdint>

#include "text/short_string.h"

namespace bulletin {

struct BulletinJob {
  text::PathText templatePath;
  text::PathText bulletinPath;
  // Users at this level or lower are left out (so level 0 always is).
  uint8_t lowSecurityLevel = 0;
  // Users at this level or higher are left out; 0 means no upper limit.
  uint8_t highSecurityLevel = 0;
  // Days before this MM/DD/YY date are left out; empty means none.
  text::DateText dateToIgnore;
  // With 1 or more, every user counter is the gain over the last that many
  // days, counted from a snapshot of the users (0: no period, the counters
  // as they stand).
  int periodDays = 0;
  // The least divisor of a ratio with which a user ranks for it (0: any).
  int32_t ratioFloor = 0;
  bool nonAbortable = false;    // "~DA" lead-in
  bool pauseBeginning = false;  // "~SP" lead-in
  bool pauseEnding = false;     // "~SP" closing line
  bool clearScreen = false;     // "~SC" lead-in
};

// Sets the job's flag of the option letter A, B, E or C (upper case) and
// returns true; any other letter changes nothing and returns false.
bool SetDisplayFlag(char letter, BulletinJob* job);

}  // namespace bulletin
