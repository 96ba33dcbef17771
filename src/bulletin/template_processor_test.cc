#include "bulletin/template_processor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/job.h"
#include "bulletin/names.h"
#include "io/file_error.h"
#include "platform/clock.h"
#include "testing/bbs_test_fixture.h"
#include "testing/counted_files.h"
#include "testing/file_situations.h"
#include "testing/filled_statistics.h"
#include "testing/fixed_clock.h"
#include "testing/record_writer.h"
#include "testing/test_support.h"
#include "testing/working_directory.h"
#include "text/characters.h"
#include "text/title.h"

namespace bulletin {
namespace {

const std::string kRules(80, '\xC4');

// The header and the trailer, laid out by hand: 30 rules, the 20-character
// title, 29 rules; 6 rules, the 68-character credit line, 5 rules.
const std::string kHeader = "`08" + kRules.substr(0, 30) +
                            "`0CKestrane Ranks v3.00`08" +
                            kRules.substr(0, 29) + "\r\n";
const std::string kTrailer = "`08" + kRules.substr(0, 6) + "`0C" +
                             std::string(text::kCreditLine) + "`08" +
                             kRules.substr(0, 5) + "\r\n";

int g_clock_reads = 0;

// The afternoon of the code tests; each read a minute later than the last.
platform::LocalTime TickingClock() {
  platform::LocalTime t = fixture::Afternoon();
  t.minute += g_clock_reads++;
  return t;
}

// The template and the bulletin are named relative to the test's
// directory, so that the paths the job holds are the same wherever the
// machine keeps its temporary files.
class TemplateProcessorTest : public fixture::BbsTest {
 protected:
  void SetUp() override {
    BbsTest::SetUp();
    job_.templatePath = "T.TPL";
    job_.bulletinPath = "T.BUL";
    g_clock_reads = 0;
  }

  void Process() {
    ProcessTemplate(opener_, job_, stats_, system_, &names_, &TickingClock);
  }

  std::string Run(const std::string& template_bytes) {
    fixture::WriteFile("T.TPL", template_bytes);
    Process();
    return fixture::ReadFile("T.BUL");
  }

  // The bulletin lines between the header and the trailer.
  std::string Body(const std::string& template_bytes) {
    std::string bulletin = Run(template_bytes);
    if (bulletin.size() < kHeader.size() + kTrailer.size() ||
        bulletin.compare(0, kHeader.size(), kHeader) != 0 ||
        bulletin.compare(bulletin.size() - kTrailer.size(), kTrailer.size(),
                         kTrailer) != 0) {
      ADD_FAILURE() << "not framed: " << bulletin;
      return bulletin;
    }
    return bulletin.substr(kHeader.size(),
                           bulletin.size() - kHeader.size() - kTrailer.size());
  }

