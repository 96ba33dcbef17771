#pragma once

#include <cstdint>

#include "bbsdata/records.h"
#include "platform/clock.h"

namespace bbsdata {

// One pass over USERS.DAT in the data directory: rebuilds the user section
// of g_stats from the users that pass the job's filters, aging every user
// on the day platform::Now() gives at the start of the pass. Every failure
// reports and ends the run; a file that ends inside a record is a reading
// error once the whole records before it have been processed.
void GatherUserStats();

// The user's age in whole years on the given day, from the MM/DD/YY pieces
// at fixed positions of the birth date (a piece that does not convert is
// 0). Two-digit years: the difference of the years is taken modulo 100, one
// less when the birthday has not been reached (the birthday itself counts
// as reached), and a result below 0 counts as 99. So the age is 0 to 99.
uint8_t UserAge(const UserRecord& user, const platform::LocalTime& today);

// Ratio D (656 / 506), I (630 / 628) or L (638 / 634); 0.0 when the divisor
// is 0.
double UserRatio(const UserRecord& user, char ratio);

}  // namespace bbsdata
