#pragma once

// The statistics of a run as one JSON document, for a web page or a
// script: the board, the filters as applied, the counts, shares and ages,
// for every user counter and every daily counter its leader, its places 1
// to N that have an entry (an array, in order), and its total and average
// where the codes have one, and every counted day with its counters.
// Every number is written as the code that shows it in a template writes
// it (so a ratio has its one decimal, rounded as there), and every text (a
// name, a date, a path) as UTF-8 from code page 437. The document is
// version 2 of the schema share/ksrk/ksrk-stats.schema.json, which the
// README explains field by field.

#include <string>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/job.h"
#include "platform/clock.h"
#include "session/settings.h"

namespace modes {

struct StatsDocumentSources {
  const session::RunSettings& settings;
  const bulletin::BulletinJob& job;  // the filters
  const bbsdata::BbsConfig& config;
  const bbsdata::SystemRecord& system;
  const bbsdata::StatsTable& stats;
  platform::LocalTime now;  // when the statistics were gathered
  int places = 10;          // of each ranking, 1 to 99
};

// The document, pretty-printed with two spaces, ending with a line feed.
std::string StatsDocument(const StatsDocumentSources& sources);

// text as a JSON string, quotes included; text is UTF-8, and every
// character that JSON does not take as it stands is escaped.
std::string JsonString(std::string_view text);

}  // namespace modes
