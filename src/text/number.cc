#include "text/number.h"

// Placeholder: enough to compile; the text work replaces it.

namespace text {

ParsedInteger ParseInteger(std::string_view) { return {0, 1}; }
Text FormatInteger(int32_t value) { return Text(std::to_string(value)); }
Text FormatReal(double, int) { return Text("0"); }

}  // namespace text
