#pragma once

// The two single-record files of a main directory: CONFIG.KS, which names
// the data directory, and SYSTEM.DAT in that data directory. Only the first
// record of each is read. A failure throws as io::ReadSingleRecord does.

#include <string_view>

#include "bbsdata/records.h"
#include "io/opener.h"

namespace bbsdata {

// Reads CONFIG.KS in main_directory (empty for the current directory, else
// ending with its separator).
BbsConfig ReadBbsConfig(const io::Opener& opener,
                        std::string_view main_directory);

// Reads SYSTEM.DAT in data_directory, which is used as stored: it carries
// its own separator.
SystemRecord ReadSystemRecord(const io::Opener& opener,
                              std::string_view data_directory);

}  // namespace bbsdata
