#pragma once

#include "bulletin/scan_state.h"
#include "platform/clock.h"

namespace bulletin {

// Sets state->field to the text of the code whose last letter stands at
// state->position. For "#A" and "#B" a "%" right after the letter is
// consumed and the field is the percentage. The clock codes use now.
void FieldForCode(ScanState* state, const platform::LocalTime& now);

// True for the codes that take a date style: "@DA", "@DC" to "@DL", "#H",
// "#M". start is the code's first character, letters upper-cased.
bool IsDateCode(char start, char second, char third);

}  // namespace bulletin
