/*
 * Fills a RunState from the board's files: the configuration and system records first, then one
 * section of statistics for users and one for history days. ReadBbsRecords has to run before the
 * passes, since they take the data directory from its result, and it drops sections gathered from
 * earlier files. A pass looks up its job's filter or date in run.gathered; when that misses, a
 * Gather function reads the file once for this job and for jobs of list lines ahead. The section
 * found is then copied into run.stats.
 */
#include "session/board.h"

#include <algorithm>
#include <iterator>

#include "bbsdata/config_files.h"
#include "bbsdata/history_stats.h"
#include "bbsdata/user_stats.h"
#include "console/colours.h"
#include "console/messages.h"
#include "console/panel.h"
#include "session/failure.h"

namespace session {
namespace {

using console::kProgressColour;

void ShowStatus(RunState& run, std::string_view message) {
  console::ShowStatus(run.console, message, kProgressColour);
}

// Compares the calendar day alone: 23:59:59 and 00:00:00 a second later are different days.
bool SameDay(const platform::LocalTime& a, const platform::LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The index of value in values, or values.size().
template <typename T>
size_t IndexOf(const std::vector<T>& values, const T& value) {
  // The first equal element counts. In {"a", "b"}, "b" gives 1 and "c" gives 2, which callers
  // recognise as a miss.
  return static_cast<size_t>(std::distance(
      values.begin(), std::find(values.begin(), values.end(), value)));
}

// Reads USERS.DAT for filter and the filters of the lines ahead.
void GatherUsers(RunState& run, const bbsdata::UserFilter& filter,
                 const platform::LocalTime& today) {
  GatheredStats& gathered = run.gathered;
  // What the last read gathered is let go before the next read.
  gathered.userFilters.clear();
  // Swapping with an empty vector gives the memory back, which clear() need not do, so old and new
  // sections are not held together.
  std::vector<bbsdata::UserSection>().swap(gathered.userSections);
  std::vector<bbsdata::UserFilter> filters = {filter};
  if (run.listAhead != nullptr) {
    // The current job's filter comes back at index 0, where RunUserPass expects its section after
    // a read.
    filters = run.listAhead->UserFiltersAhead(run.settings, run.job, *run.env,
                                              filter);
  }
  gathered.userSections = bbsdata::GatherUserStatsForJobs(
      run.Opener(), run.config.dataDirectory, filters, today);
  // Stored only once the read has succeeded. If it throws, the filters stay empty and a later
  // lookup misses instead of indexing sections that are not there.
  gathered.userFilters = std::move(filters);
  gathered.usersDay = today;
}

// Reads HISTORY.DAT for date and the dates of the lines ahead.
void GatherDays(RunState& run, const std::string& date) {
  GatheredStats& gathered = run.gathered;
  gathered.dates.clear();
  std::vector<bbsdata::HistorySection>().swap(gathered.daySections);
  std::vector<std::string> dates = {date};
  if (run.listAhead != nullptr) {
    dates = run.listAhead->DatesAhead(run.settings, run.job, *run.env, date);
  }
  std::vector<bbsdata::DayFilter> filters;
  for (const std::string& d : dates) filters.emplace_back(d);
  gathered.daySections = bbsdata::GatherHistoryStatsForJobs(
      run.Opener(), run.config.dataDirectory, filters, run.daysKept);
  // As with the users, the keys follow the sections, so a failed read leaves no date to be found.
  gathered.dates = std::move(dates);
}

}  // namespace

io::Opener RunState::Opener() {
  io::Opener opener;
  opener.retryCount = settings.retryCount;
  opener.sharing = settings.sharing;
  opener.files = env;
  // The callback holds this RunState by pointer, so the opener must not be used after the RunState
  // is gone.
  opener.lockWaitChanged = [this](io::FileKind kind, std::string_view path,
                                  bool waiting) {
    if (waiting) {
      console::ShowLockWait(console, kind, path);
    } else {
      console::EndLockWait(console);
    }
  };
  return opener;
}

void ReadBbsRecords(RunState& run) {
  const io::Opener opener = run.Opener();
  ShowStatus(run, "Reading Kestrane configuration file (CONFIG.KS)");
  run.config = bbsdata::ReadBbsConfig(opener, run.settings.mainDirectory);
  // Any nonzero flag counts as multinode, 1 as well as 255. At this point run.config is already
  // replaced, while run.system still holds its former record.
  if (!run.settings.sharing && run.config.multinodeFlag != 0) {
    throw Refusal(
        "! Kestrane is setup for multinode usage, yet SHARE is NOT installed.",
        kExitFileError);
  }
  // Whatever the configuration names, the sections gathered so far belong
  // to the files read before.
  run.gathered = GatheredStats();
  ShowStatus(run, "Reading Kestrane system file (SYSTEM.DAT)");
  run.system = bbsdata::ReadSystemRecord(opener, run.config.dataDirectory);
}

void RunUserPass(RunState& run) {
  ShowStatus(run, "Reading Kestrane user file (USERS.DAT)");
  // Taken once, so that the period, the test of the gathered day and the ages agree even if
  // midnight passes meanwhile.
  const platform::LocalTime today = run.env->Now();
  bbsdata::UserFilter filter = UserFilterOf(run.job);
  PeriodBase base;
  if (run.job.periodDays > 0) {
    ShowStatus(run, "Reading the users' snapshots");
    base = BaseOfPeriod(&run.periods, run.Opener(), run.settings,
                        run.config.dataDirectory, today, run.job.periodDays);
    filter.base = &base.snapshot->users;
    // Shown again because the snapshot message has replaced it on the status line.
    ShowStatus(run, "Reading Kestrane user file (USERS.DAT)");
  }
  const GatheredStats& gathered = run.gathered;
  size_t at = IndexOf(gathered.userFilters, filter);
  // A matching filter is not enough: sections gathered yesterday hold yesterday's ages, so a run
  // that crosses midnight reads the file again.
  if (at == gathered.userFilters.size() || !SameDay(gathered.usersDay, today)) {
    GatherUsers(run, filter, today);
    at = 0;
  }
  // A copy, since a later job with the same filter may need the section again. The period is set
  // afterwards because this assignment overwrites the whole user section.
  run.stats.user = gathered.userSections[at];
  run.stats.user.period = base.period;
}

void RunHistoryPass(RunState& run) {
  ShowStatus(run, "Reading Kestrane history file (HISTORY.DAT)");
  const std::string date = run.job.dateToIgnore.str();
  const GatheredStats& gathered = run.gathered;
  // The date text is the whole key. daysKept is not part of it, so it must not change between
  // passes that share gathered sections.
  size_t at = IndexOf(gathered.dates, date);
  if (at == gathered.dates.size()) {
    GatherDays(run, date);
    at = 0;
  }
  run.stats.history = gathered.daySections[at];
}

void ReadBoard(RunState& run) {
  ReadBbsRecords(run);
  RunUserPass(run);
  RunHistoryPass(run);
}

}  // namespace session