  fixture::WorkingDirectory in_dir_{dir_.path()};
  BulletinJob job_;
  bbsdata::StatsTable stats_;
  bbsdata::SystemRecord system_;
  NameTables names_;
};

TEST_F(TemplateProcessorTest, EmptyTemplateGivesTheFrameAndTheFlaggedLines) {
  EXPECT_EQ(kHeader + kTrailer, Run(""));
  ASSERT_EQ(68u, text::kCreditLine.size()) << "recount the trailer's rules";

  job_.nonAbortable = true;
  job_.pauseBeginning = true;
  job_.clearScreen = true;
  job_.pauseEnding = true;
  EXPECT_EQ("~DA\r\n~SP\r\n~SC\r\n" + kHeader + kTrailer + "~SP\r\n", Run(""));

  job_.nonAbortable = false;
  job_.clearScreen = false;
  EXPECT_EQ("~SP\r\n" + kHeader + kTrailer + "~SP\r\n", Run(""));
}

TEST_F(TemplateProcessorTest, ReplacesALongerBulletin) {
  fixture::WriteFile("T.BUL", std::string(5000, 'o'));
  EXPECT_EQ(kHeader + "new\r\n" + kTrailer, Run("new\r\n"));
}

TEST_F(TemplateProcessorTest, LinesCopiedAndDropped) {
  stats_.user.a = 1234;
  struct Case {
    std::string line;
    std::string body;
  };
  const Case kCases[] = {
      {"", "\r\n"},
      {"Plain text", "Plain text\r\n"},
      {";anything", ""},
      {";", ""},
      {"%3 = March", ""},
      {"%12=December", ""},
      {"%20=x", ""},
      {"%92", ""},
      {"^0Sunday", ""},
      {"^6 = Saturday", ""},
      {"% 3", "% 3\r\n"},
      {"%0=x", "%0=x\r\n"},
      {"%", "%\r\n"},
      {"%x", "%x\r\n"},
      {"^7", "^7\r\n"},
      {"^", "^\r\n"},
      {" ;not a comment", " ;not a comment\r\n"},
      {"Total: !VA", "Total: 1234\r\n"},
      {"\x01\xff\x7f\xb3", "\x01\xff\x7f\xb3\r\n"},
      {std::string("a\0b", 3), std::string("a\0b\r\n", 5)},
      {std::string(300, 'x'), std::string(255, 'x') + "\r\n"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.body, Body(c.line + "\r\n")) << '"' << c.line << '"';
  }
  EXPECT_EQ("one\r\ntwo\r\n", Body("one\r\ntwo")) << "last line without end";
}

TEST_F(TemplateProcessorTest, NameLines) {
  struct Case {
    const char* line;
    bool month;  // else weekday
    int number;
    const char* name;
  };
  const Case kCases[] = {
      {"%3 = March", true, 3, "March"},
      {"%3", true, 3, ""},
      {"%3=", true, 3, ""},
      {"%3 = ", true, 3, ""},
      {"%3==x", true, 3, "=x"},
      {"%3  x = y ", true, 3, "x = y "},
      {"%1January", true, 1, "January"},
      {"%9=Sep", true, 9, "Sep"},
      {"%10 Oct", true, 10, "Oct"},
      {"%11=Nov", true, 11, "Nov"},
      {"%12 =  December  ", true, 12, "December  "},
      {"%13=x", true, 1, "3=x"},
      {"%99", true, 9, "9"},
      {"%4=A name much longer than twenty", true, 4, "A name much longer t"},
      {"^0Sunday", false, 0, "Sunday"},
      {"^6 = Saturday ", false, 6, "Saturday "},
      {"^3", false, 3, ""},
  };
  for (const Case& c : kCases) {
    text::LabelText* entry =
        c.month ? &names_.months[c.number] : &names_.weekdays[c.number];
    *entry = "old";
    EXPECT_EQ("", Body(std::string(c.line) + "\r\n")) << c.line;
    EXPECT_EQ(c.name, entry->str()) << c.line;
  }
}

// The lines that look like name lines and are not the one they look like:
// what each writes into the bulletin and which name it sets. No line
// touches a name beyond months 1 to 12 and weekdays 0 to 6, nor the unused
// entry of month 0.
TEST_F(TemplateProcessorTest, LinesThatLookLikeNameLines) {
  struct Case {
    const char* line;
    const char* body;  // what the bulletin shows
    int month;         // the month it names, 0 for none
    int weekday;       // the weekday it names, -1 for none
    const char* name;
  };
  const Case kCases[] = {
      {"%13=Thirteen", "", 1, -1, "3=Thirteen"},
      {"%17=x", "", 1, -1, "7=x"},
      {"%19", "", 1, -1, "9"},
      {"%20=x", "", 0, -1, ""},
      {"%21=x", "", 0, -1, ""},
      {"%22", "", 0, -1, ""},
      {"%50=x", "", 0, -1, ""},
      {"%92=x", "", 0, -1, ""},
      {"%0=Zero", "%0=Zero\r\n", 0, -1, ""},
      {"^7=Seven", "^7=Seven\r\n", 0, -1, ""},
      {"^8", "^8\r\n", 0, -1, ""},
      {"^9=x", "^9=x\r\n", 0, -1, ""},
      {"% 3=March", "% 3=March\r\n", 0, -1, ""},
      {"^ 1=Monday", "^ 1=Monday\r\n", 0, -1, ""},
  };
  for (const Case& c : kCases) {
    for (text::LabelText& month : names_.months) month = "kept";
    for (text::LabelText& day : names_.weekdays) day = "kept";
    EXPECT_EQ(c.body, Body(std::string(c.line) + "\r\n")) << c.line;
    for (int m = 0; m <= 12; ++m) {
      EXPECT_EQ(m == c.month && m != 0 ? c.name : "kept",
                names_.months[m].str())
          << c.line << ", month " << m;
    }
    for (int w = 0; w <= 6; ++w) {
      EXPECT_EQ(w == c.weekday ? c.name : "kept", names_.weekdays[w].str())
          << c.line << ", weekday " << w;
    }
  }
}

TEST_F(TemplateProcessorTest, NamesStayDefinedForLaterTemplates) {
  EXPECT_EQ("\r\n", Body("%7=July\r\n^4=Thursday\r\n\r\n"));
  EXPECT_EQ("July Thursday\r\n", Body("#HT #I\r\n"));
  EXPECT_EQ("Juli\r\n", Body("%7=Juli\r\n#HT\r\n"));
}

TEST_F(TemplateProcessorTest, CentredLines) {
  stats_.user.a = 1234;
  const std::string codes84 = [] {
    std::string s;
    for (int i = 0; i < 84; ++i) s += "|01";
    return s;
  }();
  struct Case {
    std::string line;
    std::string body;
  };
  const Case kCases[] = {
      {"$", std::string(40, ' ')},
      {"$|01|02Hello", std::string(38, ' ') + "|01|02Hello"},
      {"$`0C`0cHi", std::string(39, ' ') + "`0C`0cHi"},
      {"$`0GHi", std::string(38, ' ') + "`0GHi"},  // not a colour code
      {"$|1xy", std::string(38, ' ') + "|1xy"},
      {"$ab|0", std::string(38, ' ') + "ab|0"},  // too short for a code
      {"$!VA", std::string(38, ' ') + "1234"},   // centred on the value
      {"$" + std::string(20, 'x'), std::string(30, ' ') + std::string(20, 'x')},
      {"$" + std::string(79, 'x'), " " + std::string(79, 'x')},
      {"$" + std::string(80, 'x'), std::string(80, 'x')},
      {"$" + std::string(200, 'x'), std::string(200, 'x')},
      {"$$", std::string(40, ' ') + "$"},
      // The spaces go in front of the colour codes too; the end is cut.
      {"$" + codes84 + "abc",
       (std::string(39, ' ') + codes84 + "abc").substr(0, 255)},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.body + "\r\n", Body(c.line + "\r\n")) << '"' << c.line << '"';
  }
}

TEST_F(TemplateProcessorTest, CodeRecognition) {
  bbsdata::UserSection& u = stats_.user;
  u.a = 1234;
  u.maleCount = 2;
  u.femaleCount = 1;
  u.holders[bbsdata::HolderIndex('N')] = "Ann";
  u.rankings[bbsdata::HolderIndex('A')].size = 1;
  u.rankings[bbsdata::HolderIndex('A')].places[0].value = 1234;
  stats_.history.dates[bbsdata::DateIndex('A')] = "11/05/96";
  struct Case {
    const char* line;
    const char* body;
  };
  const Case kCases[] = {
      {"!VA", "1234"},
      {"!va", "1234"},
      {"!!VA", "!1234"},
      {"!VA!VA", "12341234"},
      {"@!VA", "@1234"},
      {"#!VA#", "#1234#"},
      {"!VZ", "!VZ"},
      {"!NO", "!NO"},
      {"!NU", "!NU"},
      {"@DB", "@DB"},
      {"#Z", "#Z"},
      {"#P", "#P"},
      {"50!", "50!"},
      {"x!V", "x!V"},
      {"!N", "!N"},
      {"@D", "@D"},
      {"#", "#"},
      {"ab#", "ab#"},
      {"#G", "13:07"},
      {"at #g", "at 13:07"},
      {"!nn", "Ann"},
      {"@da", "11/05/96"},
      {"@dAy", "96"},
      {"@DA{2x", "11x"},
      {"#A%", "66.7%"},
      {"#A %", "2 %"},
      {"#A%{7|", "66.7%  |"},
      {"#a%%", "66.7%%"},
      {"%#B%", "%33.3%"},
      {"!V!VA", "!V1234"},
      {"!VA{", "1234{"},
      {"!VA{x", "1234{x"},
      {"!VA{123", "1234        3"},
      {"!VA{5}", "1234 }"},
      {"!VA{0", ""},
      {"!VAD", "1234D"},  // no date style here
      // Places, sums and averages need a letter right after the selector.
      {"!V1A", "1234"},
      {"!v01a", "1234"},
      {"!V1", "!V1"},
      {"!V12", "!V12"},
      {"x!V+", "x!V+"},
      {"!V0A", "!V0A"},
      {"!V00A", "!V00A"},
      {"!V100A", "!V100A"},
      {"!V1!VA", "!V11234"},
      {"!V3U", "!V3U"},
      {"!N1O", "!N1O"},
      {"@D1B", "@D1B"},
      {"!V+O", "!V+O"},
      {"!V+S", "!V+S"},
      {"!V/D", "!V/D"},
      {"!V/O", "!V/O"},
      {"@V+B", "@V+B"},
      {"!N+A", "!N+A"},
      {"@D/A", "@D/A"},
      {"!V-A", "!V-A"},
      {"!V +A", "!V +A"},
      {"!V+A!V+A", "00"},
      {"!VA{>6", "  1234"},
      {"!VA{>", "1234{>"},
  };
  for (const Case& c : kCases) {
    g_clock_reads = 0;
    EXPECT_EQ(std::string(c.body) + "\r\n", Body(std::string(c.line) + "\r\n"))
        << c.line;
  }
}

// A line with place codes whose places all have no entry is left out; a
// line with one place that has an entry, or without place codes, stays.
TEST_F(TemplateProcessorTest, LinesOfEmptyPlacesAreLeftOut) {
  fixture::FillStatistics(&stats_, &system_, &job_, &names_);  // 3 places
  struct Case {
    const char* line;
    const char* body;  // nullptr: left out
  };
  const Case kCases[] = {
      {"!N1A !V1A", "Ann 1234"},
      {"!N4A !V4A", nullptr},
      {"4. !N4A{20 !V4A{>6 |", nullptr},
      {"!V3A !V4A", "1232 "},
      {"!V4A !V1A", " 1234"},
      {"!V4A !VA !NA", nullptr},  // the leader is no place
      {"$!N5A", nullptr},
      {"@D4A @V4C !N4S", nullptr},
      {"@D3A", "11/22/96"},
      {"[!V99T{>3]", nullptr},
      {"[!V1A{>6][!V4A{3]", "[  1234][   ]"},
      {"!V+A", "100000"},
      {"!V/A !VA", "33333.3 1234"},
      {"", ""},
      {"plain", "plain"},
  };
  for (const Case& c : kCases) {
    const std::string line = c.line;
    const std::string body =
        c.body == nullptr ? "" : std::string(c.body) + "\r\n";
    EXPECT_EQ("before\r\n" + body + "after\r\n",
              Body("before\r\n" + line + "\r\nafter\r\n"))
        << line;
  }
}

// Ten places on a board where four callers ranked: four rows.
TEST_F(TemplateProcessorTest, ATopTenShowsAsManyRowsAsThePlacesTaken) {
  bbsdata::UserRanking& a = stats_.user.rankings[bbsdata::HolderIndex('A')];
  a.size = 4;
  for (int i = 0; i < 4; ++i) {
    a.places[i].value = 40 - i;
    a.places[i].name = std::string(1, static_cast<char>('W' + i));
  }
  std::string template_text;
  for (int place = 1; place <= 10; ++place) {
    template_text += std::to_string(place) + ". !N" + std::to_string(place) +
                     "A{3!V" + std::to_string(place) + "A{>4\r\n";
  }
  EXPECT_EQ("1. W    40\r\n2. X    39\r\n3. Y    38\r\n4. Z    37\r\n",
            Body(template_text));
}

TEST_F(TemplateProcessorTest, SuffixesOnShortAndOddDates) {
  stats_.user.maleCount = 2;
  stats_.user.femaleCount = 1;
  stats_.user.holders[bbsdata::HolderIndex('A')] = "Ann";
  struct Case {
    const char* dateToIgnore;
    const char* line;
    const char* body;
  };
  const Case kCases[] = {
      {"", "[#MD][#MM][#MT][#MY][#M]", "[][][][][]"},
      {"1/5/96", "[#MD][#MM][#MT][#MY]", "[/9][1/][1/5/96][1/5/96]"},
      {"01/05", "[#MY][#Md][#mm]", "[01/05][5][1]"},
      {"7", "[#MD][#MM][#MT][#MY][#MX]", "[][][][7][7X]"},
      {"", "[@DCD][@DCM][@DCT][@DCY{3]", "[][][][   ]"},
      {"", "[#A%{5][!NA{20]", "[66.7%][Ann                 ]"},
      {"", "%7=July\r\n[#HT{3][#HT]", "[Jul][July]"},
  };
  for (const Case& c : kCases) {
    job_.dateToIgnore = c.dateToIgnore;
    EXPECT_EQ(std::string(c.body) + "\r\n", Body(std::string(c.line) + "\r\n"))
        << c.line << " on " << c.dateToIgnore;
  }
}

TEST_F(TemplateProcessorTest, ClockIsReadAfreshForEachCode) {
  EXPECT_EQ("13:07 13:08 1:09p\r\n13:10\r\n", Body("#G #G #F\r\n#G\r\n"));
}

// The texts made once a template come back the same with every suffix:
// widths either way, a share after the count, a style letter after a date
// and letters that are no style after a count.
TEST_F(TemplateProcessorTest, TextsMadeOnceTakeEverySuffixAfresh) {
  stats_.user.a = 1234;
  stats_.user.maleCount = 2;
  stats_.user.femaleCount = 1;
  stats_.user.holders[bbsdata::HolderIndex('A')] = "Ann Smith";
  stats_.history.dates[bbsdata::DateIndex('A')] = "11/05/96";
  job_.dateToIgnore = "06/15/26";
  EXPECT_EQ(
      "1234|1234  |  1234|12|1234\r\n"
      "2 66.7% 2   66.7%|2D 2M\r\n"
      "Ann Smith|Ann S|   Ann Smith\r\n"
      "11/05/96 5 11/05/96 96 11/0\r\n"
      "06/15/26 15 06/15/26 Y|06/15/26\r\n",
      Body("!VA|!VA{6|!VA{>6|!VA{2|!VA\r\n"
           "#A #A% #A #A%{>7|#AD #AM\r\n"
           "!NA|!NA{5|!NA{>12\r\n"
           "@DA @DAD @DA @DAY @DA{4\r\n"
           "#M #MD #M Y|#M\r\n"));
}

// A line shorter than the one before it leaves that line's characters in
// its array; a code start among them is not in the line.
TEST_F(TemplateProcessorTest, AShorterLineEndsWhereItEnds) {
  stats_.user.a = 1234;
  EXPECT_EQ(
      "xxxxxxxxxxxxxxx1234 1234\r\n"
      "xxxxxxxxxxxxxxx\r\n"
      "xxxxxxxxxxxxxxx!\r\n"
      "xxxxxxxxxxxxxxx!V\r\n",
      Body("xxxxxxxxxxxxxxx!VA !VA\r\n"
           "xxxxxxxxxxxxxxx\r\n"
           "xxxxxxxxxxxxxxx!\r\n"
           "xxxxxxxxxxxxxxx!V\r\n"));
}

TEST_F(TemplateProcessorTest, OutputLineStopsAt255Characters) {
  stats_.user.a = 1234;
  std::string name(36, 'n');
  stats_.user.holders[bbsdata::HolderIndex('A')] = name;
  std::string seven_names;
  for (int i = 0; i < 7; ++i) seven_names += name;

  // Values that run past the end are cut.
  EXPECT_EQ(std::string(249, '.') + "123412\r\n",
            Body(std::string(249, '.') + "!VA!VA\r\n"));
  // A code met when the line is full loses the line none of its characters.
  EXPECT_EQ(seven_names + "xyz\r\n", Body("!NA!NA!NA!NA!NA!NA!NAxyz!VA\r\n"));
  EXPECT_EQ(seven_names + "xyz\r\n", Body("!NA!NA!NA!NA!NA!NA!NAxyz#A%\r\n"));
}

// The codes that exist, written out: a start character and a kind letter,
// and the code letters that may follow.
struct KnownCodes {
  const char* prefix;
  const char* letters;
};
const KnownCodes kKnownCodes[] = {
    {"!V", "ABCDEFGHIJKLMNOPQRSTU"}, {"!N", "ABCDEFGHIJKLMNPQRST"},
    {"@V", "ABCDEFGHIJKL"},          {"@D", "ACDEFGHIJKL"},
    {"#", "ABCDEFGHIJKLMNO"},        {"@S", "ABCDEFGHIJKL"},
};

// The code with its letters in upper case.
std::string UpperCase(std::string code) {
  for (char& c : code) c = text::UpperCaseChar(c);
  return code;
}

// Each known code in every mix of cases of its letters.
std::set<std::string> EveryCodeInEitherCase() {
  std::set<std::string> codes;
  for (const KnownCodes& known : kKnownCodes) {
    for (const char* letter = known.letters; *letter != 0; ++letter) {
      const std::string code = known.prefix + std::string(1, *letter);
      for (int mix = 0; mix < 4; ++mix) {
        std::string cased = code;
        for (size_t i = 1; i < cased.size(); ++i) {
          if ((mix & (1 << (i - 1))) != 0)
            cased[i] = static_cast<char>(cased[i] - 'A' + 'a');
        }
        codes.insert(cased);
      }
    }
  }
  return codes;
}

// Every start character with every kind and code letter (each byte from the
// space up, other than the start characters themselves) against the codes
// that exist: each is a code in either case of its letters, and no
// neighbour is. A code shows a field that never reads as the code itself.
TEST_F(TemplateProcessorTest, EveryCodeIsRecognisedInEitherCaseAndNothingElse) {
  fixture::FillStatistics(&stats_, &system_, &job_, &names_);
  const std::set<std::string> codes = EveryCodeInEitherCase();
  const std::set<std::string> kClockCodes = {"#F", "#G", "#H", "#I"};

  std::string characters;
  for (int c = ' '; c <= 255; ++c) {
    if (c != '!' && c != '@' && c != '#') characters += static_cast<char>(c);
  }
  std::vector<std::string> lines;
  for (char letter : characters) lines.push_back(std::string{'#', letter});
  for (char start : {'!', '@'}) {
    for (char kind : characters) {
      for (char letter : characters) {
        lines.push_back(std::string{start, kind, letter});
      }
    }
  }
  std::string template_text;
  for (const std::string& line : lines) template_text += line + "\r\n";
  const std::string body = Body(template_text);

  std::string mistaken;
  int clock_codes = 0;
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t end = body.find("\r\n", at);
    ASSERT_NE(std::string::npos, end) << "no bulletin line for " << line;
    const std::string shown = body.substr(at, end - at);
    at = end + 2;
    const bool is_code = codes.count(line) != 0;
    if ((shown != line) != is_code) {
      mistaken += " \"" + line + "\" as \"" + shown + "\"";
    }
    if (is_code && kClockCodes.count(UpperCase(line)) != 0) ++clock_codes;
  }
  EXPECT_EQ("", mistaken);
  EXPECT_EQ(body.size(), at);
  // The clock is read once for each clock code, and for nothing else.
  EXPECT_EQ(8, clock_codes);
  EXPECT_EQ(clock_codes, g_clock_reads);
}

