/*
 * Gives the template pass bodies that yield empty or fixed text and read no style or width from
 * the line.
 */
#include "bulletin/codes.h"
#include "bulletin/field_format.h"
#include "bulletin/scan_state.h"
#include "bulletin/template_processor.h"

// Placeholder: enough to compile; the bulletin work replaces this file.

namespace bulletin {

NameTables g_names;
void ResetNameTables() { g_names = NameTables(); }
void ProcessTemplate() {}
// The field must be emptied, since ApplyWidthCode appends whatever it still holds from an earlier
// code.
void FieldForCode(ScanState* state, const platform::LocalTime&) {
  state->field.Clear();
}
bool IsDateCode(char, char, char) { return false; }
void ApplyDateStyle(ScanState*) {}
void ApplyWidthCode(ScanState* state) { state->output.Append(state->field); }
text::Text PercentText(int64_t, int64_t) { return text::Text("0.0%"); }
text::Text TwoDigitText(uint16_t) { return text::Text("00"); }

}  // namespace bulletin
