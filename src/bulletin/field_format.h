#pragma once

#include <cstdint>

#include "bulletin/names.h"
#include "bulletin/scan_state.h"
#include "text/short_string.h"

namespace bulletin {

// May consume one style letter D, M, T or Y (either case) after the code and
// replace state->field, a MM/DD/YY or MM/DD/YYYY date, by the day, the month
// number, the month name of names or the year. A date too short for the
// style reads nothing beyond it: D, M and T then give an empty field.
void ApplyDateStyle(ScanState* state, const NameTables& names);

// May consume a width code "{" and one or two digits and cut or pad the
// field with spaces at its end to that width, or "{>" and one or two
// digits and pad it with spaces in front (a longer field is cut at its end
// either way); then appends the field to the output line (what does not
// fit in 255 characters is dropped).
void ApplyWidthCode(ScanState* state);

// part / whole * 100 with one decimal and "%"; "0.0%" when whole is 0.
text::Text PercentText(int64_t part, int64_t whole);

// The value with a "0" in front when it has one digit.
text::Text TwoDigitText(uint16_t value);

}  // namespace bulletin
