#pragma once

// The state of the scan of one template line, shared by the template
// processor, the codes and the field formatting.

#include <cstdint>

#include "bulletin/code_table.h"
#include "text/short_string.h"

namespace bulletin {

struct ScanState {
  text::Text line;        // the template line being processed
  uint16_t position = 0;  // 1-based index of the character being processed
  text::Text output;      // the bulletin line being built
  text::Text field;       // the text of the code being substituted
  bool centred = false;   // the line began with "$"
  // The texts of the value codes and of the "#" codes that read neither
  // the clock nor the names, by slot (ValueSlot, CountSlot), made at their
  // first use: the statistics and the job stay as they are while one
  // template is processed, and a template may show them many times.
  text::Text valueTexts[kValueTextSlots];
  bool valueTextKnown[kValueTextSlots] = {};
  // The place codes of the line so far, and those whose place has an
  // entry: a line whose place codes all have none is left out.
  int placeCodes = 0;
  int placesTaken = 0;
};

}  // namespace bulletin
