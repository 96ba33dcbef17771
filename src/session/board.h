#pragma once

// The session of a run: its state, and reading the board into it with one
// set of messages, whichever mode asks. The run's state lives in one
// RunState that the mode owns; everything below gets what it uses from it
// as parameters.

#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/job.h"
#include "bulletin/names.h"
#include "console/console.h"
#include "io/opener.h"
#include "session/env.h"
#include "session/settings.h"

namespace session {

struct RunState {
  // The world: the real one, or a test's.
  Env* env = &RealEnv();
  // The screen the steps show their statuses on. A mode without a panel
  // never paints it.
  console::Console console;
  RunSettings settings;
  bulletin::BulletinJob job;
  bbsdata::BbsConfig config;
  bbsdata::SystemRecord system;
  bbsdata::StatsTable stats;
  bulletin::NameTables names;
  // With --keep-going, every list line that failed, as standard error lists
  // them at the end: "LISTFILE:LINE: message".
  std::vector<std::string> failedLines;

  // The opener of the run's settings, over its Env. While an open waits for
  // another process's lock, the status line says so; the status before
  // comes back once the open goes through.
  io::Opener Opener();
};

// Each step shows what it does on the status line, then does it; every
// failure throws (see failure.h) and ends the run.

// CONFIG.KS of the main directory, the multinode check (a Refusal when the
// board runs on several nodes and sharing is not installed), SYSTEM.DAT of
// its data directory.
void ReadBbsRecords(RunState& run);
// The user pass and the history pass for the current job. The user pass
// ages every user on the day it starts.
void RunUserPass(RunState& run);
void RunHistoryPass(RunState& run);
// The whole board: the records, then both passes.
void ReadBoard(RunState& run);

}  // namespace session
