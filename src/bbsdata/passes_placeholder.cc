#include "bbsdata/config_files.h"
#include "bbsdata/history_stats.h"
#include "bbsdata/user_stats.h"

// Placeholder: enough to compile; the data work replaces this file.

namespace bbsdata {

void ReadBbsConfig() {}
void GatherUserStats() {}
uint8_t UserAge(const UserRecord&, const platform::LocalTime&) { return 0; }
double UserRatio(const UserRecord&, char) { return 0.0; }
void GatherHistoryStats() {}
bool IsDayCounted(const HistoryRecord&) { return true; }

}  // namespace bbsdata
