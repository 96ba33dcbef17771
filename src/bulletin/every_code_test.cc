// One template that uses every code with every kind of suffix, turned into
// its bulletin and compared byte for byte with the bulletin written out by
// hand below. A line whose places all have no entry is left out.

#include <gtest/gtest.h>

#include <string>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/job.h"
#include "bulletin/names.h"
#include "bulletin/template_processor.h"
#include "io/opener.h"
#include "testing/filled_statistics.h"
#include "testing/fixed_clock.h"
#include "testing/record_writer.h"
#include "testing/test_support.h"
#include "testing/working_directory.h"
#include "text/title.h"

namespace bulletin {
namespace {

// Name lines come first, as the codes below read the names they define. Month 3 is left without
// one on purpose: "@DFT" and "#MT" then give empty fields. In "Edges" a width has at most two
// digits, so "{123" is width 12 and a plain "3", while "{" without a digit stays text. The lines
// of things that are not codes must come out unchanged.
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
    "Places: !V1A !V2A !V3A [!V4A] !V01A !V2D !V2O !V2S !N2A !N3T @V2A @V2B "
    "@D2A @D3LY !n2b @v3c\r\n"
    "Empty places: [!V4A] [!N99T] [@V5C] [@D4AT{3]\r\n"
    "Sums: !V+A !V+Q !V+D !V+I !V+L !V/A !V/E @V+A @V+K @V/A @V/B !v+b\r\n"
    "Right: [!VA{>6][!NA{>5][!VA{>2][!VA{>0][!VA{>][@DAT{>10][!V2A{>09]\r\n"
    "Not codes: !NO !NU @DB #P #Z !V @D 50! #\r\n"
    "Not codes either: !V0A !V00A !V100A !V3U !N1O @D1B !V+O !V/D @V+B !N+A "
    "@D/A !V+ !V1\r\n";

// Runs the template through ProcessTemplate with real files, so that parsing, widths, date styles,
// name lines and the dropping of lines are checked together.
TEST(EveryCode, TemplateGivesTheBulletinWrittenByHand) {
  bbsdata::StatsTable stats;
  bbsdata::SystemRecord system;
  BulletinJob job;
  NameTables names;
  fixture::FillStatistics(&stats, &system, &job, &names);
  // Each of these two puts a "~SP" line into the bulletin, one at its top and one at its end.
  job.pauseBeginning = true;
  job.pauseEnding = true;
  // Every name shown comes from the template's own name lines.
  names = NameTables();
  fixture::TempDir dir;
  // Makes the bare file names below lie in the temporary directory. It is declared after dir and
  // so is destroyed before it.
  fixture::WorkingDirectory in_dir(dir.path());
  job.templatePath = "TOP.TPL";
  job.bulletinPath = "TOP.BUL";
  fixture::WriteFile("TOP.TPL", kTemplate);

  // The processor fills names from the template's lines, so they are passed by pointer. The fixed
  // clock makes the time and date codes give the same bytes on each run.
  ProcessTemplate(io::Opener{}, job, stats, system, &names,
                  &fixture::Afternoon);

  // Cut to size for the heading and the closing line, whose rules differ in length on the two
  // sides: 30 and 29 above, 6 and 5 below.
  const std::string rules(30, '\xC4');
  // Neither the opening remark nor the name lines reach the bulletin. A line goes only when none
  // of its places has an entry: "Empty places" is gone, while "Places" stays with "[]" for "!V4A".
  // A width both fills and cuts: "!VA{6" is "1234" with two blanks, "!VD{2" is "4.". With ">" the
  // blanks go in front, but cutting still keeps the left end, so "!VA{>2" is "12".
  const std::string expected =
      "~SP\r\n"
      "`08" +
      rules + "`0CKestrane Ranks v3.00`08" + rules.substr(1) +
      "\r\n"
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
      "Places: 1234 1233 1232 [] 1234 3.3 2 20 Ann 2 Tom 3 719 49.9% "
      "11/21/96 96 Bob 2 28\r\n"
      "Sums: 100000 1700016 17.0 1.1 1.1 33333.3 166668.0 1000 10009 83.3 "
      "5.8% 200001\r\n"
      "Right: [  1234][  Ann][12][][1234{>][  November][     1233]\r\n"
      "Not codes: !NO !NU @DB #P #Z !V @D 50! #\r\n"
      "Not codes either: !V0A !V00A !V100A !V3U !N1O @D1B !V+O !V/D @V+B !N+A "
      "@D/A !V+ !V1\r\n"
      "`08" +
      rules.substr(0, 6) + "`0C" + std::string(text::kCreditLine) + "`08" +
      rules.substr(0, 5) +
      "\r\n"
      "~SP\r\n";
  // Compared as one string, so line ends, trailing blanks and the order of lines count as well.
  EXPECT_EQ(expected, fixture::ReadFile("TOP.BUL"));
}

}  // namespace
}  // namespace bulletin
