#pragma once

// The state of the scan of one template line, shared by the template
// processor, the code table and the field formatting; and the month and
// weekday name tables that templates define for the whole run.

#include <cstdint>

#include "text/short_string.h"

namespace bulletin {

struct ScanState {
  text::Text line;        // the template line being processed
  uint16_t position = 0;  // 1-based index of the character being processed
  text::Text output;      // the bulletin line being built
  text::Text field;       // the text of the code being substituted
  bool centred = false;   // the line began with "$"
  // The texts of the "!V" (0 to 25) and "@V" (26 to 51) codes by letter,
  // made at their first use: the statistics stay as they are while one
  // template is processed, and a template may show them many times.
  text::Text valueTexts[52];
  bool valueTextKnown[52] = {};
};

struct NameTables {
  text::LabelText months[13];   // 1 January .. 12 December; [0] unused
  text::LabelText weekdays[7];  // 0 Sunday .. 6 Saturday
};

// Empty at start; written only by name lines of templates and never cleared
// during a run.
extern NameTables g_names;
void ResetNameTables();

}  // namespace bulletin
