#pragma once

// The run-wide settings, and their start-up from the command and the
// environment. The run owns one instance; a list file line's option M
// changes the main directory.

#include <cstdint>
#include <string>
#include <string_view>

#include "bulletin/job.h"
#include "session/command.h"
#include "session/env.h"
#include "text/short_string.h"

namespace session {

struct RunSettings {
  // Empty (the current directory) or ending with "\" except when a
  // 79-character value had no room for it. From "KS", -M or a list option M.
  text::PathText mainDirectory;
  // Attempts per open, at least 1: 1000 with file sharing, else 1.
  int16_t retryCount = 0;
  text::PathText listFileName;
  // Whether file sharing is installed, as the Env answered at start.
  bool sharing = true;
  // The folder of the snapshots, a path of this system: --state, else
  // KSRK_STATE; empty: KSRKSNAP in the main directory.
  std::string stateFolder;
  // Snapshots older than this many days go when a new one is written.
  int keepDays = 400;
  // --keep-going: a list line that fails is reported and the run goes on
  // with the next line, as the line before left the run.
  bool keepGoing = false;
};

// The one-character text of code 0 that -@ stores in both paths, so that
// they count as set.
inline constexpr char kPlaceholder[] = {'\0'};
inline constexpr std::string_view kPlaceholderText{kPlaceholder, 1};

// What a mode starts from: the settings and the job.
struct StartingPoint {
  RunSettings settings;
  bulletin::BulletinJob job;
};

// The settings as every mode takes them: sharing and the retry count from
// env (-R counts only with sharing), the main directory from -M or else
// "KS" (as it stands, in its own case), with the main directory rule; the
// job as the command gave it, a -W counted back from env's today.
StartingPoint StartUp(const Command& command, Env& env);

}  // namespace session
