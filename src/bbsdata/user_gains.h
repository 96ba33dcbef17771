#pragma once

// Counters over a period: a user's gain since a base, the users of
// USERS.DAT as they stood on an earlier day. The same caller is the same
// record with the same name; a record that held another name then, or that
// the base does not have, gains its whole counters, and a counter lower
// than its base (reset by the sysop) gains its current value.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bbsdata/records.h"
#include "text/short_string.h"

namespace bbsdata {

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

// Writes counters into their places of a user record's bytes.
void StoreCounters(const UserCounters& counters, unsigned char* record);

// One record of a base: the name it held (its first 36 characters, as
// holders keep it) and its counters.
struct BaseUser {
  text::NameText name;
  UserCounters counters;
};

// The users as they stood on the base day, by 0-based record index.
struct UserBase {
  std::vector<BaseUser> users;
};

// Each counter's gain from base to now: the difference when now is not
// lower, else now. A 32-bit gain beyond 2147483647 (from a negative base)
// is held at 2147483647.
UserCounters Gains(const UserCounters& now, const UserCounters& base);

// The record that the user pass reads for user, the record at 0-based
// index of USERS.DAT, over a period from base: user's own bytes with every
// counter its gain. out holds kUserRecordSize bytes.
void GainRecord(const UserView& user, size_t index, const UserBase& base,
                unsigned char* out);

}  // namespace bbsdata
