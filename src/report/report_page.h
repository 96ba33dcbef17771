#pragma once

// The board's statistics as one self-contained HTML5 page, for the
// board's web site: its headline figures, a chart of each daily counter
// over the counted days and the top list of each user counter, readable
// from a phone's 360 px to a desktop's width, light or dark as the reader's
// system prefers, and printable.
//
// The page runs no script and loads nothing: no file, font or picture
// comes from anywhere but the page itself. Its one style sheet is a
// <style> element (no style attribute anywhere), and the page states its
// own Content-Security-Policy in a <meta> element, which allows that
// style sheet by its SHA-256 hash and nothing else, so a server that
// sends the same policy (StylePolicy) can publish the page as it stands
// behind a strict policy. A board that counted no day, or no caller, gets
// a page that says so where the charts or the top lists would be.

#include <string>
#include <string_view>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/job.h"
#include "platform/clock.h"

namespace report {

struct ReportSources {
  const bbsdata::StatsTable& stats;
  const bbsdata::SystemRecord& system;
  const bulletin::BulletinJob& job;  // the filters the statistics had
  platform::LocalTime now;           // when they were gathered
  std::string_view title;            // UTF-8; empty for the standard one
  int places = 10;                   // rows of each top list, 1 to 99
};

// The page, ending with a line feed.
std::string ReportPage(const ReportSources& sources);

// The Content-Security-Policy that the page states for itself: nothing
// from anywhere, and its style sheet by hash.
std::string StylePolicy();

}  // namespace report
