#include "session/board.h"

#include "bbsdata/config_files.h"
#include "bbsdata/history_stats.h"
#include "bbsdata/user_stats.h"
#include "console/colours.h"
#include "console/messages.h"
#include "console/panel.h"
#include "session/failure.h"

namespace session {
namespace {

using console::kProgressColour;

void ShowStatus(RunState& run, std::string_view message) {
  console::ShowStatus(run.console, message, kProgressColour);
}

}  // namespace

io::Opener RunState::Opener() {
  io::Opener opener;
  opener.retryCount = settings.retryCount;
  opener.sharing = settings.sharing;
  opener.files = env;
  opener.lockWaitChanged = [this](io::FileKind kind, std::string_view path,
                                  bool waiting) {
    if (waiting) {
      console::ShowLockWait(console, kind, path);
    } else {
      console::EndLockWait(console);
    }
  };
  return opener;
}

void ReadBbsRecords(RunState& run) {
  const io::Opener opener = run.Opener();
  ShowStatus(run, "Reading Kestrane configuration file (CONFIG.KS)");
  run.config = bbsdata::ReadBbsConfig(opener, run.settings.mainDirectory);
  if (!run.settings.sharing && run.config.multinodeFlag != 0) {
    throw Refusal(
        "! Kestrane is setup for multinode usage, yet SHARE is NOT installed.",
        kExitFileError);
  }
  ShowStatus(run, "Reading Kestrane system file (SYSTEM.DAT)");
  run.system = bbsdata::ReadSystemRecord(opener, run.config.dataDirectory);
}

void RunUserPass(RunState& run) {
  ShowStatus(run, "Reading Kestrane user file (USERS.DAT)");
  const platform::LocalTime today = run.env->Now();
  const bbsdata::UserFilter filter{run.job.lowSecurityLevel,
                                   run.job.highSecurityLevel};
  run.stats.user = bbsdata::GatherUserStats(
      run.Opener(), run.config.dataDirectory, filter, today);
}

void RunHistoryPass(RunState& run) {
  ShowStatus(run, "Reading Kestrane history file (HISTORY.DAT)");
  run.stats.history =
      bbsdata::GatherHistoryStats(run.Opener(), run.config.dataDirectory,
                                  bbsdata::DayFilter(run.job.dateToIgnore));
}

void ReadBoard(RunState& run) {
  ReadBbsRecords(run);
  RunUserPass(run);
  RunHistoryPass(run);
}

}  // namespace session
