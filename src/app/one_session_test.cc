// A run and --json over one board: both read it through the same session,
// each file once, and the document holds the figures the run's bulletin
// was made from.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "bbsdata/day_window.h"
#include "bbsdata/stats_table.h"
#include "modes/json_mode.h"
#include "modes/stats_document.h"
#include "session/board.h"
#include "testing/fake_env.h"
#include "testing/fixed_clock.h"
#include "testing/program_run.h"
#include "testing/record_writer.h"
#include "testing/test_bbs.h"
#include "testing/test_support.h"

namespace app {
namespace {

// How many open attempts each BBS file had.
std::map<std::string, int> BoardOpens(const fixture::FakeEnv& env) {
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
  // More days than a strip can show: a run keeps the latest of them, the
  // document lists every one.
  const auto two_digits = [](size_t v) {
    return std::string{static_cast<char>('0' + v / 10),
                       static_cast<char>('0' + v % 10)};
  };
  std::vector<fixture::DayFields> days(150);
  for (size_t i = 0; i < days.size(); ++i) {
    days[i].date =
        two_digits(1 + i / 28) + "/" + two_digits(1 + i % 28) + "/97";
    days[i].a = static_cast<uint16_t>(i + 1);
  }
  fixture::WriteFile(drive.File("BBS/HISTORY.DAT"),
                     fixture::HistoryFileBytes(days));
  fixture::WriteFile(drive.File("BBS/T.TPL"), "#C #E @SA{99\r\n");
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
  ASSERT_EQ(0, result.exitCode) << result.output;
  EXPECT_EQ(kOnceEach, BoardOpens(env));

  env.opened.clear();
  auto json = std::make_unique<session::RunState>();
  json->env = &env;
  const std::string document =
      modes::BoardDocument(ParseCommand({"--json", "-L20"}), *json);
  EXPECT_EQ(kOnceEach, BoardOpens(env));
  const std::vector<bbsdata::CountedDay>& every = json->stats.history.days;
  const std::vector<bbsdata::CountedDay>& latest = run->stats.history.days;
  ASSERT_EQ(days.size(), every.size());
  ASSERT_EQ(bbsdata::kStripDays, latest.size());
  for (size_t i = 0; i < latest.size(); ++i) {
    const bbsdata::CountedDay& day = every[every.size() - latest.size() + i];
    EXPECT_EQ(day.date, latest[i].date) << i;
    EXPECT_EQ(day.values[0], latest[i].values[0]) << i;
  }
  bbsdata::StatsTable stats = run->stats;
  stats.history.days = every;
  EXPECT_EQ(
      modes::StatsDocument({run->settings, run->job, run->config, run->system,
                            stats, fixture::Afternoon(), 10}),
      document);
  EXPECT_EQ(run->stats.user.countedUsers, json->stats.user.countedUsers);
}

}  // namespace
}  // namespace app
