#pragma once

// The run: the status panel, the board, the bulletin of the command line or
// those of a list file, and "Done".

#include "session/board.h"
#include "session/command.h"

namespace modes {

// Starts the settings and the job from command and run's Env, draws the
// panel, reads the board and makes the bulletins; returns the exit code of
// "Done" with the cursor below the panel. The console must show the title.
// Every failure throws (a Refusal for a missing pair).
int RunBulletins(const session::Command& command, session::RunState& run);

// The steps after the panel: the board, then the bulletin of the job or
// those of the list file; returns when they are written.
void MakeBulletins(session::RunState& run);

// Makes one bulletin for each usable line of the list file, applying each
// line's options and running the passes again where they changed.
void RunListFile(session::RunState& run);

}  // namespace modes
