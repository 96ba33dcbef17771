#pragma once

// The text of each substitution code.

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/code_table.h"
#include "bulletin/job.h"
#include "bulletin/names.h"
#include "bulletin/scan_state.h"
#include "platform/clock.h"

namespace bulletin {

// What the codes show: the statistics of the passes, the system record,
// the job's settings and the names the templates defined.
struct CodeSources {
  const bbsdata::StatsTable& stats;
  const bbsdata::SystemRecord& system;
  const BulletinJob& job;
  const NameTables& names;
};

// Sets state->field to the text of code, whose last letter stands at
// state->position. For "#A" and "#B" a "%" right after the letter is
// consumed and the field is the percentage. The clock codes show now. A
// place code counts in state->placeCodes, and in state->placesTaken when
// its place has an entry (otherwise its field is empty).
void FieldForCode(ScanState* state, const Code& code,
                  const CodeSources& sources, const platform::LocalTime& now);

}  // namespace bulletin
