#pragma once

// The store of a board's snapshots: one folder, one file a day named by its
// date ("2026-12-15.snp"). A snapshot is written as a bulletin is: whole,
// beside its final name, flushed and renamed, so that a crash or a full
// disk leaves the earlier ones as they were. A damaged snapshot, one of
// another program or of a later format version, is named in a warning and
// skipped, and never removed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "snapshot/snapshot_file.h"

namespace snapshot {

// The folder's name in the main directory when no other is given.
constexpr std::string_view kDefaultFolder = "KSRKSNAP";
// How many days back snapshots are kept by default: a year's period and
// some.
constexpr int kDefaultKeepDays = 400;

struct Store {
  std::string folder;  // a host path, without a final "/"
};

// The store of a board: state_folder, a path of this system as it stands,
// when it is not empty; else KSRKSNAP in the main directory, a DOS path (an
// empty one is the current directory).
Store StoreOf(std::string_view main_directory, std::string_view state_folder);

// The host path of day's snapshot in store.
std::string SnapshotPath(const Store& store, const Day& day);

// What a run tells the sysop about the store on standard error: the file
// or folder, and what became of it ("checksum does not match; skipped").
struct Warning {
  std::string path;
  std::string text;
};

// The days of the store's snapshots, oldest first, by their file names; a
// store that does not exist yet has none. A folder that cannot be read is
// a warning.
std::vector<Day> ListDays(const Store& store, std::vector<Warning>* warnings);

// Day's snapshot; nothing, and a warning, when it cannot be read or is not
// a sound snapshot of that day.
std::optional<Snapshot> ReadSnapshot(const Store& store, const Day& day,
                                     std::vector<Warning>* warnings);

// Writes the snapshot file bytes as day's, creating the folder when it is
// missing. False, and a warning naming the folder, when it cannot be
// written; nothing of the new file is left then.
bool WriteSnapshot(const Store& store, const Day& day, std::string_view bytes,
                   std::vector<Warning>* warnings);

// Removes the snapshots of days taken more than keep_days days before
// today; one that is not sound stays (and is a warning), and so does one
// that cannot be removed (a warning).
void PruneSnapshots(const Store& store, const std::vector<Day>& days,
                    const Day& today, int keep_days,
                    std::vector<Warning>* warnings);

// The base of a period of n days: the newest of days taken n or more days
// before today or, when there is none, the oldest; days after today never
// are. Each is read in that order of choice, and the first sound one
// counts, the others are warnings. Nothing when none can be read.
std::optional<Snapshot> ReadBase(const Store& store,
                                 const std::vector<Day>& days, const Day& today,
                                 int n, std::vector<Warning>* warnings);

// The days of days in the order ReadBase tries them.
std::vector<Day> BaseCandidates(const std::vector<Day>& days, const Day& today,
                                int n);

}  // namespace snapshot
