#include "check/template_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "check/board.h"
#include "io/file_error.h"
#include "io/opener.h"
#include "testing/fixed_clock.h"
#include "testing/record_writer.h"
#include "testing/test_support.h"
#include "testing/working_directory.h"

namespace check {
namespace {

using Found = std::vector<std::string>;  // "LINE:COLUMN: TEXT"

class TemplateCheckTest : public ::testing::Test {
 protected:
  // here_ is built from dir_.path(), which works because dir_ is declared before it: members are
  // initialised in the order of their declaration, not in that of this list.
  TemplateCheckTest() : here_(dir_.path()) { opener_.retryCount = 1; }

  // The findings of the template of these bytes, saved as name and checked
  // on names.
  Found Check(const std::string& bytes, const std::string& name = "T.TPL") {
    // Written by its full path but opened below by its bare name, so the test's directory has to
    // be the current one by then. Calls that leave out the name reuse T.TPL, and each needs its
    // own bytes to replace those of the call before.
    fixture::WriteFile(dir_.File(name), bytes);
    io::OpenFile file = opener_.Open(name, io::FileKind::kTemplate);
    // Starts empty on each call, since CheckTemplate adds to the vector it is given and does not
    // clear it; findings of an earlier template would otherwise be compared again.
    std::vector<Finding> findings;
    // Passes the fixture's names_, so definitions read here still hold in the next Check call of
    // the same test.
    CheckTemplate(&file, name, &names_, &findings);
    // Closes the file before a later call writes to the same name.
    io::CloseOrThrow(&file);
    Found found;
    // Keeps the order in which CheckTemplate left the findings, so that comparing the lists tests
    // the sorting too.
    for (const Finding& f : findings) {
      // The strings leave out the file name, so it is compared here. EXPECT is needed rather than
      // ASSERT, because ASSERT returns without a value and does not compile in a function that
      // returns one.
      EXPECT_EQ(name, f.file);
      found.push_back(std::to_string(f.line) + ":" + std::to_string(f.column) +
                      ": " + f.text);
    }
    return found;
  }

  // The findings with their severities ("note 1:5: TEXT"), judged against
  // board (none when nullptr).
  Found Judge(const std::string& bytes, const Board* board) {
    fixture::WriteFile(dir_.File("J.TPL"), bytes);
    io::OpenFile file = opener_.Open("J.TPL", io::FileKind::kTemplate);
    std::vector<Finding> findings;
    CheckTemplate(&file, "J.TPL", &names_, board, &findings);
    io::CloseOrThrow(&file);
    Found found;
    for (const Finding& f : findings) {
      const std::string line = FindingLine(f);
      found.push_back(line.substr(line.find(':') + 1));
    }
    return found;
  }

