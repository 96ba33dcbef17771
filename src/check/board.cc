/*
 * Reads the config first, because its data directory locates the system record and both sets of
 * statistics, and collects the results in one Board. The job and clock are stored unchanged, while
 * names keeps its default value.
 */
#include "check/board.h"

#include "bbsdata/config_files.h"
#include "bbsdata/history_stats.h"
#include "bbsdata/user_stats.h"
#include "io/file_error.h"

namespace check {

std::unique_ptr<Board> ReadBoard(const io::Opener& opener,
                                 std::string_view main_directory,
                                 const bulletin::BulletinJob& job,
                                 const platform::LocalTime& now) {
  auto board = std::make_unique<Board>();
  board->job = job;
  board->now = now;
  try {
    const bbsdata::BbsConfig config =
        bbsdata::ReadBbsConfig(opener, main_directory);
    // This view refers to config's own text, so config must stay in scope until the last read
    // below.
    const std::string_view data = config.dataDirectory.view();
    board->system = bbsdata::ReadSystemRecord(opener, data);
    board->stats.user = bbsdata::GatherUserStats(
        opener, data,
        bbsdata::UserFilter{job.lowSecurityLevel, job.highSecurityLevel}, now);
    board->stats.history = bbsdata::GatherHistoryStats(
        opener, data, bbsdata::DayFilter(job.dateToIgnore.view()));
  } catch (const io::FileError&) {
    // The partly filled board is freed here, so a caller gets a complete one or none.
    return nullptr;
  } catch (const io::IoFailure&) {
    return nullptr;
  }
  return board;
}

}  // namespace check
