#pragma once

// The periods of a run's jobs: today's snapshot of each board seen to once
// a run, the base snapshot of each job with a period, and what the run has
// to tell of its store on standard error. A store that cannot be read or
// written never ends the run: its jobs count from what can be had, at
// worst from today's own records (a period of 0 days, every gain 0).

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/stats_table.h"
#include "bbsdata/user_gains.h"
#include "io/opener.h"
#include "platform/clock.h"
#include "session/settings.h"
#include "snapshot/snapshot_file.h"
#include "snapshot/store.h"

namespace session {

struct Periods {
  // The stores whose today's snapshot this run has seen to.
  std::set<std::string> seenTo;
  // Snapshots found unsound, which the run reads no more.
  std::set<std::string> unsound;
  // The last base read, for the jobs after it.
  std::string basePath;
  std::shared_ptr<const snapshot::Snapshot> base;
  // Every base a job counted from, which the statistics gathered for later
  // jobs may still point to.
  std::vector<std::shared_ptr<const snapshot::Snapshot>> inUse;
  // The lines for standard error, each once, in the order met.
  std::vector<std::string> warnings;
};

// What a job with a period counts from.
struct PeriodBase {
  std::shared_ptr<const snapshot::Snapshot> snapshot;
  bbsdata::UserPeriod period;
};

// The board's store, as the settings name it.
snapshot::Store StoreOfSettings(const RunSettings& settings);

// Sees to today's snapshot of the board whose USERS.DAT lies in
// data_directory, once a run for each store: when the store has none of
// today, it is taken and written, and the snapshots older than the days
// kept removed. Gives today's snapshot when it was taken here (else
// nullptr). Reading USERS.DAT throws as the user pass does.
std::shared_ptr<const snapshot::Snapshot> SeeToTodaysSnapshot(
    Periods* periods, const io::Opener& opener, const RunSettings& settings,
    std::string_view data_directory, const platform::LocalTime& today);

// The base of a period of days (1 or more) for that board, today's
// snapshot seen to first.
PeriodBase BaseOfPeriod(Periods* periods, const io::Opener& opener,
                        const RunSettings& settings,
                        std::string_view data_directory,
                        const platform::LocalTime& today, int days);

}  // namespace session