  // Must stay above here_, which is built from its path. Destruction runs the other way round, so
  // here_ goes before the directory does.
  fixture::TempDir dir_;
  fixture::WorkingDirectory here_;
  io::Opener opener_;
  // Carries the names from one Check call to the next, as a run carries them from template to
  // template.
  NameRecord names_;
};

// One template and the whole list of what it gives: a finding too many, one missing or two swapped
// fails the comparison.
struct Case {
  // Built from string literals, so a zero byte written in one would end the template there.
  std::string bytes;
  // An empty list means that the template must give no finding.
  Found want;
};

// Twelve months and seven weekdays, as a template that shows names defines
// them.
std::string AllNames() {
  std::string lines;
  const char* const kMonths[] = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  // Months count from 1 but the array from 0, hence the m - 1: month 1 takes kMonths[0] and gives
  // "%1=January".
  for (int m = 1; m <= 12; ++m) {
    lines += "%" + std::to_string(m) + "=" + kMonths[m - 1] + "\r\n";
  }
  const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                               "Thursday", "Friday", "Saturday"};
  // Weekdays count from 0 like the array, so no shift is needed: "^0=Sunday" to "^6=Saturday".
  for (int d = 0; d <= 6; ++d) {
    lines += "^" + std::to_string(d) + "=" + kDays[d] + "\r\n";
  }
  return lines;
}

// Guards against false alarms by staying just inside the limits: !VA{5 and !VL{12 are exactly as
// wide as their longest values, the row of dashes is exactly 80 columns, and the Ctrl-Z is the
// last byte. Other lines hold near misses, such as an address with "@a", "50% off", "#1", and a
// tab and a false code inside a comment.
TEST_F(TemplateCheckTest, AWellMadeTemplateGivesNoFinding) {
  EXPECT_EQ(Found(), Check(AllNames() +
                           "; A comment may hold anything: #Calls !VZ \t\r\n"
                           "$|11Kestrane |03- |11Hall of Fame\r\n"
                           "`0FCalls: |15!VA{5 |14!NA\r\n"
                           "Best day: @DAT @DAD, 20@DAY (@DAT{3)\r\n"
                           "#I, #HT #HD, #HY at #F; men #A% of #C\r\n"
                           "Levels #K and #L, from #MM/#MD/#MY on\r\n"
                           "Mail: sysop@acme.net! 50% off #1 item\r\n"
                           "!V3A !N12B @V+C @V/B !VA{>6 |00 |31 `FF\r\n"
                           "Ratio |15!VL{12|07, hours !VO{8, day @VB{7\r\n" +
                           std::string(80, '-') + "\r\n\x1a"));
}

// Each template with exactly what it gives, in the order of the lines.
TEST_F(TemplateCheckTest, Findings) {
  const std::string x250(250, 'x');
  const std::string kWide =
      " (each code counted at its width code, or at its longest value)";
  const Case kCases[] = {
      // Text that looks like a code and is none.
      {"!VZ !vz !NO !NU @DB @DM #Z #p !V !V1 #1 sysop@acme.net\r\n",
       {"1:1: \"!VZ\" is no code: after !V come the letters A to U; it stays "
        "as written",
        "1:5: \"!vz\" is no code: after !V come the letters A to U; it stays "
        "as written",
        "1:9: \"!NO\" is no code: after !N come the letters A to N and P to T "
        "(!VO is !VN in units of 60: its holder is !NN); it stays as written",
        "1:13: \"!NU\" is no code: after !N come the letters A to N and P to "
        "T (!VU, the average age, has no holder); it stays as written",
        "1:17: \"@DB\" is no code: after @D come the letters A and C to L (the "
        "day of @VB is @DA); it stays as written",
        "1:21: \"@DM\" is no code: after @D come the letters A and C to L; it "
        "stays as written",
        "1:25: \"#Z\" is no code: after # come the letters A to O; it stays as "
        "written",
        "1:28: \"#p\" is no code: after # come the letters A to O; it stays as "
        "written"}},
      // Places, totals and averages that make no code; those that do (!V3a,
      // !V99T, !V+A, !V/R, @V+L, @V/B) give none. A holder or a date has
      // no sum (!N+A).
      {"!V0A !V00A !V100A !V3U !N3O @D3B !V3a !V99T !N1U\r\n",
       {"1:1: \"!V0A\" is no code: a place is 1 to 99, in one or two digits; "
        "it stays as written",
        "1:6: \"!V00A\" is no code: a place is 1 to 99, in one or two digits; "
        "it stays as written",
        "1:12: \"!V100A\" is no code: a place is 1 to 99, in one or two "
        "digits; it stays as written",
        "1:19: \"!V3U\" is no code: after !V and a place come the letters A "
        "to T; it stays as written",
        "1:24: \"!N3O\" is no code: after !N and a place come the letters A "
        "to N and P to T; it stays as written",
        "1:29: \"@D3B\" is no code: after @D and a place come the letters A "
        "and C to L; it stays as written",
        "1:45: \"!N1U\" is no code: after !N and a place come the letters A "
        "to N and P to T; it stays as written"}},
      {"!V+S !V/D @V+B @V/M !N+A !V+ !V+1 !V+A !V/R @V+L @V/B\r\n",
       {"1:1: \"!V+S\" is no code: after !V+ come the letters A to N and P to "
        "R; it stays as written",
        "1:6: \"!V/D\" is no code: after !V/ come the letters A to C, E to H, "
        "J, K, M, N and P to R; it stays as written",
        "1:11: \"@V+B\" is no code: after @V+ come the letters A and C to L; "
        "it stays as written",
        "1:16: \"@V/M\" is no code: after @V/ come the letters A to L; it "
        "stays as written",
        "1:21: \"!N+A\" is no code: sums and averages are values (!V+), with "
        "no holder or date; it stays as written",
        // The sums and averages that are codes, at their longest.
        "1:50: the line can be 84 columns wide, more than a caller's 80" +
            kWide}},
      {"!VA{>x !VA{>123 !VA{> !VA{>5 !VA{>05\r\n",
       {"1:4: \"{>\" without a digit is text, not a width code",
        "1:11: \"{>123\" is the width \"{>12\" followed by the text \"3\": a "
        "width has one or two digits",
        "1:20: \"{>\" without a digit is text, not a width code"}},
      // Codes run into words.
      {"Calls: #Calls, #hits and #Hours\r\n@DADay @DAy{2 @dcMonth #HDays\r\n",
       {"1:8: \"#Calls\" is the code #C followed by \"alls\"; write \"# of "
        "calls\" or \"#C alls\"",
        "1:16: \"#hits\" is the code #h followed by \"its\"; write \"# of "
        "hits\" "
        "or \"#h its\"",
        "1:26: \"#Hours\" is the code #H followed by \"ours\"; write \"# of "
        "hours\" or \"#H ours\"",
        "2:1: \"@DADay\" is the date code @DA with the style D (the day) "
        "followed by \"ay\"; to show the date and then the word, put a "
        "character between them (\"@DA Day\")",
        "2:15: \"@dcMonth\" is the date code @dc with the style M (the month "
        "number) followed by \"onth\"; to show the date and then the word, put "
        "a character between them (\"@dc Month\")",
        "2:24: \"#HDays\" is the date code #H with the style D (the day) "
        "followed by \"ays\"; to show the date and then the word, put a "
        "character between them (\"#H Days\")"}},
      {"#A%ile #B%% #A%5 #A % #A%{6x\r\n",
       {"1:1: \"#A%ile\": \"#A%\" is the share of the callers marked M (such "
        "as 51.2%), followed by \"ile\"; for the count and a percent sign, "
        "write \"#A %ile\"",
        "1:8: \"#B%%\": \"#B%\" is the share of the callers marked F (such as "
        "51.2%), followed by \"%\"; for the count and a percent sign, write "
        "\"#B %%\"",
        "1:13: \"#A%5\": \"#A%\" is the share of the callers marked M (such as "
        "51.2%), followed by \"5\"; for the count and a percent sign, write "
        "\"#A %5\""}},
      // Width codes of three digits, and widths that cut longer values; the
      // names that templates define are cut on purpose ("Dec").
      {"!VA{123 !VA{1234 !VA{3 !VE{9 !VL{11 !NA{36 !NA{35\r\n"
       "@DA{7 #HY{3 #HD{1 #F{5 #A%{5 !VS{3 @DAT{3 #I{2 !VA{0\r\n",
       {"1:4: \"{123\" is the width 12 followed by the text \"3\": a width has "
        "one or two digits",
        "1:12: \"{1234\" is the width 12 followed by the text \"34\": a width "
        "has one or two digits",
        "1:21: \"!VA{3\" cuts values longer than 3 characters: !VA can show 5",
        "1:27: \"!VE{9\" cuts values longer than 9 characters: !VE can show "
        "10",
        "1:33: \"!VL{11\" cuts values longer than 11 characters: !VL can show "
        "12",
        "1:37: the line can be 127 columns wide, more than a caller's 80" +
            kWide,
        "1:47: \"!NA{35\" cuts names longer than 35 characters: a name can "
        "have 36",
        "2:4: \"@DA{7\" cuts the date, which has 8 characters",
        "2:10: \"#HY{3\" cuts the year, which has 4 digits",
        "2:16: \"#HD{1\" cuts the day, which has 2 digits",
        "2:21: \"#F{5\" cuts the time, which can have 6 characters",
        "2:27: \"#A%{5\" cuts values longer than 5 characters: #A% can show 6",
        "2:36: \"@DAT\" shows a month's name, but months 1 to 12 have no "
        "name: define them with lines such as \"%1=January\"",
        "2:43: \"#I\" shows the weekday's name, but weekdays 0 to 6 have no "
        "name: define them with lines such as \"^0=Sunday\"",
        "2:51: \"!VA{0\" cuts values longer than 0 characters: !VA can show "
        "5"}},
      // Names are defined from their line on.
      {"$@DAT #I\r\n%1=Jan\r\n^0=Sun\r\n@DAT #I\r\n",
       {"1:2: \"@DAT\" shows a month's name, but months 1 to 12 have no name "
        "yet: this template names months from line 2 on, below this use",
        "1:7: \"#I\" shows the weekday's name, but weekdays 0 to 6 have no "
        "name yet: this template names weekdays from line 3 on, below this "
        "use"}},
      {"%1=Jan\r\n%3=Mar\r\n^6=Sat\r\n#HT @DDt\r\n",
       {"4:1: \"#HT\" shows a month's name, but months 2 and 4 to 12 have no "
        "name: define them with lines such as \"%2=February\""}},
      // Lines longer than 255 characters lose their end; a comment's end is
      // no loss.
      {x250 + "!VA !NA #C" + std::string(40, 'y') + "\r\n" + x250 + "12345" +
           std::string(45, 'z') + "\r\n;" + std::string(300, ';') + "\r\n" +
           x250 + " !NA{5x !NA !NA !NA !NA !NA\r\n",
       {"1:81: the line can be 255 columns wide, more than a caller's 80" +
            kWide,
        "1:256: the line has 300 characters; a run reads the first 255 and "
        "drops the rest, and with it the codes \"!NA\" (column 255) and \"#C\" "
        "(column 259)",
        "2:81: the line is 255 columns wide, more than a caller's 80",
        "2:256: the line has 300 characters; a run reads the first 255 and "
        "drops the rest",
        "4:81: the line can be 255 columns wide, more than a caller's 80" +
            kWide,
        "4:256: the line has 277 characters; a run reads the first 255 and "
        "drops the rest, and with it the codes \"!NA\" (column 259), \"!NA\" "
        "(column 263), \"!NA\" (column 267), \"!NA\" (column 271) and 1 "
        "more"}},
      // 80 columns fit; colour and lead-in codes take none; a "$" line is
      // measured once centred; codes at their width or longest value.
      {std::string(80, 'a') + "\r\n" + std::string(81, 'b') + "\r\n|15" +
           std::string(80, 'c') + "|07\r\n~SC" + std::string(80, 'd') +
           "\r\n$" + std::string(80, 'e') + "\r\n$" + std::string(81, 'f') +
           "\r\n" + std::string(38, 'g') + "!NA{36 !VA{5\r\n$!NA !NA !NT\r\n" +
           std::string(45, 'h') + "!NA\r\n",
       {"2:81: the line is 81 columns wide, more than a caller's 80",
        "6:82: the line is 81 columns wide, more than a caller's 80",
        "8:10: the line can be 110 columns wide, more than a caller's 80" +
            kWide,
        "9:46: the line can be 81 columns wide, more than a caller's 80" +
            kWide}},
      // A UTF-8 file, whose comment lines count for the file but are not
      // shown; a code page 437 file that holds a valid UTF-8 pair ("═╗").
      {"Caf\xc3\xa9\r\n;\xe2\x82\xac in a comment\r\n%1=M\xc3\xa4rz\r\n"
       "plain\r\n\xf0\x9f\x98\x80 and \xc3\xa9\r\n",
       {"1:4: \"\xc3\xa9\" is UTF-8 (bytes C3 A9), which callers see as "
        "\"\xe2\x94\x9c\xe2\x8c\x90\": save the template in code page 437",
        "3:5: \"\xc3\xa4\" is UTF-8 (bytes C3 A4), which callers see as "
        "\"\xe2\x94\x9c\xc3\xb1\": save the template in code page 437",
        "5:1: \"\xf0\x9f\x98\x80\" is UTF-8 (bytes F0 9F 98 80), which callers "
        "see as \"\xe2\x89\xa1\xc6\x92\xc3\xbf\xc3\x87\": save the template "
        "in code page 437"}},
      {"\xc9\xcd\xcd\xbb"
       " box\r\n\xcd\xbb\r\nCaf\x82\r\n",
       {}},
      // A character of two bytes across the cut at 255 is UTF-8 all the same.
      {";" + std::string(253, ' ') + "\xc3\xa9\r\n\xc3\xa9\r\n",
       {"2:1: \"\xc3\xa9\" is UTF-8 (bytes C3 A9), which callers see as "
        "\"\xe2\x94\x9c\xe2\x8c\x90\": save the template in code page 437"}},
      {"A\tB\tC\r\n%1=\tJan\r\n;\ttab\r\n",
       {"1:2: a tab: callers' terminals show it in different widths; use "
        "spaces",
        "2:4: a tab: callers' terminals show it in different widths; use "
        "spaces"}},
      // A Ctrl-Z before the end; one at the very end is the old end mark.
      {"A\r\nB\x1a"
       "C\r\n",
       {"2:2: a Ctrl-Z ends the text here: the 3 bytes after it are not "
        "read"}},
      {"A\r\nB\r\n\x1a\r\nC",
       {"3:1: a Ctrl-Z ends the text here: the 3 bytes after it are not "
        "read"}},
      {"\x1a!",
       {"1:1: a Ctrl-Z ends the text here: the byte after it is not "
        "read"}},
      {"A\r\nB\r\n\x1a", {}},
      // Colour codes that are none, and those that show nothing.
      {"|1A |A1 `G0 `0g |45 |32 |31 `FF |1 x| | 1 `0\r\n",
       {"1:1: \"|1A\" is no colour code: a colour is \"|\" and two decimal "
        "digits; it shows as written",
        "1:5: \"|A1\" is no colour code: a colour is \"|\" and two decimal "
        "digits; it shows as written",
        "1:9: \"`G0\" is no colour code: a colour is \"`\" and two "
        "hexadecimal digits; it shows as written",
        "1:13: \"`0g\" is no colour code: a colour is \"`\" and two "
        "hexadecimal digits; it shows as written",
        "1:17: \"|45\" shows nothing: the colours are |00 to |31",
        "1:21: \"|32\" shows nothing: the colours are |00 to |31"}},
  };
  for (const Case& c : kCases) {
    names_ = NameRecord();
    EXPECT_EQ(c.want, Check(c.bytes))
        << testing::PrintToString(c.bytes.substr(0, 120));
  }
}

// The bars and strips: those that make a chart give no finding, whatever
// their width up to the screen's; near misses, charts wider than the
// screen and a strip run into a word (as in an address) do.
TEST_F(TemplateCheckTest, ChartCodes) {
  const Case kCases[] = {
      {"!B1A !b12t{>8 @B3C{2 @SC @SA{1\r\n@B1B{80\r\n@sl{>30 !B1O{9 [@SC]\r\n"
       "@Sysop !Sorry !Bob !B @S !SAY @SZebra\r\n",
       {}},
      {"!B1U !B0A !B100A @B3Z !B3A{90 @SC{81 @SZ !SA !Su\r\n",
       {"1:1: \"!B1U\" is no bar: U, the average age, has no places to draw; "
        "it stays as written",
        "1:6: \"!B0A\" is no bar: a place is 1 to 99, in one or two digits; "
        "it stays as written",
        "1:11: \"!B100A\" is no bar: a place is 1 to 99, in one or two "
        "digits; it stays as written",
        "1:18: \"@B3Z\" is no bar: the counters with places are A to L; it "
        "stays as written",
        "1:23: \"!B3A{90\" draws 90 columns, more than the 80 of a caller's "
        "screen",
        "1:23: the line can be 206 columns wide, more than a caller's 80 "
        "(each code counted at its width code, or at its longest value)",
        "1:31: \"@SC{81\" draws 81 columns, more than the 80 of a caller's "
        "screen",
        "1:38: \"@SZ\" is no strip: after @S come the letters A to L; it "
        "stays as written",
        "1:42: \"!SA\" is no strip: a strip shows the days, and A is a user "
        "counter; the strips are @S and the daily counters A to L; it stays "
        "as written",
        "1:46: \"!Su\" is no strip: a strip shows the days, and U is a user "
        "counter; the strips are @S and the daily counters A to L; it stays "
        "as written"}},
      {"Mail sysop@shaw.net\r\n",
       {"1:11: \"@shaw\" is the strip code @sh followed by \"aw\": the run "
        "draws a strip of the days there, not the text; for the strip and a "
        "word, write \"@sh aw\""}},
  };
  for (const Case& c : kCases) {
    names_ = NameRecord();
    EXPECT_EQ(c.want, Check(c.bytes)) << testing::PrintToString(c.bytes);
  }
}

// A run keeps the names of its earlier templates: they count as defined,
// and the finding names the template they come from.
TEST_F(TemplateCheckTest, NamesOfAnEarlierTemplateAreNamed) {
  // Defines the names and uses none, so it gives nothing itself; its purpose is what it leaves in
  // names_ for the two checks below.
  EXPECT_EQ(Found(), Check(AllNames(), "NAMES.TPL"));
  // USES.TPL names January itself, yet the eleven other months and the weekdays still come from
  // NAMES.TPL, which is enough for a finding on each kind. The order of the three checks matters:
  // OWN.TPL defines all names anew, so if it were checked before this one, the names would no
  // longer come from NAMES.TPL.
  EXPECT_EQ(Found({"2:5: \"@DAT\" shows month names that NAMES.TPL defines, "
                   "not this template",
                   "2:10: \"#I\" shows weekday names that NAMES.TPL defines, "
                   "not this template"}),
            Check("%1=Jan\r\nDay @DAT #I\r\n", "USES.TPL"));
  // A template that names them all itself again borrows nothing.
  EXPECT_EQ(Found(), Check(AllNames() + "@DAT #I\r\n", "OWN.TPL"));
}

// Each kind of finding has its severity: what a run gets wrong whatever
// the data is an error; what only other data could show wrong a note.
TEST_F(TemplateCheckTest, EachKindOfFindingHasItsSeverity) {
  const Case kCases[] = {
      {"#Calls @DADay !VZ !R0AQ\r\n",
       {"1:1: error: \"#Calls\" is the code #C followed by \"alls\"; write "
        "\"# of calls\" or \"#C alls\"",
        "1:8: error: \"@DADay\" is the date code @DA with the style D (the "
        "day) followed by \"ay\"; to show the date and then the word, put a "
        "character between them (\"@DA Day\")",
        "1:15: error: \"!VZ\" is no code: after !V come the letters A to U; "
        "it stays as written",
        "1:19: error: \"!R0AQ\" is no code: a row code is !R, a place 1 to "
        "99, a counter with places (A to T) and the counter of that caller "
        "to show (A to S); it stays as written"}},
      {"!VA{123 |1A\tx\r\n",
       {"1:4: error: \"{123\" is the width 12 followed by the text \"3\": a "
        "width has one or two digits",
        "1:9: error: \"|1A\" is no colour code: a colour is \"|\" and two "
        "decimal digits; it shows as written",
        "1:12: error: a tab: callers' terminals show it in different widths; "
        "use spaces"}},
      // Without a board a width that can cut is a note, and so is a line
      // that is too wide only at the codes' longest values.
      {"!NA{20 " + std::string(70, 'x') + "!VA\r\n",
       {"1:4: note: \"!NA{20\" cuts names longer than 20 characters: a name "
        "can have 36",
        "1:67: note: the line can be 96 columns wide, more than a caller's 80 "
        "(each code counted at its width code, or at its longest value)"}},
      {std::string(81, 'x') + "\r\n#HT\r\n",
       {"1:81: warning: the line is 81 columns wide, more than a caller's 80",
        "2:1: warning: \"#HT\" shows a month's name, but months 1 to 12 have "
        "no name: define them with lines such as \"%1=January\""}},
  };
  for (const Case& c : kCases) {
    names_ = NameRecord();
    EXPECT_EQ(c.want, Judge(c.bytes, nullptr)) << c.bytes;
  }
}

// The lines that look like name lines and are not: each an error that
// says what the run does with it and how to write what was meant.
TEST_F(TemplateCheckTest, NameLinesThatAreNotWhatTheyLookLike) {
  const Case kCases[] = {
      {"%13=Thirteen\r\n",
       {"1:1: error: \"%13\" names month 1 \"3=Thirteen\": months are 1 to "
        "12, and the digits after them are the name; for month 1 write "
        "\"%1=\" and the name"}},
      {"%19\r\n",
       {"1:1: error: \"%19\" names month 1 \"9\": months are 1 to 12, and "
        "the digits after them are the name; for month 1 write \"%1=\" and "
        "the name"}},
      {"%20=x\r\n%21=x\r\n",
       {"1:1: error: \"%20\" names no month: months are 1 to 12, so the line "
        "is left out of the bulletin and names nothing; for December write "
        "\"%12=\"",
        "2:1: error: \"%21\" names no month: months are 1 to 12, so the line "
        "is left out of the bulletin and names nothing; for December write "
        "\"%12=\""}},
      {"%0=Zero\r\n",
       {"1:1: error: \"%0\" is no name line: months are 1 to 12, so the line "
        "is copied into the bulletin as text, where callers see it; for "
        "January write \"%1=\""}},
      {"^7=Seven\r\n^9\r\n",
       {"1:1: error: \"^7\" is no name line: weekdays are 0 (Sunday) to 6 "
        "(Saturday), so the line is copied into the bulletin as text, where "
        "callers see it; for Sunday write \"^0=\"",
        "2:1: error: \"^9\" is no name line: weekdays are 0 (Sunday) to 6 "
        "(Saturday), so the line is copied into the bulletin as text, where "
        "callers see it; for Sunday write \"^0=\""}},
      {"% 3=March\r\n^ 1=Monday\r\n",
       {"1:1: error: \"% 3\" is no name line: a space after \"%\" makes it "
        "text, so the line is copied into the bulletin as text, where callers "
        "see it; write \"%3=\"",
        "2:1: error: \"^ 1\" is no name line: a space after \"^\" makes it "
        "text, so the line is copied into the bulletin as text, where callers "
        "see it; write \"^1=\""}},
      {"^10=x\r\n",
       {"1:1: error: \"^10\" names weekday 1 \"0=x\": weekdays are 0 "
        "(Sunday) to 6 (Saturday), and the digits after them are the name; "
        "for weekday 1 write \"^1=\" and the name"}},
      // Name lines as they should be, and text that only starts alike.
      {"%1=Jan\r\n%12 Dec\r\n^0=Sun\r\n^6Sat\r\n% of calls: #C\r\n"
       "%\r\n^\r\n",
       {}},
  };
  for (const Case& c : kCases) {
    names_ = NameRecord();
    EXPECT_EQ(c.want, Judge(c.bytes, nullptr)) << c.bytes;
  }
}

// A small board: the top caller by calls has a short name, the second a
// long one; the top poster is someone else.
std::unique_ptr<Board> SmallBoard() {
  auto board = std::make_unique<Board>();
  bbsdata::UserSection& u = board->stats.user;
  u.countedUsers = 3;
  u.a = 1537;
  u.holders[bbsdata::HolderIndex('A')] = "Ines Calloway";
  bbsdata::UserRanking& a = u.rankings[bbsdata::HolderIndex('A')];
  a.size = 2;
  a.places[0].value = 1537;
  a.places[0].name = "Ines Calloway";
  a.places[1].value = 1300;
  a.places[1].name = "Bartholomew Quincy Fitzgerald";  // 29
  board->now = fixture::TimeAt(2026, 6, 15);
  return board;
}

// Widths against today's values: what today's board shows cut is a
// warning naming the value; what only other data could cut a note.
TEST_F(TemplateCheckTest, WidthsAreJudgedAgainstTheBoard) {
  const std::unique_ptr<Board> board = SmallBoard();
  const Case kCases[] = {
      // Ines fits in 20, Bartholomew does not.
      {"!NA{15 !N1A{15 !N2A{15 !N3A{15\r\n",
       {"1:4: note: \"!NA{15\" cuts names longer than 15 characters: a name "
        "can have 36",
        "1:12: note: \"!N1A{15\" cuts names longer than 15 characters: a "
        "name can have 36",
        "1:20: warning: \"!N2A{15\" cuts today's name \"Bartholomew Quincy "
        "Fitzgerald\" (29 characters, place 2 of A)",
        "1:28: note: \"!N3A{15\" cuts names longer than 15 characters: a "
        "name can have 36"}},
      {"!VA{3 !V2A{>4\r\n",
       {"1:4: warning: \"!VA{3\" cuts today's value \"1537\" (4 characters)",
        "1:11: note: \"!V2A{>4\" cuts values longer than 4 characters: !V2A "
        "can show 5"}},
      // Too wide today, too wide only at the longest values, and a line
      // that today's board leaves out (its place is not held).
      {std::string(60, 'x') + "!N2A\r\n" + std::string(60, 'x') + "!N1A\r\n" +
           std::string(60, 'x') + "!N3A\r\n",
       {"1:61: warning: the line is 89 columns wide with today's values, more "
        "than a caller's 80",
        "2:61: note: the line can be 96 columns wide, more than a caller's 80 "
        "(each code counted at its width code, or at its longest value)",
        "3:61: note: the line can be 96 columns wide, more than a caller's 80 "
        "(each code counted at its width code, or at its longest value)"}},
  };
  for (const Case& c : kCases) {
    names_ = NameRecord();
    EXPECT_EQ(c.want, Judge(c.bytes, board.get())) << c.bytes;
  }
}

// The row codes are codes; a holder beside another counter's value at the
// same place gets a note that points to the row code.
TEST_F(TemplateCheckTest, RowCodesAndTheValuesBesideAHolder) {
  const Case kCases[] = {
      {"!R1AQ{5 !R99TS !r2oa\r\n", {}},
      {"!R1AU !R1UA !R100AQ !R1A !Really\r\n",
       {"1:1: error: \"!R1AU\" is no code: a row code is !R, a place 1 to 99, "
        "a counter with places (A to T) and the counter of that caller to "
        "show (A to S); it stays as written",
        "1:7: error: \"!R1UA\" is no code: a row code is !R, a place 1 to 99, "
        "a counter with places (A to T) and the counter of that caller to "
        "show (A to S); it stays as written",
        "1:13: error: \"!R100AQ\" is no code: a row code is !R, a place 1 to "
        "99, a counter with places (A to T) and the counter of that caller "
        "to show (A to S); it stays as written",
        "1:21: error: \"!R1A\" is no code: a row code is !R, a place 1 to 99, "
        "a counter with places (A to T) and the counter of that caller to "
        "show (A to S); it stays as written"}},
      {"@D/A !N/Q\r\n",
       {"1:1: error: \"@D/A\" is no code: sums and averages are values (@V/), "
        "with no holder or date; it stays as written",
        "1:6: error: \"!N/Q\" is no code: sums and averages are values (!V/), "
        "with no holder or date; it stays as written"}},
      {"1. !N1A{20 !V1A{5 !V1Q{5 !V2Q !V1O\r\n!N1N !V1O !N3A !V3T\r\n",
       {"1:8: note: \"!N1A{20\" cuts names longer than 20 characters: a name "
        "can have 36",
        "1:19: note: \"!V1Q\" is place 1 of Q, which may be another caller "
        "than \"!N1A\": for counter Q of \"!N1A\" write \"!R1AQ\"",
        "1:31: note: \"!V1O\" is place 1 of N, which may be another caller "
        "than \"!N1A\": for counter O of \"!N1A\" write \"!R1AO\"",
        "2:11: note: the line can be 86 columns wide, more than a caller's 80 "
        "(each code counted at its width code, or at its longest value)",
        "2:16: note: \"!V3T\" is place 3 of T, which may be another caller "
        "than \"!N3A\": for counter S of \"!N3A\" write \"!R3AS\""}},
  };
  for (const Case& c : kCases) {
    names_ = NameRecord();
    EXPECT_EQ(c.want, Judge(c.bytes, nullptr)) << c.bytes;
  }
}

}  // namespace
}  // namespace check
