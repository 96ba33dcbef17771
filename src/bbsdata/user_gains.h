#pragma once

// Counters over a period: a user's gain since a base, the users of
// USERS.DAT as they stood on an earlier day. The same caller is the same
// record with the same name; a record that held another name then, or that
// the base does not have, gains its whole counters, and a counter lower
// than its base (reset by the sysop) gains its current value.
//
// A base keeps each record in a few bytes, one after the other:
//
//   1   the name's length, 0 to 36
//   ... the name: its first 36 characters, as holders keep it
//   39  counters A, B, C (2 bytes each), E, F (4), G, H (2), J, K, M, N
//       (4), P, Q (2) and R (1), little-endian, as USERS.DAT holds them

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/records.h"

namespace bbsdata {

constexpr size_t kBaseCounterBytes = 39;
constexpr size_t kBaseNameCapacity = 36;

// The counters of one user record, raw, as the record holds them.
struct UserCounters {
  uint16_t a = 0, b = 0, c = 0;
  int32_t e = 0, f = 0;
  uint16_t g = 0, h = 0;
  int32_t j = 0, k = 0, m = 0, n = 0;
  uint16_t p = 0, q = 0;
  uint8_t r = 0;
};

UserCounters CountersOf(const UserView& user);

// Writes counters into their places of a user record's bytes; no other
// byte changes.
void StoreCounters(const UserCounters& counters, unsigned char* record);

// Appends user's base record to records.
void AppendBaseRecord(const UserView& user, std::string* records);

// The users as they stood on the base day, by 0-based record index.
class UserBase {
 public:
  UserBase() = default;
  // Takes the size bytes of bytes from first on: count base records one
  // after the other. False (and an empty base) when they are not exactly
  // that many whole records.
  bool Index(std::string bytes, size_t first, size_t size, uint32_t count);
  // The same for bytes that owner keeps in place for as long as the base
  // (and every copy of it) lives.
  bool Index(std::shared_ptr<const void> owner, std::string_view bytes,
             size_t first, size_t size, uint32_t count);

  size_t size() const { return starts_.size(); }
  // Record i, below size().
  std::string_view NameAt(size_t i) const;
  UserCounters CountersAt(size_t i) const;
  // The kBaseCounterBytes bytes of record i's counters.
  const unsigned char* CounterBytesAt(size_t i) const;

 private:
  std::shared_ptr<const void> owner_;  // of bytes_
  std::string_view bytes_;
  std::vector<uint32_t> starts_;  // of each record in bytes_
};

// Each counter's gain from base to now: the difference when now is not
// lower, else now. A 32-bit gain beyond 2147483647 (from a negative base)
// is held at 2147483647.
UserCounters Gains(const UserCounters& now, const UserCounters& base);

// The counters that user, the record at 0-based index of USERS.DAT, has
// gained since base.
UserCounters GainsSince(const UserView& user, size_t index,
                        const UserBase& base);

// StoreCounters(GainsSince(user, index, base), record) by the pass's way:
// each gain from the bytes of the two records straight into its place.
void StoreGainsSince(const UserView& user, size_t index, const UserBase& base,
                     unsigned char* record);

// The record that the user pass reads for user over a period from base:
// user's own bytes (kUserRecordSize into out) with every counter its gain.
void GainRecord(const UserView& user, size_t index, const UserBase& base,
                unsigned char* out);

}  // namespace bbsdata
