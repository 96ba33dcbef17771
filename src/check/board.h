#pragma once

// The board that a run would read, for the checks that judge a template
// against today's values: its statistics as a run with the same filters
// finds them, and the clock.

#include <memory>
#include <string_view>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/codes.h"
#include "bulletin/job.h"
#include "bulletin/names.h"
#include "io/opener.h"
#include "platform/clock.h"

namespace check {

struct Board {
  bbsdata::StatsTable stats;
  bbsdata::SystemRecord system;
  bulletin::BulletinJob job;
  // The checker knows the names' lengths only; the codes that show names
  // are measured by those.
  bulletin::NameTables names;
  platform::LocalTime now;

  bulletin::CodeSources Sources() const {
    return bulletin::CodeSources{stats, system, job, names};
  }
};

// Reads CONFIG.KS in main_directory (empty for the current directory, else
// ending with its separator) and the data files it names, with the
// filters of job, as a run does. Returns nullptr when any of them cannot
// be read: the checker then judges without today's values.
std::unique_ptr<Board> ReadBoard(const io::Opener& opener,
                                 std::string_view main_directory,
                                 const bulletin::BulletinJob& job,
                                 const platform::LocalTime& now);

}  // namespace check
