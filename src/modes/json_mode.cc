#include "modes/json_mode.h"

#include <memory>

#include "bbsdata/day_window.h"
#include "modes/output.h"
#include "modes/stats_document.h"
#include "session/settings.h"

namespace modes {

std::string BoardDocument(const session::Command& command,
                          session::RunState& run) {
  session::StartingPoint start = session::StartUp(command, *run.env);
  run.settings = start.settings;
  run.job = start.job;
  // The time the statistics are dated by; the user pass reads its own.
  const platform::LocalTime now = run.env->Now();
  run.daysKept = bbsdata::kEveryDay;  // the document lists every day
  session::ReadBoard(run);
  return StatsDocument({run.settings, run.job, run.config, run.system,
                        run.stats, now, command.places});
}

int RunJson(const session::Command& command, session::Env& env) {
  // The state is kept off the stack: its screens and tables are large.
  auto run = std::make_unique<session::RunState>();
  run->env = &env;
  WriteOut(BoardDocument(command, *run));
  WriteWarnings(run->periods.warnings);
  return 0;
}

}  // namespace modes
