#include "bbsdata/records.h"

// Placeholder: enough to compile; the data work replaces it.

namespace bbsdata {

BbsConfig g_config;
SystemRecord g_system;

void ResetBbsRecords() {
  g_config = BbsConfig();
  g_system = SystemRecord();
}

BbsConfig DecodeBbsConfig(const unsigned char*) { return BbsConfig(); }
SystemRecord DecodeSystemRecord(const unsigned char*) { return SystemRecord(); }
UserRecord DecodeUserRecord(const unsigned char*) { return UserRecord(); }
HistoryRecord DecodeHistoryRecord(const unsigned char*) {
  return HistoryRecord();
}

}  // namespace bbsdata
