#pragma once

// The session of a run: its state, and reading the board into it with one
// set of messages, whichever mode asks. The run's state lives in one
// RunState that the mode owns; everything below gets what it uses from it
// as parameters.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/day_window.h"
#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bbsdata/user_stats.h"
#include "bulletin/job.h"
#include "bulletin/names.h"
#include "console/console.h"
#include "io/opener.h"
#include "platform/clock.h"
#include "session/env.h"
#include "session/list_ahead.h"
#include "session/periods.h"
#include "session/settings.h"

namespace session {

// What the last read of the users and the last read of the days gathered
// for the jobs of the lines ahead, so that a later pass of one of them takes
// its section from here instead of reading the file again. Emptied when
// the records of a main directory are read: the sections belong to the
// files of the directory before.
struct GatheredStats {
  std::vector<bbsdata::UserFilter> userFilters;
  std::vector<bbsdata::UserSection> userSections;  // one for each filter
  platform::LocalTime usersDay;    // the day the users were aged on
  std::vector<std::string> dates;  // dates to ignore
  std::vector<bbsdata::HistorySection> daySections;  // one for each date
};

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
  GatheredStats gathered;
  // The list file of a list run, whose lines ahead a pass gathers the jobs
  // of; none otherwise.
  ListAhead* listAhead = nullptr;
  // How many lines of the list file a pass looks at for jobs to gather
  // (see ListAhead); 0 makes every pass read for its own job alone.
  size_t listLinesAhead = ListAhead::kMostLinesAhead;
  // The snapshots of the jobs with a period, and what the run tells of
  // them on standard error.
  Periods periods;
  // The counted days the history pass keeps: the latest that a strip can
  // show, or every one for the modes that list them all.
  size_t daysKept = bbsdata::kStripDays;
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
// ages every user on the day it starts. A pass whose job the last read of
// its file gathered takes that job's section; any other reads the file
// once for the job and for those of the list lines ahead (see ListAhead),
// at most kJobsPerRead in all. Either way the status line says that the
// file is read, as for every pass.
void RunUserPass(RunState& run);
void RunHistoryPass(RunState& run);
// The whole board: the records, then both passes.
void ReadBoard(RunState& run);

}  // namespace session
