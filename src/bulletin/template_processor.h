#pragma once

// The bulletin layer: the bulletin job, the code alphabet, the codes and
// their field formatting, and the template processor (here), a function of
// the opener, the job, the statistics, the system record, the name tables
// and the clock. It uses the bbsdata, io, platform and text layers.
//
// The template processor: turns a job's template into its bulletin.

#include <functional>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/job.h"
#include "bulletin/names.h"
#include "io/opener.h"
#include "platform/clock.h"

namespace bulletin {

// The clock the time and date codes read, once for each such code.
using Clock = std::function<platform::LocalTime()>;

// Writes the bulletin of job from its template: the lead-in lines of its
// flags, the header frame, each copied line with its codes replaced by what
// stats, system, job and names give, the trailer frame and the optional
// pause line. The template's name lines define names for this template and
// every later one. The template is opened before the bulletin is created,
// so that a template that cannot be opened leaves the bulletin as it was.
// The bulletin is written into a new file that takes the old one's place
// only once it is complete and on the disk. A failure throws an
// io::FileError (opening either file, reading the template, writing,
// flushing or renaming the bulletin) or an io::IoFailure (closing the
// template, testing for its end); the old bulletin then stays as it was
// (unless it is written in place, see platform/file.h).
void ProcessTemplate(const io::Opener& opener, const BulletinJob& job,
                     const bbsdata::StatsTable& stats,
                     const bbsdata::SystemRecord& system, NameTables* names,
                     const Clock& clock);

}  // namespace bulletin
