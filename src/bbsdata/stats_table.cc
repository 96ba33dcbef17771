#include "bbsdata/stats_table.h"

namespace bbsdata {

StatsTable g_stats;

void ResetStatsTable() {
  g_stats = StatsTable();
  g_stats.user.s = 0;  // every program-wide value starts zeroed
}

}  // namespace bbsdata
