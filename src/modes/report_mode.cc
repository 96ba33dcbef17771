#include "modes/report_mode.h"

#include <memory>

#include "modes/output.h"
#include "report/report_page.h"
#include "session/board.h"
#include "session/settings.h"

namespace modes {

int RunReport(const session::Command& command, session::Env& env) {
  // The state is kept off the stack: its screens and tables are large.
  auto run = std::make_unique<session::RunState>();
  run->env = &env;
  session::StartingPoint start = session::StartUp(command, *run->env);
  run->settings = start.settings;
  run->job = start.job;
  const platform::LocalTime now = run->env->Now();
  session::ReadBoard(*run);
  WriteOut(report::ReportPage({run->stats, run->system, run->job, now,
                               command.title.value_or(""), command.places}));
  return 0;
}

}  // namespace modes
