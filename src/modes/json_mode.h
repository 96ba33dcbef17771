#pragma once

// ksrk --json [-M.. -L.. -H.. -D.. -W.. -R..] [--places=N]: the statistics
// of the run that those options would make, as one JSON document on
// standard output (stats_document.h).

#include <string>

#include "session/board.h"
#include "session/command.h"
#include "session/env.h"

namespace modes {

// Starts run from command, reads its board as a run does (the same
// session, so the same files, statuses and failures) and returns the
// document of its statistics.
std::string BoardDocument(const session::Command& command,
                          session::RunState& run);

// Writes BoardDocument for a run over env; returns 0.
int RunJson(const session::Command& command, session::Env& env);

}  // namespace modes
