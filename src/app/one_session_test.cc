// A run and --json over one board: both read it through the same session,
// each file once, and the document holds the figures the run's bulletin
// was made from.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "modes/json_mode.h"
#include "modes/stats_document.h"
#include "session/board.h"
#include "testing/fake_env.h"
#include "testing/fixed_clock.h"
#include "testing/program_run.h"
#include "testing/test_bbs.h"
#include "testing/test_support.h"

namespace app {
namespace {

// How many open attempts each BBS file had.
std::map<std::string, int> BoardOpens(const fixture::FakeEnv& env) {
  // A file that was never opened gets no entry, so comparing with the expected map catches a
  // missing read as well as a repeated one. Paths with other endings, such as the template's, are
  // not counted.
  std::map<std::string, int> opens;
  for (const std::string& path : env.opened) {
    for (const char* name :
         {"CONFIG.KS", "SYSTEM.DAT", "USERS.DAT", "HISTORY.DAT"}) {
      if (path.ends_with(name)) ++opens[name];
    }
  }
  return opens;
}

TEST(OneSession, ARunAndJsonReadTheBoardOnceEachAndAgree) {
  fixture::TempDir drive;
  fixture::WriteTestBbs(drive.File("BBS"), "C:\\BBS\\", 42);
  fixture::WriteFile(drive.File("BBS/T.TPL"), "#C #E\r\n");
  // Makes the temporary folder drive C for the program, so that the C:\BBS named in the KS
  // variable leads to the files written above.
  fixture::ScopedVariable mapped("KSRK_DRIVE_C", drive.path());
  const std::map<std::string, int> kOnceEach = {{"CONFIG.KS", 1},
                                                {"SYSTEM.DAT", 1},
                                                {"USERS.DAT", 1},
                                                {"HISTORY.DAT", 1}};
  fixture::FakeEnv env;
  env.now = fixture::Afternoon();
  env.variables["KS"] = "C:\\BBS";

  auto run = std::make_unique<session::RunState>();
  run->env = &env;
  const fixture::ProgramResult result =
      fixture::RunProgramOn(*run, {"~T.TPL", "~T.BUL", "-L20"});
  // Stops here on failure, since the state left in run is what the JSON document is compared with
  // below.
  ASSERT_EQ(0, result.exitCode) << result.output;
  EXPECT_EQ(kOnceEach, BoardOpens(env));

  // Both runs share env, so without this the second count would still hold the first run's opens
  // and come out as 2 for each file.
  env.opened.clear();
  auto json = std::make_unique<session::RunState>();
  json->env = &env;
  const std::string document =
      modes::BoardDocument(ParseCommand({"--json", "-L20"}), *json);
  EXPECT_EQ(kOnceEach, BoardOpens(env));
  // The expected document is built from the run's state alone, with the same clock as env.now. The
  // 10 matches the default that --help gives for --places, which the command above leaves out.
  EXPECT_EQ(
      modes::StatsDocument({run->settings, run->job, run->config, run->system,
                            run->stats, fixture::Afternoon(), 10}),
      document);
  // Compares the two states directly: json's statistics were filled by its own reading of the
  // board.
  EXPECT_EQ(run->stats.user.countedUsers, json->stats.user.countedUsers);
}

}  // namespace
}  // namespace app
