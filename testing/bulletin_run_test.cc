// The whole program on a small BBS: the statistics the passes gather reach
// the bulletin through the codes, with the lead-in and closing lines of the
// options.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace {

TEST(BulletinRun, ProgramWritesTheBulletinOfASmallBbs) {
  fixture::TempDir dir;
  // The config record names the temporary directory itself as the data directory, so the record
  // files below lie beside it.
  fixture::WriteFile(dir.File("CONFIG.KS"),
                     fixture::ConfigRecordBytes(dir.path() + "/"));
  fixture::WriteFile(dir.File("SYSTEM.DAT"), fixture::SystemRecordBytes(400));
  fixture::UserFields ann;
  ann.name = "Ann Able";
  ann.sex = 'F';
  ann.a = 120;
  ann.q = 100;
  fixture::UserFields bob;
  bob.name = "Bob Baker";
  bob.sex = 'M';
  bob.a = 80;
  bob.q = 3;
  fixture::UserFields sysop;  // left out by -H20
  sysop.name = "Sysop";
  // Level 20 equals the -H bound, and 999 beats both other callers: if this record counted, the
  // top caller would change and there would be three callers instead of two.
  sysop.securityLevel = 20;
  sysop.a = 999;
  fixture::WriteFile(dir.File("USERS.DAT"),
                     fixture::UsersFileBytes({ann, bob, sysop}));
  fixture::DayFields first;
  first.date = "11/05/96";
  first.a = 360;
  fixture::DayFields second;
  second.date = "11/06/96";
  second.a = 1080;
  fixture::WriteFile(dir.File("HISTORY.DAT"),
                     fixture::HistoryFileBytes({first, second}));
  // The ";" and "%11" lines give no line of their own in the bulletin. "$" centres its line in 80
  // columns, and "{5" pads the value to five places, so 120 is followed by two spaces.
  fixture::WriteFile(
      dir.File("TOP.TPL"),
      "; the top caller\r\n"
      "%11=November\r\n"
      "$Most calls: !NA (!VA{5)\r\n"
      "Busiest day: @DAT @DAD, @VB of the day\r\n"
      "Callers: #C (#A% male), levels #K to #L, #J of calls\r\n");

  fixture::RunResult result = fixture::RunKsrk(
      {"-B", "-E", "-L5", "-H20", "top.tpl", "top.bul"}, dir.path(), {"KS="});
  EXPECT_EQ(0, result.exitCode) << result.output;

  const std::string rules(30, '\xC4');
  EXPECT_EQ(
      "~SP\r\n"
      "`08" +
          rules + "`0CKestrane Ranks v3.00`08" + rules.substr(1) +
          "\r\n"
          "                          Most calls: Ann Able (120  )\r\n"
          "Busiest day: November 6, 75.0% of the day\r\n"
          "Callers: 2 (50.0% male), levels 5 to 20, 25.0% of calls\r\n"
          "`08" +
          rules.substr(0, 6) +
          "`0CCopyright (c) 2026 the KSRK developers. Free for all Kestrane "
          "sysops`08" +
          rules.substr(0, 5) +
          "\r\n"
          "~SP\r\n",
      fixture::ReadFile(dir.File("TOP.BUL")));
}

