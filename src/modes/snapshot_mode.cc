#include "modes/snapshot_mode.h"

#include <memory>

#include "modes/output.h"
#include "session/board.h"
#include "session/failure.h"
#include "session/periods.h"
#include "session/settings.h"

namespace modes {

int RunSnapshot(const session::Command& command, session::Env& env) {
  // The state is kept off the stack: its screens and tables are large.
  auto run = std::make_unique<session::RunState>();
  run->env = &env;
  session::StartingPoint start = session::StartUp(command, env);
  run->settings = start.settings;
  run->job = start.job;
  session::ReadBbsRecords(*run);
  session::SeeToTodaysSnapshot(&run->periods, run->Opener(), run->settings,
                               run->config.dataDirectory, env.Now());
  WriteWarnings(run->periods.warnings);
  // A warning here means the snapshot is not there to count from.
  return run->periods.warnings.empty() ? session::kExitDone
                                       : session::kExitFileError;
}

}  // namespace modes
