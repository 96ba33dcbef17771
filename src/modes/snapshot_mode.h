#pragma once

// ksrk --snapshot [-M..] [-R..] [--state=DIR] [--keep-days=N]: today's
// snapshot of the board's users, for the BBS's nightly event before any
// bulletin with a period exists. It writes nothing else: no bulletin, no
// panel.

#include "session/command.h"
#include "session/env.h"

namespace modes {

// Reads CONFIG.KS and SYSTEM.DAT of the main directory and, when the store
// has no snapshot of today, writes one (and prunes the old ones). Returns
// 0, or 1 when the store could not be written (the warning says why);
// a file error of the board throws.
int RunSnapshot(const session::Command& command, session::Env& env);

}  // namespace modes
