/*
 * Holds the shared name tables and empties them by assigning fresh ones.
 */
#include "bulletin/scan_state.h"

namespace bulletin {

NameTables g_names;

void ResetNameTables() { g_names = NameTables(); }

}  // namespace bulletin
