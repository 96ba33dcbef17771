#pragma once

// The app layer, the top of the program: the settings, the command line,
// list files, the usage text, the run sequence (here) and the one place
// where every end of the run is caught. It owns the run's state and hands
// it down; no layer uses it.
//
// The run: start-up, parameters, panel, the passes and the bulletins of the
// command line or of a list file, "Done". The run's state lives in one
// RunState that Main owns; everything below gets what it uses from it as
// parameters.

#include <functional>
#include <string_view>

#include "app/settings.h"
#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/job.h"
#include "bulletin/names.h"
#include "console/console.h"
#include "console/messages.h"
#include "io/opener.h"

namespace app {

struct RunState {
  console::Console console;
  RunSettings settings;
  bulletin::BulletinJob job;
  bbsdata::BbsConfig config;
  bbsdata::SystemRecord system;
  bbsdata::StatsTable stats;
  bulletin::NameTables names;
  // Tests only: called before every open attempt (see io::Opener).
  std::function<void()> beforeOpenAttempt;

  // The opener of the run's settings. While an open waits for another
  // process's lock, the status line says so; the status before comes back
  // once the open goes through.
  io::Opener Opener() {
    io::Opener opener;
    opener.retryCount = settings.retryCount;
    opener.sharing = settings.sharing;
    opener.beforeAttempt = beforeOpenAttempt;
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
};

// Each step shows what it does on the status line, then does it; every
// failure throws (see run_end.h) and ends the run.

// CONFIG.KS of the main directory, the multinode check, SYSTEM.DAT of its
// data directory.
void ReadBbsRecords(RunState& run);
// The user pass and the history pass for the current job.
void RunUserPass(RunState& run);
void RunHistoryPass(RunState& run);
// The passes, then the bulletin of the command line or those of the list
// file; returns when they are written.
void RunBulletins(RunState& run);
// Makes one bulletin for each usable line of the list file, applying each
// line's options and running the passes again where they changed.
void RunListFile(RunState& run);

// Everything after the console has started, for the parameters of argv:
// the usage screen, or the bulletins and "Done". Never returns: every end
// of the run throws.
[[noreturn]] void Run(RunState& run, int argc, char** argv);

// The program. Catches every end of the run in one place, so that the
// terminal is always given back, and returns the exit code.
int Main(int argc, char** argv);

// Main's work for a state that the caller made (tests give it hooks):
// starts the console, runs, and finishes the run.
int RunProgram(RunState& run, int argc, char** argv);

}  // namespace app
