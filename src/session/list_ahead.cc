/*
 * Queues list lines in ahead_ so that jobs can be gathered from them before the run gets there.
 * ReadAhead is the one place that reads the file: Next takes lines off the front of the queue,
 * while ForEachJobAhead walks the queue and extends it without removing anything. Read failures
 * are held until the queue is empty, so looking ahead does not change what the run sees.
 */
#include "session/list_ahead.h"

#include <algorithm>
#include <utility>

#include "bbsdata/job_lanes.h"
#include "io/file_error.h"
#include "io/text_file.h"
#include "session/list_file.h"

namespace session {

// A larger limit is cut to kMostLinesAhead: 5000 becomes 1024.
ListAhead::ListAhead(const io::Opener& opener, const RunSettings& settings,
                     size_t most_lines_ahead)
    : mostLinesAhead_(std::min(most_lines_ahead, kMostLinesAhead)) {
  try {
    file_.emplace(opener.Open(settings.listFileName, io::FileKind::kListFile));
  } catch (const io::FileError&) {
    openFailure_ = std::current_exception();
  }
}

void ListAhead::Open() const {
  // Call this before Next: after a failed open there is no file, and Next would return false as
  // for an empty list.
  if (openFailure_) std::rethrow_exception(openFailure_);
}

bool ListAhead::ReadAhead() {
  if (atEnd_ || failure_ || !file_.has_value()) return false;
  try {
    if (io::AtTextEnd(&file_->file)) {
      atEnd_ = true;
      return false;
    }
    text::Text line;
    int error_number = 0;
    if (!io::ReadTextLine(&file_->file, &line, &error_number)) {
      file_->Fail(io::FileOperation::kReading, error_number);
    }
    ahead_.push_back(line);
    return true;
  } catch (const io::Failure&) {
    failure_ = std::current_exception();
    return false;
  }
}

bool ListAhead::Next(text::Text* line) {
  // Queued lines go first. With two lines queued and a failure on the third, two calls succeed and
  // the next throws; failure_ is kept, so further calls throw again.
  if (ahead_.empty() && !ReadAhead()) {
    if (failure_) std::rethrow_exception(failure_);
    return false;
  }
  *line = ahead_.front();
  ahead_.pop_front();
  return true;
}

void ListAhead::Close() {
  // Does nothing when the file was never opened.
  if (file_.has_value()) io::CloseOrThrow(&*file_);
}

// Settings and job are copies, so trying out the lines leaves the run's own values alone, while
// each line still builds on those before it.
template <typename Take>
void ListAhead::ForEachJobAhead(RunSettings settings, bulletin::BulletinJob job,
                                Env& env, Take take) {
  bool new_directory = false;
  const auto directory_changed = [&new_directory] { new_directory = true; };
  for (size_t i = 0; i < mostLinesAhead_; ++i) {
    // Lines queued by an earlier walk are used again; with three queued, the file is first read at
    // i = 3.
    if (i == ahead_.size() && !ReadAhead()) return;
    const ListLineResult result =
        ApplyListLine(ahead_[i], &settings, &job, env, directory_changed);
    // Tested before the pair, so a line that changes the directory is not taken even if it names a
    // job.
    if (new_directory) return;
    if (result.hasPair && !take(job, result)) return;
  }
}

namespace {

// Adds value to values unless it is there; false once values are full.
template <typename T>
bool AddOnce(const T& value, std::vector<T>* values) {
  // Repeats take no place, so many lines with equal filters can share one read.
  if (std::find(values->begin(), values->end(), value) == values->end()) {
    values->push_back(value);
  }
  return values->size() < size_t{bbsdata::kJobsPerRead};
}

}  // namespace

// Members not listed here keep their defaults; RunUserPass sets base itself for a job with a
// period.
bbsdata::UserFilter UserFilterOf(const bulletin::BulletinJob& job) {
  return bbsdata::UserFilter{job.lowSecurityLevel, job.highSecurityLevel,
                             job.ratioFloor};
}

std::vector<bbsdata::UserFilter> ListAhead::UserFiltersAhead(
    const RunSettings& settings, const bulletin::BulletinJob& job, Env& env,
    const bbsdata::UserFilter& first) {
  std::vector<bbsdata::UserFilter> filters = {first};
  ForEachJobAhead(
      settings, job, env,
      [&](const bulletin::BulletinJob& line_job, const ListLineResult& result) {
        // A job with a period counts from its own snapshot, read when its
        // line comes.
        if (!result.rerunUserPass || line_job.periodDays > 0) return true;
        // False here means the list is full and ends the walk; a skipped line returns true, and
        // its changes still carry over to later lines.
        return AddOnce(UserFilterOf(line_job), &filters);
      });
  return filters;
}

std::vector<std::string> ListAhead::DatesAhead(const RunSettings& settings,
                                               const bulletin::BulletinJob& job,
                                               Env& env,
                                               const std::string& first) {
  // The current date goes in first and takes one of the kJobsPerRead places; RunHistoryPass relies
  // on finding it at index 0.
  std::vector<std::string> dates = {first};
  ForEachJobAhead(
      settings, job, env,
      [&](const bulletin::BulletinJob& line_job, const ListLineResult& result) {
        if (!result.rerunHistoryPass) return true;
        return AddOnce(line_job.dateToIgnore.str(), &dates);
      });
  return dates;
}

}  // namespace session
