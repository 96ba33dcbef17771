#pragma once

// The near misses of the ranking codes: a place after the kind letter of
// a value, holder or date code ("!V3A", "!N12C", "@V1A", "@D2C": one or
// two digits, 1 to 99, then a code letter), a total or an average after
// the "V" of a value code ("!V+A", "!V/A", "@V+C", "@V/B"; "!N+A" and
// "@D/A" are none), a row code ("!R1AQ"), and a
// right-aligned width after a code ("{>" and one or two digits). Text that
// comes close to one of these forms without being one stays as written;
// these functions name it. A form that is one of these codes gives no
// finding here, whether or not the code table already takes it.
//
// Everything about these forms that the checker knows is in this file.

#include <optional>
#include <string>

#include "bulletin/code_table.h"
#include "text/short_string.h"

namespace check {

// What is wrong with the text at 1-based position p of line, where the
// start character and the kind letter of family stand and a digit, "+" or
// "/" follows them; nothing when the text makes a ranking code or does not
// come close to one.
std::optional<std::string> RankingCodeNearMiss(const text::Text& line, int p,
                                               bulletin::CodeFamily family);

// What is wrong with the text at p of line, where "!R" stands and a digit
// follows: a row code is a place (1 to 99), a counter with places (A to
// T) and the counter to show (A to S). Nothing when it is one, or when no
// letter follows the digits.
std::optional<std::string> RowCodeNearMiss(const text::Text& line, int p);

// What is wrong with a "{>" right after position q of line, where a code
// and its suffixes end; nothing when no "{>" follows or it has one or two
// digits.
std::optional<std::string> RightAlignedWidthNearMiss(const text::Text& line,
                                                     int q);

}  // namespace check
