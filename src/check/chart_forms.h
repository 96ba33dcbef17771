#pragma once

// The checks of the chart codes: the bars "!B" and "@B" with a place
// and a counter letter, and the strips "@S" with a daily counter letter.
// Text that comes close to one of these codes without being one stays as
// written; a chart wider than a caller's screen, and a strip run into a
// word (as in an address such as "sysop@shaw.net"), are drawn all the
// same. These functions name them.
//
// Everything about these forms that the checker knows is in this file.

#include <optional>
#include <string>

#include "bulletin/code_table.h"
#include "bulletin/field_format.h"
#include "text/short_string.h"

namespace check {

// Whether the start character and kind letter (upper case) at a code's
// start are those of the charts' forms, "!B", "@B", "!S" or "@S".
bool IsChartForm(char start, char kind);

// What is wrong with the text at 1-based position p of line, where such a
// start character and kind letter stand: a bar of a counter without
// places ("!B3U") or of a place beyond 1 to 99 ("!B0A"), a strip of a user
// counter ("!SA") or of a letter that no daily counter has ("@SZ").
// Nothing when the text makes a chart code, or a word follows the letter
// ("!Sorry", "@Sysop"), which is text.
std::optional<std::string> ChartCodeNearMiss(const text::Text& line, int p);

// What is wrong with the chart code at p of line whose suffixes end at q
// (its width code, if any, right after q): a width beyond the 80 columns
// of a caller's screen, or a strip followed by letters.
std::optional<std::string> ChartCodeMisuse(const text::Text& line, int p, int q,
                                           const bulletin::Code& code,
                                           const bulletin::WidthCode& width);

}  // namespace check
