#pragma once

// The modes that take the place of a run: they read no file, draw no
// screen, and write their text on standard output as plain lines, whatever
// standard output is, so that it can be read, piped or searched.

#include <string>
#include <vector>

#include "console/console.h"

namespace app {

enum class Mode {
  kRun,      // no mode: the run itself
  kHelp,     // --help, -? or /?: the usage text and the long options
  kVersion,  // --version: the version line and the credit line
};

// --help, -? or /? anywhere wins over every other parameter, a bad one
// too; otherwise --version anywhere; otherwise the run.
Mode ModeAskedFor(const std::vector<std::string>& parameters);

// The text a mode writes (empty for kRun).
std::string ModeText(Mode mode);

// When the parameters ask for a mode, shows nothing of the console,
// writes the mode's text on standard output and returns true; a failed
// write throws an io::IoFailure. Returns false for the run.
bool RunAskedMode(console::Console& console,
                  const std::vector<std::string>& parameters);

}  // namespace app
