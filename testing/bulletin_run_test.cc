// The whole program on a small BBS: the statistics the passes gather reach
// the bulletin through the codes, with the lead-in and closing lines of the
// options.

#include <gtest/gtest.h>

#include <string>

#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace {

TEST(BulletinRun, ProgramWritesTheBulletinOfASmallBbs) {
  fixture::TempDir dir;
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

}  // namespace
