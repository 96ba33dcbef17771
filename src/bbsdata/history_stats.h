#pragma once

#include "bbsdata/records.h"

namespace bbsdata {

// One pass over HISTORY.DAT in the data directory: rebuilds the history
// section of g_stats from the days on or after the job's date to ignore.
// Every failure reports and ends the run.
void GatherHistoryStats();

// True when the day counts: no date to ignore, or the day's date is on or
// after it. The MM, DD and YY pieces at fixed positions are compared as
// unsigned 16-bit numbers (0 when they do not convert), year first; a year
// below 80 stands for 20xx and ranks after 80 to 99.
bool IsDayCounted(const HistoryRecord& day);

}  // namespace bbsdata
