#pragma once

#include <cstdint>

#include "bbsdata/records.h"
#include "platform/clock.h"

namespace bbsdata {

// One pass over USERS.DAT in the data directory: rebuilds the user section
// of g_stats from the users that pass the job's filters. Every failure
// reports and ends the run.
void GatherUserStats();

// The user's age in whole years on the given day, from the MM/DD/YY pieces
// at fixed positions of the birth date.
uint8_t UserAge(const UserRecord& user, const platform::LocalTime& today);

// Ratio D (656 / 506), I (630 / 628) or L (638 / 634); 0.0 when the divisor
// is 0.
double UserRatio(const UserRecord& user, char ratio);

}  // namespace bbsdata
