#pragma once

// Taking a snapshot: every record of USERS.DAT, in file order, whatever
// its level or flags, since a job's filters are those of the day it runs.

#include <string>
#include <string_view>

#include "io/opener.h"
#include "snapshot/snapshot_file.h"

namespace snapshot {

// The snapshot file of USERS.DAT in data_directory (used as stored, with
// its separator) as it stands, taken on day. A failure throws as the user
// pass's does; a file that ends inside a record is a reading error.
std::string TakeSnapshot(const io::Opener& opener,
                         std::string_view data_directory, const Day& day);

}  // namespace snapshot
