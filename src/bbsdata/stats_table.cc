#include "bbsdata/stats_table.h"

namespace bbsdata {
namespace {

// Every program-wide value starts zeroed; the 255 of the youngest age is the
// start of a user pass only.
StatsTable ZeroedTable() {
  StatsTable table;
  table.user.s = 0;
  return table;
}

}  // namespace

StatsTable g_stats = ZeroedTable();

void ResetStatsTable() { g_stats = ZeroedTable(); }

}  // namespace bbsdata
