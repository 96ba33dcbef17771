/*
 * Keeps the usage text in one constant table and serves it in three forms: coloured lines on the
 * console, a span over the table, and one string that also takes in the long option lines. The
 * version string is built apart from it, from the title constants. Nothing here changes shared
 * state except the console's screen.
 */
#include "app/usage.h"

#include <cstdint>
#include <string_view>

#include "app/options.h"
#include "console/colours.h"
#include "console/screen.h"
#include "text/title.h"

namespace app {
namespace {

constexpr console::Colour kUsageColour = console::kLightGrey;
constexpr console::Colour kUnusedColour = console::kDarkGrey;

// Indents are part of the lines; inner runs of two spaces belong to them.
constexpr std::string_view kUsageLines[] = {
    "KSRK usage: KSRK <options> [<~>template file] [<~>bulletin file] "
    "<options>",
    "",
    "OPTIONS: -M[dir]  - Main Kestrane directory.  Overrides \"KS\", if set.",
    "         -R[#]    - Sets the retry count for opening files.  Default "
    "1000.",
    "         -@[file] - List file of template/bulletin pairs for one run.",
    "         -L[sl]   - Security level or lower to ignore.",
    "         -H[sl]   - Security level or higher to ignore.",
    "         -D[date] - Date and earlier to ignore.  MM/DD/YY format.",
    "         -W[#]    - Days back from today to count.  Sets -D to # days "
    "ago.",
    "         -P[#]    - User counters gained in the last # days (snapshots).",
    "         -F[#]    - Ratios only of callers whose divisor is # or more.",
    "         -A       - Disable option to abort the bulletin.  Default OFF.",
    "         -B       - Pause beginning of the bulletin.  Default OFF.",
    "         -E       - Pause end of the bulletin.  Default OFF.",
    "         -C       - Clear screen before displaying the bulletin.  Default "
    "OFF.",
    "",
    "A ~ can be used to substitute the main Kestrane directory when entering "
    "the",
    "template/bulletin file parameters, or in a list file.",
    "",
    "The OS environment variable \"KS\" can be set to the main Kestrane "
    "directory.",
};
constexpr int kRetryLine = 3;  // index of the -R line

}  // namespace

std::span<const std::string_view> UsageLines() { return kUsageLines; }

void WriteUsage(console::Console& console, bool sharing) {
  int index = 0;
  for (std::string_view line : kUsageLines) {
    bool unused = index == kRetryLine && !sharing;
    // Set anew for each line, so that the line after a dark -R line is light grey again.
    console::SetColour(console.screen, unused ? kUnusedColour : kUsageColour);
    console::WriteLine(console.screen, line);
    ++index;
  }
}

std::string HelpText() {
  std::string text;
  for (std::string_view line : kUsageLines) {
    text += line;
    text += '\n';
  }
  // The last usage line already has its line end, so this one yields the empty separating line.
  text += '\n';
  for (const std::string& line : LongOptionLines()) {
    text += line;
    text += '\n';
  }
  return text;
}

// Both lines get a line end, the last included.
std::string VersionText() {
  std::string text(text::kVersionLine);
  text += '\n';
  text += text::kCreditLine;
  text += '\n';
  return text;
}

}  // namespace app
