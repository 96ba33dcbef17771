/*
 * Keeps a board's snapshots as one file a day in one folder: it finds the folder, lists the days
 * in it, reads, writes and prunes files, and picks the one a period counts from. A job lists the
 * days first and hands that list to PruneSnapshots and ReadBase, which open files by day. Failures
 * are not thrown but added to the caller's warnings, with an empty or false result, so that the
 * run can go on. Nothing is remembered between calls; a Store is just the folder's path.
 */
#include "snapshot/store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/directory.h"
#include "platform/dos_path.h"
#include "platform/file.h"
#include "text/short_string.h"

namespace snapshot {
namespace {

std::string Cause(int error_number) { return std::strerror(error_number); }

// Strict, as std::sort requires: a day is not earlier than itself.
bool Earlier(const Day& a, const Day& b) { return DaysBetween(a, b) > 0; }

}  // namespace

Store StoreOf(std::string_view main_directory, std::string_view state_folder) {
  if (!state_folder.empty()) {
    // Trailing slashes go, since SnapshotPath adds its own: "/snaps//" becomes "/snaps". A lone
    // "/" stays, as the root.
    std::string folder(state_folder);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return Store{folder};
  }
  // The main directory ends with its separator unless it is empty.
  std::string folder = platform::HostPathFor(main_directory);
  // A main directory of full length may have had no room for its separator, so it is added here.
  // An empty path gets none, as "/" would make it the root.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') {
    folder += '/';
  }
  folder += kDefaultFolder;
  return Store{folder};
}

std::string SnapshotPath(const Store& store, const Day& day) {
  return store.folder + "/" + DayName(day) + ".snp";
}

std::vector<Day> ListDays(const Store& store, std::vector<Warning>* warnings) {
  std::vector<std::string> names;
  int error_number = 0;
  std::vector<Day> days;
  if (!platform::ListDirectory(store.folder, &names, &error_number)) {
    // A folder not there (yet) holds no snapshot; writing one says why.
    if (error_number != ENOENT && error_number != ENOTDIR) {
      warnings->push_back(
          Warning{store.folder, "cannot be read: " + Cause(error_number)});
    }
    return days;
  }
  for (const std::string& name : names) {
    // Files with other names are passed over without a warning.
    if (std::optional<Day> day = DayOfFileName(name)) days.push_back(*day);
  }
  std::sort(days.begin(), days.end(), Earlier);
  return days;
}

std::optional<Snapshot> ReadSnapshot(const Store& store, const Day& day,
                                     std::vector<Warning>* warnings) {
  const std::string path = SnapshotPath(store, day);
  // Mapped rather than read: a snapshot is as large as a tenth of the
  // users file, and it is never changed in place.
  auto file = std::make_shared<platform::WholeFile>();
  int error_number = 0;
  if (!platform::MapWholeFile(path, file.get(), &error_number)) {
    warnings->push_back(
        Warning{path, "cannot be read: " + Cause(error_number) + "; skipped"});
    return std::nullopt;
  }
  std::string problem;
  // Taken before file is moved into the decoder, after which file is null. The mapping then lives
  // as long as the snapshot that refers to it.
  const std::string_view bytes = file->bytes();
  std::optional<Snapshot> snapshot =
      DecodeSnapshot(std::move(file), bytes, &problem);
  // A file copied or renamed to another day has a good checksum but would give the period a wrong
  // first day.
  if (snapshot && !(snapshot->day == day)) {
    problem = "holds the snapshot of " + DayName(snapshot->day);
    snapshot.reset();
  }
  if (!snapshot) warnings->push_back(Warning{path, problem + "; skipped"});
  return snapshot;
}

// The steps stop at the first that fails, so error_number holds that step's cause. The snapshot
// counts as written only once CommitFile has succeeded.
bool WriteSnapshot(const Store& store, const Day& day, std::string_view bytes,
                   std::vector<Warning>* warnings) {
  int error_number = 0;
  platform::File file;
  const bool written =
      platform::MakeDirectory(store.folder, &error_number) &&
      platform::TryOpenHostPath(SnapshotPath(store, day),
                                platform::OpenMode::kWriteDenyAll, &file,
                                &error_number) &&
      platform::WriteBytes(&file, bytes.data(), bytes.size(), &error_number) &&
      platform::CommitFile(&file, &error_number);
  if (!written) {
    warnings->push_back(Warning{
        store.folder, "cannot be written: " + Cause(error_number) +
                          "; no snapshot of " + DayName(day) + " is kept"});
  }
  return written;
}

void PruneSnapshots(const Store& store, const std::vector<Day>& days,
                    const Day& today, int keep_days,
                    std::vector<Warning>* warnings) {
  for (const Day& day : days) {
    // With 3 days kept and today the 6th, the 3rd is 3 days old and stays, while the 2nd goes.
    // Days after today have a negative age and stay too.
    if (DaysBetween(day, today) <= keep_days) continue;
    // Only what is sure to be a snapshot of ours goes.
    if (!ReadSnapshot(store, day, warnings)) continue;
    int error_number = 0;
    if (!platform::RemoveFile(SnapshotPath(store, day), &error_number)) {
      warnings->push_back(Warning{SnapshotPath(store, day),
                                  "cannot be removed: " + Cause(error_number)});
    }
  }
}

// Orders the days by how well they serve as the base. First come those at least n days old, newest
// first, as the nearest to the period asked for; then the younger ones, oldest first, for the
// longest period left. With days 1 to 9, today the 9th and n 7, that gives 2, 1, 3, 4 and so on to
// 9. Days after today are left out.
std::vector<Day> BaseCandidates(const std::vector<Day>& days, const Day& today,
                                int n) {
  std::vector<Day> old_enough, younger;
  for (const Day& day : days) {
    const int64_t age = DaysBetween(day, today);
    if (age >= n) {
      old_enough.push_back(day);
    } else if (age >= 0) {
      younger.push_back(day);
    }
  }
  std::sort(old_enough.begin(), old_enough.end(),
            [](const Day& a, const Day& b) { return Earlier(b, a); });
  std::sort(younger.begin(), younger.end(), Earlier);
  old_enough.insert(old_enough.end(), younger.begin(), younger.end());
  return old_enough;
}

// Reads candidates only until one is sound; each bad one before it leaves its warning. With days 1
// to 3, today the 3rd, n 1 and the 2nd damaged, the 1st is the base. Gives nothing when no
// candidate can be read.
std::optional<Snapshot> ReadBase(const Store& store,
                                 const std::vector<Day>& days, const Day& today,
                                 int n, std::vector<Warning>* warnings) {
  for (const Day& day : BaseCandidates(days, today, n)) {
    if (std::optional<Snapshot> base = ReadSnapshot(store, day, warnings)) {
      return base;
    }
  }
  return std::nullopt;
}

}  // namespace snapshot
