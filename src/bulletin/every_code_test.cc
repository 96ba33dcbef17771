// One template that uses every code with every kind of suffix, turned into
// its bulletin and compared byte for byte with the bulletin written out by
// hand below.

#include <gtest/gtest.h>

#include <string>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/template_processor.h"
#include "platform/clock.h"
#include "run/settings.h"
#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace bulletin {
namespace {

// Thursday, 3 July 1997, 13:07.
platform::LocalTime FixedClock() {
  platform::LocalTime t;
  t.year = 1997;
  t.month = 7;
  t.day = 3;
  t.hour = 13;
  t.minute = 7;
  t.weekday = 4;
  return t;
}

void FillStatistics() {
  bbsdata::UserSection& u = bbsdata::g_stats.user;
  u.countedUsers = 3;
  u.maleCount = 2;
  u.femaleCount = 1;
  u.ageSum = 100;
  u.a = 1234;
  u.b = 2;
  u.c = 3;
  u.d = 4.25;
  u.e = -5;
  u.f = 70000;
  u.g = 7;
  u.h = 8;
  u.i = 9.96;
  u.j = 10;
  u.k = 11;
  u.l = 0.04;
  u.m = 13;
  u.n = 150;
  u.p = 16;
  u.q = 300;
  u.r = 18;
  u.s = 19;
  u.t = 65;
  const char* kHolders[] = {"Ann", "Bob", "Cy",  "Dee", "Eve", "Fay", "Gus",
                            "Hal", "Ida", "Jo",  "Kim", "Lu",  "Max", "Ned",
                            "Pat", "Quin", "Roy", "Sue", "Tom"};
  for (int i = 0; i < 19; ++i) u.holders[i] = kHolders[i];

  bbsdata::HistorySection& h = bbsdata::g_stats.history;
  h.a = 720;
  for (int i = 0; i < 8; ++i) h.c_to_j[i] = static_cast<uint16_t>(30 + i);
  h.k = -40;
  h.l = 70000;
  const char* kDates[] = {"11/05/96", "01/02/96", "01/03/96", "02/14/97",
                          "03/01/97", "04/30/97", "05/05/97", "06/06/97",
                          "07/07/97", "08/18/97", "12/31/96"};  // A, C to L
  for (int i = 0; i < 11; ++i) h.dates[i] = kDates[i];
  h.dayCount = 12;
  bbsdata::g_system.systemCounter = 100000;

  run::g_job.lowSecurityLevel = 10;
  run::g_job.highSecurityLevel = 200;
  run::g_job.dateToIgnore = "03/04/95";
  run::g_job.pauseBeginning = true;
  run::g_job.pauseEnding = true;
}

const char kTemplate[] =
    "; Every code of the code table, with its suffixes.\r\n"
    "%1=Jan\r\n%2=Feb\r\n%4=Apr\r\n%5=May\r\n%6=Jun\r\n%7 = July\r\n"
    "%8=Aug\r\n%9=Sep\r\n%10=Oct\r\n%11 = November\r\n%12=Dec\r\n"
    "^4=Thursday\r\n"
    "$|14Top Ten of !NA at #G\r\n"
    "\r\n"
    "Users: !VA !VB !VC !VD !VE !VF !VG !VH !VI !VJ !VK !VL !VM !VN !VO "
    "!VP !VQ !VR !VS !VT !VU\r\n"
    "Holders: !NA|!NB|!NC|!ND|!NE|!NF|!NG|!NH|!NI|!NJ|!NK|!NL|!NM|!NN|"
    "!NP|!NQ|!NR|!NS|!NT\r\n"
    "History: @VA @VB @VC @VD @VE @VF @VG @VH @VI @VJ @VK @VL\r\n"
    "Dates: @DA @DC @DD @DE @DF @DG @DH @DI @DJ @DK @DL\r\n"
    "Days: @DAD @DCD @DDD @DED @DFD @DGD @DHD @DID @DJD @DKD @DLD\r\n"
    "Months: @DAM @DCM @DDM @DEM @DFM @DGM @DHM @DIM @DJM @DKM @DLM\r\n"
    "Names: @DAT @DCT @DDT @DET @DFT @DGT @DHT @DIT @DJT @DKT @DLT\r\n"
    "Years: @DAY @DCY @DDY @DEY @DFY @DGY @DHY @DIY @DJY @DKY @DLY\r\n"
    "Counts: #A #A% #B #B% #C #D #E #J #K #L #M\r\n"
    "Clock: #F #G #H #I\r\n"
    "Today: #HD #HM #HT #HY; ignored: #MD #MM [#MT] #MY\r\n"
    "Widths: [!VA{6][!VD{2][!NQ{6][@VB{7][@DAT{10][#A%{7][#B%{3][#F{7]"
    "[#HT{1][#MY{4][#I{10][#K{05]\r\n"
    "Edges: [!VA{123][!VA{0][!VA{5}][!VA{][@DAX][@DAY{2][#A %][!!VA]\r\n"
    "lower: !va !nb @vc @dcy @dAt{3 #a% #g\r\n"
    "Not codes: !NO !NU @DB #N #Z !V @D 50! #\r\n";

TEST(EveryCode, TemplateGivesTheBulletinWrittenByHand) {
  fixture::ResetProgramState();
  run::g_settings.retryCount = 1;
  platform::SetClockForTesting(&FixedClock);
  FillStatistics();
  fixture::TempDir dir;
  run::g_job.templatePath = dir.File("TOP.TPL");
  run::g_job.bulletinPath = dir.File("TOP.BUL");
  fixture::WriteFile(dir.File("TOP.TPL"), kTemplate);

  ProcessTemplate();

  const std::string rules(30, '\xC4');
  const std::string expected =
      "~SP\r\n"
      "`08" + rules + "`0CKestrane Ranks v3.00`08" + rules.substr(1) + "\r\n"
      "                             |14Top Ten of Ann at 13:07\r\n"
      "\r\n"
      "Users: 1234 2 3 4.3 -5 70000 7 8 10.0 10 11 0.0 13 150 3 16 300 18 19 "
      "65 33\r\n"
      "Holders: Ann|Bob|Cy|Dee|Eve|Fay|Gus|Hal|Ida|Jo|Kim|Lu|Max|Ned|Pat|Quin|"
      "Roy|Sue|Tom\r\n"
      "History: 720 50.0% 30 31 32 33 34 35 36 37 -40 70000\r\n"
      "Dates: 11/05/96 01/02/96 01/03/96 02/14/97 03/01/97 04/30/97 05/05/97 "
      "06/06/97 07/07/97 08/18/97 12/31/96\r\n"
      "Days: 5 2 3 14 1 30 5 6 7 18 31\r\n"
      "Months: 11 1 1 2 3 4 5 6 7 8 12\r\n"
      "Names: November Jan Jan Feb  Apr May Jun July Aug Dec\r\n"
      "Years: 96 96 96 97 97 97 97 97 97 97 96\r\n"
      "Counts: 2 66.7% 1 33.3% 3 12 100000 0.3% 10 200 03/04/95\r\n"
      "Clock: 1:07p 13:07 07/03/1997 Thursday\r\n"
      "Today: 3 7 July 1997; ignored: 4 3 [] 95\r\n"
      "Widths: [1234  ][4.][Quin  ][50.0%  ][November  ][66.7%  ][33.][1:07p  ]"
      "[J][95  ][Thursday  ][10   ]\r\n"
      "Edges: [1234        3][][1234 }][1234{][11/05/96X][96][2 %][!1234]\r\n"
      "lower: 1234 Bob 30 96 Nov 66.7% 13:07\r\n"
      "Not codes: !NO !NU @DB #N #Z !V @D 50! #\r\n"
      "`08" + rules.substr(0, 6) + "`0C" + std::string(run::kCreditLine) +
      "`08" + rules.substr(0, 5) + "\r\n"
      "~SP\r\n";
  EXPECT_EQ(expected, fixture::ReadFile(dir.File("TOP.BUL")));
}

}  // namespace
}  // namespace bulletin