// A place (one or two digits, 1 to 99), "+" or "/" between a code's kind
// letter and its code letter: every start and kind letter with every
// selector and letter is a code exactly when the families have it.
TEST_F(TemplateProcessorTest, EverySelectedCodeIsRecognisedAndNothingElse) {
  fixture::FillStatistics(&stats_, &system_, &job_, &names_);  // 3 places
  struct Family {
    std::string prefix;  // start, kind and selector in upper case
    const char* letters;
  };
  std::vector<Family> families;
  for (const char* place : {"1", "01", "3"}) {
    for (auto [kind, letters] :
         {std::pair{"!V", "ABCDEFGHIJKLMNOPQRST"},
          std::pair{"!N", "ABCDEFGHIJKLMNPQRST"},
          std::pair{"@V", "ABCDEFGHIJKL"}, std::pair{"@D", "ACDEFGHIJKL"},
          std::pair{"!B", "ABCDEFGHIJKLMNOPQRST"},
          std::pair{"@B", "ABCDEFGHIJKL"}}) {
      families.push_back({std::string(kind) + place, letters});
    }
  }
  families.push_back({"!V+", "ABCDEFGHIJKLMNPQR"});
  families.push_back({"!V/", "ABCEFGHJKMNPQR"});
  families.push_back({"@V+", "ACDEFGHIJKL"});
  families.push_back({"@V/", "ABCDEFGHIJKL"});
  std::set<std::string> codes;
  for (const Family& f : families) {
    for (const char* l = f.letters; *l != 0; ++l) {
      codes.insert(f.prefix + *l);
    }
  }
  std::string kinds, letters;
  for (char c = 'A'; c <= 'Z'; ++c) {
    kinds += c;
    kinds += static_cast<char>(c - 'A' + 'a');
  }
  letters = kinds + "0123456789 %{+/";
  kinds += "0+% ";
  std::vector<std::string> lines;
  for (char start : {'!', '@'}) {
    for (char kind : kinds) {
      for (const char* selector :
           {"1", "01", "3", "+", "/", "0", "00", "-", "*"}) {
        for (char letter : letters) {
          lines.push_back(std::string{start, kind} + selector + letter);
        }
      }
    }
  }
  std::string template_text;
  for (const std::string& line : lines) template_text += line + "\r\n";
  const std::string body = Body(template_text);
  std::string mistaken;
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t end = body.find("\r\n", at);
    ASSERT_NE(std::string::npos, end) << "no bulletin line for " << line;
    const std::string shown = body.substr(at, end - at);
    at = end + 2;
    if ((shown != line) != (codes.count(UpperCase(line)) != 0)) {
      mistaken += " \"" + line + "\" as \"" + shown + "\"";
    }
  }
  EXPECT_EQ("", mistaken);
  EXPECT_EQ(body.size(), at);
}

