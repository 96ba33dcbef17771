#pragma once

// The user pass: one pass over USERS.DAT that counts the users a job asks
// for, finds the best value of every user counter and who holds it, ranks
// the users of every counter to place 99 and adds up the counters.

#include <cstdint>
#include <string_view>
#include <vector>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bbsdata/user_gains.h"
#include "io/opener.h"
#include "platform/clock.h"

namespace bbsdata {

// Which users count. A user flagged out (bit 0 or 1 of the flag byte) never
// does.
struct UserFilter {
  // Users at this level or lower are left out (so level 0 always is).
  uint8_t lowSecurityLevel = 0;
  // Users at this level or higher are left out; 0 means no upper limit.
  uint8_t highSecurityLevel = 0;
  // The least divisor with which a user ranks for a ratio and can hold it
  // (calls for D, door sessions for I, points earned for L); 0: any.
  int32_t ratioFloor = 0;
  // With a base, every counter is the user's gain since it (GainsSince);
  // without one (nullptr), the counter as it stands.
  const UserBase* base = nullptr;

  // Filters that count the same users are equal.
  friend bool operator==(const UserFilter&, const UserFilter&) = default;
};

// Reads USERS.DAT in data_directory (used as stored, with its separator)
// and gives the user section of the users that pass filter, every user aged
// on today, every counter its gain since the filter's base when it has one.
// The levels, flags and ages are those of today's records either way. A failure
// throws as io::Opener::Open and io::NextRecords do; a file that ends
// inside a record is a reading error once the whole records before it have
// been processed.
UserSection GatherUserStats(const io::Opener& opener,
                            std::string_view data_directory,
                            const UserFilter& filter,
                            const platform::LocalTime& today);

// GatherUserStats for several jobs (1 to kJobsPerRead filters) from one
// read of the file: the section of each filter, in the order of filters,
// as GatherUserStats gives it. A filter with a ratio floor or a base is
// gathered by a read of its own. Fails as GatherUserStats does.
std::vector<UserSection> GatherUserStatsForJobs(
    const io::Opener& opener, std::string_view data_directory,
    const std::vector<UserFilter>& filters, const platform::LocalTime& today);

// The plain way of the pass, which gives the same section by a faster way
// (the passes fuzzer compares the two): starting from UserSection(), each
// user who counts, with the age AgeOn gives, is offered in file order:
// counted, each value offered to its maximum, which only a strictly
// greater value replaces, ranked by RankPlainly and added to its sum; a
// ratio only when its divisor reaches ratio_floor (any, for 0).
// FinishUserSection ends the section: the youngest age is 0 when the
// youngest has no name (or nobody counted).
void OfferUser(const UserView& user, uint8_t age, int32_t ratio_floor,
               UserSection* section);
void FinishUserSection(UserSection* section);

// Whether the divisor of ratio letter (D, I or L) of user reaches floor:
// always for a floor of 0.
bool RatioRanks(const UserView& user, char letter, int32_t floor);

// Whether the user counts under filter.
bool UserCounts(const UserView& user, const UserFilter& filter);

}  // namespace bbsdata
