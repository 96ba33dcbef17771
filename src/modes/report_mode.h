#pragma once

// ksrk --report [-M.. -L.. -H.. -D.. -W.. -R..] [--places=N] [--title=TEXT]:
// the statistics of the run that those options would make, as one
// self-contained web page on standard output (report/report_page.h).

#include "session/command.h"
#include "session/env.h"

namespace modes {

// Reads the board as --json does and writes its page; returns 0.
int RunReport(const session::Command& command, session::Env& env);

}  // namespace modes
