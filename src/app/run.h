#pragma once

// The app layer, the top of the program: the table of the command line
// (options.h), its parse into one Command (command_line.h), the usage text
// (usage.h), the choice of mode and the one place where every failure
// becomes its message and exit code (here and run_end.h). The modes
// themselves are short functions of modes/ over the session.

#include <string>
#include <vector>

#include "session/board.h"

namespace app {

// The program, for the parameters of the command line (ParametersFrom).
// Catches every end of the run in one place, so that the terminal is
// always given back, and returns the exit code.
int Main(const std::vector<std::string>& parameters);

// Main's work for a state that the caller made (tests give it an Env of
// their own): chooses the mode, runs it, and finishes the run.
int RunProgram(session::RunState& run,
               const std::vector<std::string>& parameters);

}  // namespace app
