#pragma once

namespace bbsdata {

// Reads CONFIG.KS from the main directory into g_config, makes the
// multinode check, then reads SYSTEM.DAT from the data directory into
// g_system. Every failure reports and ends the run.
void ReadBbsConfig();

}  // namespace bbsdata
