#pragma once

// The list file as a run reads it, with the lines it has not reached yet
// read ahead: so that the first pass over the users or the days of a main
// directory can gather the filters of the lines to come and serve them
// all from one read of the file (see board.h).
//
// What the run sees stays what reading line by line gives: the lines in
// order, and a failure to open or to read the file where the run reaches
// it. A failure met while reading ahead is kept and thrown by the Next
// after the last line read before it.

#include <cstddef>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "bbsdata/user_stats.h"
#include "bulletin/job.h"
#include "io/opener.h"
#include "session/env.h"
#include "session/settings.h"
#include "text/short_string.h"

namespace session {

// The user filter of a job.
bbsdata::UserFilter UserFilterOf(const bulletin::BulletinJob& job);

class ListAhead {
 public:
  // Lines read ahead of the run at most, so that a long list takes no
  // more memory than this however its jobs repeat.
  static constexpr size_t kMostLinesAhead = 1024;

  // Opens listFileName of settings with opener; a failure is kept for
  // Open below. most_lines_ahead (at most kMostLinesAhead) bounds the lines
  // that the jobs ahead are gathered from: with 0 each pass reads for its
  // own job alone, as reading the list line by line does.
  ListAhead(const io::Opener& opener, const RunSettings& settings,
            size_t most_lines_ahead = kMostLinesAhead);

  // Throws the failure to open the list file, if there was one.
  void Open() const;
  // The next line into *line; false at the end of the file. Throws the
  // failure to read (or to test for the end) when the run reaches it.
  bool Next(text::Text* line);
  // Closes the file; throws as io::CloseOrThrow does.
  void Close();

  // The jobs of the lines ahead, as the lines would set them from settings
  // and job as they stand: the user filters of the lines that run the user
  // pass again, or the dates to ignore of those that run the history pass
  // again, each once, after first (the current job's) and in their order,
  // up to kJobsPerRead in all. The lines stop at the first that changes
  // the main directory (its files are others), at the end of the file or
  // of what could be read, and after most_lines_ahead lines.
  std::vector<bbsdata::UserFilter> UserFiltersAhead(
      const RunSettings& settings, const bulletin::BulletinJob& job, Env& env,
      const bbsdata::UserFilter& first);
  std::vector<std::string> DatesAhead(const RunSettings& settings,
                                      const bulletin::BulletinJob& job,
                                      Env& env, const std::string& first);

 private:
  // Reads one more line into ahead_; false at the end, or after a failure
  // (kept in failure_).
  bool ReadAhead();
  // Calls take(job, result) for each line ahead, with the job as the lines
  // set it, until take returns false or the lines stop (see above).
  template <typename Take>
  void ForEachJobAhead(RunSettings settings, bulletin::BulletinJob job,
                       Env& env, Take take);

  size_t mostLinesAhead_;
  std::optional<io::OpenFile> file_;
  std::exception_ptr openFailure_;
  std::deque<text::Text> ahead_;
  std::exception_ptr failure_;  // met after the lines of ahead_
  bool atEnd_ = false;
};

}  // namespace session