// A style letter after a date code is taken, in either case; after any
// other code it is text. The date codes, written out: "@D" with each of its
// letters, "#H", "#M" and "#N".
TEST_F(TemplateProcessorTest, OnlyTheDateCodesTakeAStyleLetter) {
  fixture::FillStatistics(&stats_, &system_, &job_, &names_);
  const std::set<std::string> kDateCodes = {"@DA", "@DC", "@DD", "@DE", "@DF",
                                            "@DG", "@DH", "@DI", "@DJ", "@DK",
                                            "@DL", "#H",  "#M",  "#N"};
  for (const std::string& code : EveryCodeInEitherCase()) {
    for (const char* style : {"Y", "y"}) {
      const std::string line = code + style;
      std::string shown = Body(line + "\r\n");
      shown.erase(shown.size() - 2);  // the line end
      // Of the filled statistics, no field ends in a "Y" of its own.
      const bool took_style = shown.empty() || shown.back() != *style;
      EXPECT_EQ(kDateCodes.count(UpperCase(code)) != 0, took_style)
          << line << " shows " << shown;
    }
  }
}

TEST_F(TemplateProcessorTest, MissingTemplateLeavesTheBulletinAlone) {
  std::optional<io::FileError> error = FileErrorOf([this] { Process(); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(io::FileKind::kTemplate, error->kind);
  EXPECT_EQ(io::FileOperation::kOpening, error->operation);
  EXPECT_EQ("T.TPL", error->path);
  EXPECT_EQ(ENOENT, error->errorNumber);
  EXPECT_FALSE(fixture::FileExists("T.BUL"));

  fixture::WriteFile("T.BUL", "earlier bulletin\r\n");
  error = FileErrorOf([this] { Process(); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(io::FileKind::kTemplate, error->kind);
  EXPECT_EQ("earlier bulletin\r\n", fixture::ReadFile("T.BUL"));
}

// The error carries the whole path the job holds, longer here than the
// status line shows of a message.
TEST_F(TemplateProcessorTest, BulletinThatCannotBeCreatedEndsTheRun) {
  fixture::WriteFile("T.TPL", "text\r\n");
  const std::string path = "NO/SUCH/DIRECTORY/" + std::string(57, 'B');
  job_.bulletinPath = path;
  ASSERT_EQ(path, job_.bulletinPath.str());
  std::optional<io::FileError> error = FileErrorOf([this] { Process(); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(io::FileKind::kBulletin, error->kind);
  EXPECT_EQ(io::FileOperation::kOpening, error->operation);
  EXPECT_EQ(path, error->path);
  EXPECT_EQ(ENOENT, error->errorNumber);
}

// A file-size limit makes the bulletin's writes fail part way: the failure
// is a writing error of the bulletin, met where the lines are written, not
// left for the commit, and the old bulletin stays as it was.
TEST_F(TemplateProcessorTest, FailedWriteEndsTheRunAtTheLine) {
  std::string line(200, 'w');
  std::string many;
  for (int i = 0; i < 2000; ++i) many += line + "\r\n";
  fixture::WriteFile("T.TPL", many);
  fixture::WriteFile("T.BUL", "yesterday's bulletin\r\n");

  std::optional<io::FileError> error;
  {
    fixture::FileSizeLimit limit(10000, true);
    if (!limit.set()) GTEST_SKIP() << fixture::kNoFileSizeLimitHere;
    error = FileErrorOf([this] { Process(); });
  }

  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(io::FileKind::kBulletin, error->kind);
  EXPECT_EQ(io::FileOperation::kWriting, error->operation);
  EXPECT_EQ("T.BUL", error->path);
  EXPECT_EQ(EFBIG, error->errorNumber);
  EXPECT_EQ("yesterday's bulletin\r\n", fixture::ReadFile("T.BUL"));
  EXPECT_TRUE(fixture::NewBulletinFilesIn(".").empty());
}

// /proc/self/mem is a regular file whose first read fails (address 0 is
// never mapped): the test for the end of the template fails, which is an
// unexpected input/output failure, and the old bulletin stays as it was.
TEST_F(TemplateProcessorTest, FailedEndOfTemplateTestEndsTheRunAsAnIoFailure) {
  if (!std::filesystem::exists("/proc/self/mem")) GTEST_SKIP();
  std::error_code error;
  std::filesystem::create_symlink("/proc/self/mem", "T.TPL", error);
  ASSERT_FALSE(error) << error.message();
  job_.pauseBeginning = true;
  fixture::WriteFile("T.BUL", "yesterday's bulletin\r\n");
  int error_number = -1;
  try {
    Process();
    ADD_FAILURE() << "the run should have ended";
  } catch (const io::IoFailure& failure) {
    error_number = failure.errorNumber;
  }
  EXPECT_EQ(EIO, error_number);
  EXPECT_EQ("yesterday's bulletin\r\n", fixture::ReadFile("T.BUL"));
  EXPECT_TRUE(fixture::NewBulletinFilesIn(".").empty());
}

// The reader refills its buffer to look for the LF after a CR that ends
// it; a read that fails there is the template's reading error, not an
// unexpected input/output failure. The bulletin that was begun is dropped.
TEST_F(TemplateProcessorTest,
       FailedReadAfterACrThatEndsTheBufferIsAReadingError) {
  // 16 KiB, the text buffer's size: the CR is the last byte of the first
  // fill.
  const std::string bytes = "first\r\n" + std::string(16384 - 8, 'x') + "\r";
  fixture::ReadFailsAfter disk(bytes);
  if (!disk.ready()) {
    GTEST_SKIP() << "/proc/self/mem does not show the bytes at their "
                    "address (as under qemu-arm)";
  }
  std::error_code link_error;
  std::filesystem::create_symlink("/proc/self/mem", "T.TPL", link_error);
  ASSERT_FALSE(link_error) << link_error.message();
  // The template is opened before the bulletin: at the bulletin's open
  // attempt its descriptor is there to be placed.
  int placed = 0;
  fixture::CountedFiles files;
  files.before = [&disk, &placed] { placed += disk.PlaceOpenDescriptors(); };
  opener_.files = &files;
  std::optional<io::FileError> error = FileErrorOf([this] { Process(); });
  ASSERT_GE(placed, 1) << "the template was not placed";
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(io::FileKind::kTemplate, error->kind);
  EXPECT_EQ(io::FileOperation::kReading, error->operation);
  EXPECT_EQ("T.TPL", error->path);
  EXPECT_EQ(EIO, error->errorNumber);
  EXPECT_FALSE(fixture::FileExists("T.BUL"));
  EXPECT_TRUE(fixture::NewBulletinFilesIn(".").empty());
}

}  // namespace
}  // namespace bulletin
