/*
 * Builds and reads the bytes of a snapshot file, and turns days into its file names and back. The
 * encoder writes a header with zeros for the record count and size, appends a record per user, and
 * at the end fills in both and adds the checksum. DecodeSnapshot checks magic, length, version,
 * size and checksum before it trusts the day or the records. Each refusal sets *problem and gives
 * nothing, so a caller never gets part of a snapshot. The decoded users refer to the file's bytes,
 * which a shared owner keeps alive.
 */
#include "snapshot/snapshot_file.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "bbsdata/dates.h"
#include "snapshot/checksum.h"

namespace snapshot {
namespace {

void Put16(uint16_t value, std::string* out) {
  out->push_back(static_cast<char>(value & 0xFF));
  out->push_back(static_cast<char>(value >> 8));
}

void Put32(uint32_t value, std::string* out) {
  for (int i = 0; i < 4; ++i) {
    out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

// Overwrites four bytes that must already be in *out; it does not lengthen it.
void Set32(uint32_t value, size_t at, std::string* out) {
  for (int i = 0; i < 4; ++i) {
    (*out)[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

// Works from the highest byte down: EA 07 gives 0x07, then 0x07EA, 2026. It checks no bounds, so
// the caller must know that at + size lies within bytes.
uint32_t Get(std::string_view bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

bool IsRealDay(const Day& d) {
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.day > kDays[d.month - 1]) return false;
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  // The table allows 29 days in February, so only the 29th needs the leap rule: 2024 and 2000 have
  // one, 1900 and 2026 do not.
  return d.month != 2 || d.day < 29 || leap;
}

}  // namespace

Day DayOf(const platform::LocalTime& time) {
  return Day{time.year, time.month, time.day};
}

int64_t DaysBetween(const Day& earlier, const Day& later) {
  return bbsdata::DayNumber(later.year, later.month, later.day) -
         bbsdata::DayNumber(earlier.year, earlier.month, earlier.day);
}

std::string DayName(const Day& day) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d-%02d-%02d", day.year, day.month,
                day.day);
  return name;
}

std::optional<Day> DayOfFileName(std::string_view name) {
  // YYYY-MM-DD.snp
  if (name.size() != 14 || name.substr(10) != ".snp" || name[4] != '-' ||
      name[7] != '-') {
    return std::nullopt;
  }
  // Gives -1 for a character that is no digit, which IsRealDay then refuses as a year, month or
  // day.
  auto number = [&](size_t at, size_t size) {
    int value = 0;
    for (size_t i = at; i < at + size; ++i) {
      if (name[i] < '0' || name[i] > '9') return -1;
      value = value * 10 + (name[i] - '0');
    }
    return value;
  };
  const Day day{number(0, 4), number(5, 2), number(8, 2)};
  if (!IsRealDay(day)) return std::nullopt;
  return day;
}

// Magic, version and day fill 8 + 2 + 2 + 1 + 1 = 14 bytes, which puts the two zero fields at
// offsets 14 and 18, where Finish expects them.
SnapshotEncoder::SnapshotEncoder(const Day& day) : day_(day) {
  bytes_.append(kMagic);
  Put16(kFormatVersion, &bytes_);
  Put16(static_cast<uint16_t>(day.year), &bytes_);
  bytes_.push_back(static_cast<char>(day.month));
  bytes_.push_back(static_cast<char>(day.day));
  Put32(0, &bytes_);  // the records and their bytes, set by Finish
  Put32(0, &bytes_);
}

void SnapshotEncoder::Add(const bbsdata::UserView& user) {
  bbsdata::AppendBaseRecord(user, &bytes_);
  ++records_;
}

// Both fields are set before the sums are taken, so the checksum covers them. One user named ANN
// makes a record of 1 + 3 + 39 = 43 bytes and a file of 73. The bytes are moved out, so an encoder
// serves for one file.
std::string SnapshotEncoder::Finish() {
  Set32(records_, 14, &bytes_);
  Set32(static_cast<uint32_t>(bytes_.size() - kHeaderSize), 18, &bytes_);
  const Checksum sum = ChecksumOf(bytes_);
  Put32(sum.a, &bytes_);
  Put32(sum.b, &bytes_);
  return std::move(bytes_);
}

std::optional<Snapshot> DecodeSnapshot(std::string bytes,
                                       std::string* problem) {
  auto owned = std::make_shared<const std::string>(std::move(bytes));
  // The view is taken before owned is moved away; the string itself stays where it is, so the view
  // holds.
  const std::string_view view = *owned;
  return DecodeSnapshot(std::move(owned), view, problem);
}

std::optional<Snapshot> DecodeSnapshot(std::shared_ptr<const void> owner,
                                       std::string_view bytes,
                                       std::string* problem) {
  if (bytes.size() < kMagic.size() ||
      bytes.substr(0, kMagic.size()) != kMagic) {
    *problem = "not a snapshot";
    return std::nullopt;
  }
  if (bytes.size() < kHeaderSize + kTrailerSize) {
    *problem = "cut short";
    return std::nullopt;
  }
  // Checked before size and checksum, so that a file of a later layout is reported by its version
  // and not as damaged.
  const uint32_t version = Get(bytes, 8, 2);
  if (version != kFormatVersion) {
    *problem = "format version " + std::to_string(version) +
               ", which this program does not read";
    return std::nullopt;
  }
  const uint32_t size = Get(bytes, 18, 4);
  // The length check above keeps this subtraction from wrapping below zero.
  if (bytes.size() - kHeaderSize - kTrailerSize != size) {
    *problem = bytes.size() - kHeaderSize - kTrailerSize < size
                   ? "cut short"
                   : "longer than its header says";
    return std::nullopt;
  }
  const std::string_view covered = bytes.substr(0, bytes.size() - kTrailerSize);
  const Checksum stored{Get(bytes, covered.size(), 4),
                        Get(bytes, covered.size() + 4, 4)};
  if (ChecksumOf(covered) != stored) {
    *problem = "checksum does not match";
    return std::nullopt;
  }
  Snapshot snapshot;
  snapshot.day = Day{static_cast<int>(Get(bytes, 10, 2)),
                     static_cast<int>(Get(bytes, 12, 1)),
                     static_cast<int>(Get(bytes, 13, 1))};
  const uint32_t count = Get(bytes, 14, 4);
  if (!IsRealDay(snapshot.day) ||
      !snapshot.users.Index(std::move(owner), bytes, kHeaderSize, size,
                            count)) {
    *problem = "records do not match its header";
    return std::nullopt;
  }
  return snapshot;
}

}  // namespace snapshot
