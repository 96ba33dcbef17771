#pragma once

// A snapshot file: the users of USERS.DAT as they stood on one day, each
// record's name and raw counters, from which a later job counts the gains
// of a period. Every number is little-endian:
//
//   offset  size  field
//        0     8  "KSRKSNAP"
//        8     2  format version, 1
//       10     2  year of the day taken (such as 2026)
//       12     1  month, 1 to 12
//       13     1  day, 1 to 31
//       14     4  the records, one per record of USERS.DAT in file order
//       18     4  the bytes of the records that follow
//       22   ...  the records, as a base keeps them (bbsdata/user_gains.h):
//                   1  the name's length, 0 to 36
//                 ...  the name: its first 36 characters, as holders keep it
//                  39  counters A, B, C (2 bytes each), E, F (4), G, H (2),
//                      J, K, M, N (4), P, Q (2), R (1), as USERS.DAT
//                      holds them
//      end     8  the checksum of every byte before it (checksum.h): its
//                 sums A and B, 4 bytes each
//
// A reader takes version 1 and refuses any other: a later version may lay
// out its records otherwise.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bbsdata/records.h"
#include "bbsdata/user_gains.h"
#include "platform/clock.h"

namespace snapshot {

constexpr std::string_view kMagic = "KSRKSNAP";
constexpr uint16_t kFormatVersion = 1;
constexpr size_t kHeaderSize = 22;
constexpr size_t kTrailerSize = 8;

// A day of the calendar, as a snapshot is taken on and named by.
struct Day {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const Day&, const Day&) = default;
};

Day DayOf(const platform::LocalTime& time);
// The days from earlier to later (negative when later comes first).
int64_t DaysBetween(const Day& earlier, const Day& later);
// "2026-12-15".
std::string DayName(const Day& day);
// The day of a snapshot's file name, "2026-12-15.snp"; nothing for any other
// name (a real date only).
std::optional<Day> DayOfFileName(std::string_view name);

// Builds a snapshot file, record after record.
class SnapshotEncoder {
 public:
  explicit SnapshotEncoder(const Day& day);
  void Add(const bbsdata::UserView& user);
  // The whole file.
  std::string Finish();

 private:
  Day day_;
  uint32_t records_ = 0;
  std::string bytes_;
};

// What a snapshot file holds.
struct Snapshot {
  Day day;
  bbsdata::UserBase users;
};

// Reads a snapshot file's bytes. Nothing, with *problem set to what is
// wrong ("checksum does not match", "is format version 2, which this
// program does not read"), when they are not a whole snapshot of a version
// this program reads.
std::optional<Snapshot> DecodeSnapshot(std::string bytes, std::string* problem);
// The same for bytes that owner keeps in place for as long as the snapshot
// (and every copy of it) lives: the snapshot's users refer to them.
std::optional<Snapshot> DecodeSnapshot(std::shared_ptr<const void> owner,
                                       std::string_view bytes,
                                       std::string* problem);

}  // namespace snapshot
