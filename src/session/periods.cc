/*
 * Picks the snapshot a period's gains are measured from, first taking today's if the store has
 * none. BaseOfPeriod sees to today's snapshot, lists the days on hand, tries the candidates in
 * order and falls back to today's own records. Periods carries the state from job to job: folders
 * seen to, paths found unsound, the last base read, the snapshots in use and the warnings
 * gathered.
 */
#include "session/periods.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "snapshot/take_snapshot.h"

namespace session {
namespace {

void Warn(Periods* periods, const std::vector<snapshot::Warning>& found) {
  for (const snapshot::Warning& warning : found) {
    std::string line = "ksrk: " + warning.path + ": " + warning.text;
    // Jobs list the same store again, so a repeated problem is noted once, in order of first
    // appearance.
    if (std::find(periods->warnings.begin(), periods->warnings.end(), line) ==
        periods->warnings.end()) {
      periods->warnings.push_back(std::move(line));
    }
  }
}

// A snapshot this run took of day.
std::shared_ptr<const snapshot::Snapshot> Decoded(const std::string& bytes,
                                                  const snapshot::Day& day) {
  std::string problem;
  std::optional<snapshot::Snapshot> decoded =
      snapshot::DecodeSnapshot(bytes, &problem);
  // What was encoded here decodes; should it not, nobody gains anything.
  if (!decoded) decoded = snapshot::Snapshot{day, {}};
  return std::make_shared<const snapshot::Snapshot>(std::move(*decoded));
}

// The first sound snapshot of the candidates, the one kept from an earlier
// job first of all.
std::shared_ptr<const snapshot::Snapshot> FirstSound(
    Periods* periods, const snapshot::Store& store,
    const std::vector<snapshot::Day>& candidates) {
  for (const snapshot::Day& day : candidates) {
    const std::string path = snapshot::SnapshotPath(store, day);
    // The path includes the store, so a base kept from another main directory does not match. The
    // kept base is returned only when its day comes up; a sound candidate ahead of it wins.
    if (periods->base != nullptr && periods->basePath == path) {
      return periods->base;
    }
    // A snapshot that failed to read is not tried again by later jobs.
    if (periods->unsound.count(path) != 0) continue;
    std::vector<snapshot::Warning> found;
    std::optional<snapshot::Snapshot> read =
        snapshot::ReadSnapshot(store, day, &found);
    Warn(periods, found);
    if (!read) {
      periods->unsound.insert(path);
      continue;
    }
    periods->basePath = path;
    periods->base =
        std::make_shared<const snapshot::Snapshot>(std::move(*read));
    return periods->base;
  }
  return nullptr;
}

}  // namespace

snapshot::Store StoreOfSettings(const RunSettings& settings) {
  return snapshot::StoreOf(settings.mainDirectory.view(), settings.stateFolder);
}

std::shared_ptr<const snapshot::Snapshot> SeeToTodaysSnapshot(
    Periods* periods, const io::Opener& opener, const RunSettings& settings,
    std::string_view data_directory, const platform::LocalTime& today) {
  const snapshot::Store store = StoreOfSettings(settings);
  // The folder is marked before the work starts, so each folder gets one attempt. Null means only
  // that nothing was taken in this call.
  if (!periods->seenTo.insert(store.folder).second) return nullptr;
  const snapshot::Day day = snapshot::DayOf(today);
  std::vector<snapshot::Warning> found;
  std::vector<snapshot::Day> days = snapshot::ListDays(store, &found);
  std::shared_ptr<const snapshot::Snapshot> taken;
  if (std::find(days.begin(), days.end(), day) == days.end()) {
    const std::string bytes =
        snapshot::TakeSnapshot(opener, data_directory, day);
    // Decoded before the write, so the caller has today's records even when the store cannot be
    // written.
    taken = Decoded(bytes, day);
    // Pruning waits for a successful write, and the new day joins the list first because the
    // listing predates it.
    if (snapshot::WriteSnapshot(store, day, bytes, &found)) {
      days.push_back(day);
      snapshot::PruneSnapshots(store, days, day, settings.keepDays, &found);
    }
  }
  Warn(periods, found);
  return taken;
}

PeriodBase BaseOfPeriod(Periods* periods, const io::Opener& opener,
                        const RunSettings& settings,
                        std::string_view data_directory,
                        const platform::LocalTime& today, int days) {
  // This comes before the listing below, which then reflects both the new snapshot and the
  // pruning.
  std::shared_ptr<const snapshot::Snapshot> taken =
      SeeToTodaysSnapshot(periods, opener, settings, data_directory, today);
  const snapshot::Store store = StoreOfSettings(settings);
  const snapshot::Day day = snapshot::DayOf(today);
  std::vector<snapshot::Warning> found;
  const std::vector<snapshot::Day> kept = snapshot::ListDays(store, &found);
  Warn(periods, found);
  PeriodBase base;
  base.snapshot =
      FirstSound(periods, store, snapshot::BaseCandidates(kept, day, days));
  // taken is null when an earlier job already saw to this folder; the records are then read
  // afresh.
  if (base.snapshot == nullptr) {
    // No snapshot to be had: today's own records, every gain 0.
    base.snapshot =
        taken != nullptr
            ? taken
            : Decoded(snapshot::TakeSnapshot(opener, data_directory, day), day);
  }
  // Compares pointers, not contents, so a base shared by several jobs is held once and outlives
  // its replacement in periods->base.
  if (std::find(periods->inUse.begin(), periods->inUse.end(), base.snapshot) ==
      periods->inUse.end()) {
    periods->inUse.push_back(base.snapshot);
  }
  const snapshot::Day& from = base.snapshot->day;
  // The length comes from the base actually found, not from days: if 7 were asked for and the base
  // is 5 days old, the period says 5.
  base.period = bbsdata::UserPeriod{
      true, from.year, from.month, from.day,
      static_cast<int32_t>(snapshot::DaysBetween(from, day))};
  return base;
}

}  // namespace session
