#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/console.h"

namespace app {

// Writes the usage text line by line from the cursor (the top of the text
// window after the title): light grey, except that the -R line is dark grey
// when file sharing is not installed, since -R then does nothing.
void WriteUsage(console::Console& console, bool sharing);

// The lines of the usage text, from "KSRK usage:" on, without line ends.
std::span<const std::string_view> UsageLines();

// What --help writes: the usage text, an empty line and the lines of the
// long options from the table. --version: the version and credit lines.
std::string HelpText();
std::string VersionText();

}  // namespace app
