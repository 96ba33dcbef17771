#pragma once

// Quotients of whole numbers as the bulletins show them: every ratio,
// share and average is a fraction of two counts, written from its exact
// value.

#include <cstdint>

#include "text/short_string.h"

namespace text {

// dividend x 10^exponent / divisor (exponent 0 to 2; 2 makes a share a
// percentage) in fixed-point text with 0 or 1 decimals, rounded half away
// from zero from the exact value: 17 / 20 gives 0.9, 39 / 20 gives 2.0,
// 1 / 2000 x 100 gives 0.1. As every real is shown, the text keeps at most
// 11 significant digits (zeros take the places after them) and a negative
// quotient keeps its "-" even when it rounds to 0. A divisor of 0 gives 0.
Text FormatQuotient(int64_t dividend, int64_t divisor, int decimals,
                    int exponent = 0);

}  // namespace text