// A window of days ending today, on the command line and in a list file,
// under a frozen clock: the days on or after its first day count, and the
// bulletin and the panel show that date.
TEST(BulletinRun, WindowsCountTheLastDaysUpToToday) {
  const std::vector<std::string> frozen =
      fixture::FrozenClockEnvironment("2026-12-23 12:51:00");
  if (frozen.empty()) GTEST_SKIP() << "libfaketime is not installed";
  fixture::TempDir dir;
  fixture::WriteFile(dir.File("CONFIG.KS"),
                     fixture::ConfigRecordBytes(dir.path() + "/"));
  fixture::WriteFile(dir.File("SYSTEM.DAT"), fixture::SystemRecordBytes(1));
  fixture::WriteFile(dir.File("USERS.DAT"), fixture::UsersFileBytes({}));
  std::vector<fixture::DayFields> days(4);
  // 11/23 is exactly 30 days before the frozen 12/23 and 11/22 lies one day outside, so this pair
  // tests the edge of -W30.
  const char* const kDates[] = {"11/22/26", "11/23/26", "12/22/26", "12/23/26"};
  for (int i = 0; i < 4; ++i) {
    days[i].date = kDates[i];
    // Calls of 10, 20, 30 and 40 make the total show which days counted: 20 + 30 + 40 = 90 for
    // W30, 30 + 40 = 70 for W1, and 40 for W0.
    days[i].cToJ[0] = static_cast<uint16_t>(10 * (i + 1));
  }
  fixture::WriteFile(dir.File("HISTORY.DAT"), fixture::HistoryFileBytes(days));
  fixture::WriteFile(dir.File("T.TPL"),
                     "since #M: #D days, @V+C calls, best @D1C\r\n");
  // W0 and W1 must override the -W30 given with the list. The last line names no window and takes
  // W1 from the line above, not the command line's 30 days.
  fixture::WriteFile(dir.File("T.LST"),
                     "T.TPL W0.BUL W0\r\n"
                     "T.TPL W1.BUL W1\r\n"
                     "T.TPL SAME.BUL\r\n");
  std::vector<std::string> env = frozen;
  env.push_back("KS=");

  fixture::RunResult single =
      fixture::RunKsrk({"-W30", "T.TPL", "W30.BUL"}, dir.path(), env);
  EXPECT_EQ(0, single.exitCode) << single.output;
  EXPECT_NE(std::string::npos, single.output.find("Date to Ignore: 11/23/26"))
      << single.output;
  fixture::RunResult listed =
      fixture::RunKsrk({"-@T.LST", "-W30"}, dir.path(), env);
  EXPECT_EQ(0, listed.exitCode) << listed.output;
  const std::pair<const char*, const char*> kBulletins[] = {
      {"W30.BUL", "since 11/23/26: 3 days, 90 calls, best 12/23/26\r\n"},
      {"W0.BUL", "since 12/23/26: 1 days, 40 calls, best 12/23/26\r\n"},
      {"W1.BUL", "since 12/22/26: 2 days, 70 calls, best 12/23/26\r\n"},
      {"SAME.BUL", "since 12/22/26: 2 days, 70 calls, best 12/23/26\r\n"},
  };
  for (auto [name, line] : kBulletins) {
    const std::string bulletin = fixture::ReadFile(dir.File(name));
    // The CR LF put in front makes the match begin at the start of a line, whatever other lines
    // surround it.
    EXPECT_NE(std::string::npos, bulletin.find(std::string("\r\n") + line))
        << name << ":\n"
        << bulletin;
  }
}

}  // namespace

// The row codes on a board where the top caller is not the top poster: a
// row shows the counters of the caller at its place, equal values keep
// file order, and a row of places nobody holds is left out.
TEST(BulletinRun, RowCodesShowTheCountersOfTheCallerAtThePlace) {
  fixture::TempDir dir;
  fixture::WriteFile(dir.File("CONFIG.KS"),
                     fixture::ConfigRecordBytes(dir.path() + "/"));
  fixture::WriteFile(dir.File("SYSTEM.DAT"), fixture::SystemRecordBytes(400));
  fixture::WriteFile(dir.File("HISTORY.DAT"), "");
  auto user = [](const char* name, uint16_t calls, uint16_t posts) {
    fixture::UserFields u;
    u.name = name;
    u.a = calls;
    u.q = posts;
    return u;
  };
  // Cal and Dee tie on calls: Cal comes first in the file.
  fixture::WriteFile(
      dir.File("USERS.DAT"),
      fixture::UsersFileBytes({user("Ann", 50, 900), user("Bob", 120, 17),
                               user("Cal", 80, 40), user("Dee", 80, 34)}));
  fixture::WriteFile(dir.File("ROWS.TPL"),
                     "!N1A{4!R1AA{>4!R1AQ{>4!R1AD{>5 !V1Q\r\n"
                     "!N2A{4!R2AA{>4!R2AQ{>4!R2AD{>5\r\n"
                     "!N3A{4!R3AA{>4!R3AQ{>4!R3AD{>5\r\n"
                     "!N4A{4!R4AA{>4!R4AQ{>4!R4AD{>5\r\n"
                     "5. !R5AA !R5AQ\r\n"
                     "Top poster's calls: !R1QA, their place: !N1Q\r\n");
  fixture::RunResult result =
      fixture::RunKsrk({"ROWS.TPL", "ROWS.BUL"}, dir.path(), {"KS="});
  ASSERT_EQ(0, result.exitCode) << result.output;
  const std::string bulletin = fixture::ReadFile(dir.File("ROWS.BUL"));
  const size_t first = bulletin.find("\r\n") + 2;
  const size_t trailer = bulletin.rfind("\r\n`08") + 2;
  EXPECT_EQ(
      "Bob  120  17  0.1 900\r\n"
      "Cal   80  40  0.5\r\n"
      "Dee   80  34  0.4\r\n"
      "Ann   50 900 18.0\r\n"
      "Top poster's calls: 50, their place: Ann\r\n",
      bulletin.substr(first, trailer - first));
}
