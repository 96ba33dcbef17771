#pragma once

// The command line: the parameters as the shell split them, read once,
// before any file is opened, into one session::Command by the rows of the
// table (options.h). This file and main.cc are the only ones that see argv.

#include <string>
#include <string_view>
#include <vector>

#include "session/command.h"

namespace app {

// The parameters of argv (without the program name): each element one
// parameter, cut to 255 characters; empty elements are skipped.
std::vector<std::string> ParametersFrom(int argc, char** argv);
// The same for the words of a command line.
std::vector<std::string> ParametersFrom(const std::vector<std::string>& words);

// Whether a parameter is an option: it begins with "-", or with "/" and
// has a letter after it, so that a lone "/" stays a positional parameter.
bool IsOption(std::string_view parameter);

// The mode the parameters ask for: --help, -? or /? anywhere wins over
// every other parameter, a bad one too; then --version anywhere; then no
// parameter at all is the usage screen; then the mode option before any
// "--" (--view, --ansi, --html, --json, --check, in any case); else the
// run. Two different mode options throw a session::UsageError that names
// both: "--check and --view cannot be used together".
session::Mode ModeAskedFor(const std::vector<std::string>& parameters);

// Whether the command line is the run's, with the title and the panel (a
// bad option is then shown on the screen): no mode of Linux habits, and no
// long option before any "--" that goes with one only.
bool ShowsPanel(const std::vector<std::string>& parameters);

// Reads every parameter into the Command of the mode asked for. The first
// bad one throws: a session::BadOption (the DOS options, in every mode) or
// a session::UsageError (what the modes of Linux habits do not take).
session::Command ParseCommand(const std::vector<std::string>& parameters);

}  // namespace app
