#pragma once

// The text of each substitution code.

#include <string_view>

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
// consumed and the field is the percentage. The clock codes show now.
void FieldForCode(ScanState* state, const Code& code,
                  const CodeSources& sources, const platform::LocalTime& now);

// The text that a template shows for code (such as "!VA", "@DC" or "#A%"),
// formatted as FieldForCode formats it; empty when code is none.
text::Text CodeText(std::string_view code, const CodeSources& sources,
                    const platform::LocalTime& now);

}  // namespace bulletin
