#include "bulletin/template_processor.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>

#include "bbsdata/stats_table.h"
#include "bulletin/scan_state.h"
#include "console/panel.h"
#include "console/run_end.h"
#include "console/screen.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "run/settings.h"
#include "testing/file_situations.h"
#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace bulletin {
namespace {

const std::string kRules(80, '\xC4');

// The header and the trailer, laid out by hand: 30 rules, the 20-character
// title, 29 rules; 6 rules, the 68-character credit line, 5 rules.
const std::string kHeader = "`08" + kRules.substr(0, 30) +
                            "`0CKestrane Ranks v3.00`08" +
                            kRules.substr(0, 29) + "\r\n";
const std::string kTrailer = "`08" + kRules.substr(0, 6) + "`0C" +
                             std::string(run::kCreditLine) + "`08" +
                             kRules.substr(0, 5) + "\r\n";

int g_clock_reads = 0;

// Thursday, 3 July 1997, 13:07; each read a minute later than the last.
platform::LocalTime TickingClock() {
  platform::LocalTime t;
  t.year = 1997;
  t.month = 7;
  t.day = 3;
  t.hour = 13;
  t.minute = 7 + g_clock_reads++;
  t.weekday = 4;
  return t;
}

// The status line of the panel, trailing blanks removed.
std::string StatusLine() {
  std::string line;
  for (int column = 10; column <= 78; ++column) {
    line += static_cast<char>(console::g_screen.cells[15][column - 1].character);
  }
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

class TemplateProcessorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::ResetProgramState();
    run::g_settings.retryCount = 1;
    // The pass runs in the test's directory and names its files there, so
    // that a message, of which the status line shows 69 characters, holds
    // the whole name wherever the machine keeps its temporary files.
    previous_directory_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    run::g_job.templatePath = "T.TPL";
    run::g_job.bulletinPath = "T.BUL";
    g_clock_reads = 0;
    platform::SetClockForTesting(&TickingClock);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_directory_);
    fixture::ResetProgramState();
  }

  std::string Run(const std::string& template_bytes) {
    fixture::WriteFile(dir_.File("T.TPL"), template_bytes);
    ProcessTemplate();
    return fixture::ReadFile(dir_.File("T.BUL"));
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

  fixture::TempDir dir_;
  std::filesystem::path previous_directory_;
};

TEST_F(TemplateProcessorTest, EmptyTemplateGivesTheFrameAndTheFlaggedLines) {
  EXPECT_EQ(kHeader + kTrailer, Run(""));
  ASSERT_EQ(68u, run::kCreditLine.size()) << "recount the trailer's rules";

  run::g_job.nonAbortable = true;
  run::g_job.pauseBeginning = true;
  run::g_job.clearScreen = true;
  run::g_job.pauseEnding = true;
  EXPECT_EQ("~DA\r\n~SP\r\n~SC\r\n" + kHeader + kTrailer + "~SP\r\n", Run(""));

  run::g_job.nonAbortable = false;
  run::g_job.clearScreen = false;
  EXPECT_EQ("~SP\r\n" + kHeader + kTrailer + "~SP\r\n", Run(""));
}

TEST_F(TemplateProcessorTest, ReplacesALongerBulletin) {
  fixture::WriteFile(dir_.File("T.BUL"), std::string(5000, 'o'));
  EXPECT_EQ(kHeader + "new\r\n" + kTrailer, Run("new\r\n"));
}

TEST_F(TemplateProcessorTest, LinesCopiedAndDropped) {
  bbsdata::g_stats.user.a = 1234;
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
        c.month ? &g_names.months[c.number] : &g_names.weekdays[c.number];
    *entry = "old";
    EXPECT_EQ("", Body(std::string(c.line) + "\r\n")) << c.line;
    EXPECT_EQ(c.name, entry->str()) << c.line;
  }
}

TEST_F(TemplateProcessorTest, MonthNumbersBeyondTwelveNameNothing) {
  for (int m = 1; m <= 12; ++m) g_names.months[m] = "kept";
  for (int w = 0; w <= 6; ++w) g_names.weekdays[w] = "kept";
  EXPECT_EQ("", Body("%20=x\r\n%21=x\r\n%22\r\n%50=x\r\n%92=x\r\n"));
  for (int m = 1; m <= 12; ++m) EXPECT_EQ("kept", g_names.months[m].str()) << m;
  for (int w = 0; w <= 6; ++w) EXPECT_EQ("kept", g_names.weekdays[w].str()) << w;
}

TEST_F(TemplateProcessorTest, NamesStayDefinedForLaterTemplates) {
  EXPECT_EQ("\r\n", Body("%7=July\r\n^4=Thursday\r\n\r\n"));
  EXPECT_EQ("July Thursday\r\n", Body("#HT #I\r\n"));
  EXPECT_EQ("Juli\r\n", Body("%7=Juli\r\n#HT\r\n"));
}

TEST_F(TemplateProcessorTest, CentredLines) {
  bbsdata::g_stats.user.a = 1234;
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
      {"$ab|0", std::string(38, ' ') + "ab|0"},    // too short for a code
      {"$!VA", std::string(38, ' ') + "1234"},     // centred on the value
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
  bbsdata::UserSection& u = bbsdata::g_stats.user;
  u.a = 1234;
  u.maleCount = 2;
  u.femaleCount = 1;
  u.holders[bbsdata::HolderIndex('N')] = "Ann";
  bbsdata::g_stats.history.dates[bbsdata::DateIndex('A')] = "11/05/96";
  struct Case {
    const char* line;
    const char* body;
  };
  const Case kCases[] = {
      {"!VA", "1234"},           {"!va", "1234"},
      {"!!VA", "!1234"},         {"!VA!VA", "12341234"},
      {"@!VA", "@1234"},         {"#!VA#", "#1234#"},
      {"!VZ", "!VZ"},            {"!NO", "!NO"},
      {"!NU", "!NU"},            {"@DB", "@DB"},
      {"#Z", "#Z"},              {"#N", "#N"},
      {"50!", "50!"},            {"x!V", "x!V"},
      {"!N", "!N"},              {"@D", "@D"},
      {"#", "#"},                {"ab#", "ab#"},
      {"#G", "13:07"},           {"at #g", "at 13:07"},
      {"!nn", "Ann"},            {"@da", "11/05/96"},
      {"@dAy", "96"},            {"@DA{2x", "11x"},
      {"#A%", "66.7%"},          {"#A %", "2 %"},
      {"#A%{7|", "66.7%  |"},    {"#a%%", "66.7%%"},
      {"%#B%", "%33.3%"},        {"!V!VA", "!V1234"},
      {"!VA{", "1234{"},         {"!VA{x", "1234{x"},
      {"!VA{123", "1234        3"}, {"!VA{5}", "1234 }"},
      {"!VA{0", ""},             {"!VAD", "1234D"},  // no date style here
  };
  for (const Case& c : kCases) {
    g_clock_reads = 0;
    EXPECT_EQ(std::string(c.body) + "\r\n", Body(std::string(c.line) + "\r\n"))
        << c.line;
  }
}

TEST_F(TemplateProcessorTest, SuffixesOnShortAndOddDates) {
  bbsdata::g_stats.user.maleCount = 2;
  bbsdata::g_stats.user.femaleCount = 1;
  bbsdata::g_stats.user.holders[bbsdata::HolderIndex('A')] = "Ann";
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
    run::g_job.dateToIgnore = c.dateToIgnore;
    EXPECT_EQ(std::string(c.body) + "\r\n", Body(std::string(c.line) + "\r\n"))
        << c.line << " on " << c.dateToIgnore;
  }
}

TEST_F(TemplateProcessorTest, ClockIsReadAfreshForEachCode) {
  EXPECT_EQ("13:07 13:08 1:09p\r\n13:10\r\n", Body("#G #G #F\r\n#G\r\n"));
}

TEST_F(TemplateProcessorTest, OutputLineStopsAt255Characters) {
  bbsdata::g_stats.user.a = 1234;
  std::string name(36, 'n');
  bbsdata::g_stats.user.holders[bbsdata::HolderIndex('A')] = name;
  std::string seven_names;
  for (int i = 0; i < 7; ++i) seven_names += name;

  // Values that run past the end are cut.
  EXPECT_EQ(std::string(249, '.') + "123412\r\n",
            Body(std::string(249, '.') + "!VA!VA\r\n"));
  // A code met when the line is full loses the line none of its characters.
  EXPECT_EQ(seven_names + "xyz\r\n", Body("!NA!NA!NA!NA!NA!NA!NAxyz!VA\r\n"));
  EXPECT_EQ(seven_names + "xyz\r\n", Body("!NA!NA!NA!NA!NA!NA!NAxyz#A%\r\n"));
}

TEST_F(TemplateProcessorTest, MissingTemplateLeavesTheBulletinAlone) {
  console::DrawTitle();
  console::DrawStatusPanel("");
  try {
    ProcessTemplate();
    ADD_FAILURE() << "the run should have ended";
  } catch (const console::RunEnded& end) {
    EXPECT_EQ(0, end.exitCode);
  }
  EXPECT_EQ("Error opening template \"T.TPL\".", StatusLine());
  EXPECT_FALSE(fixture::FileExists(dir_.File("T.BUL")));

  fixture::WriteFile(dir_.File("T.BUL"), "earlier bulletin\r\n");
  EXPECT_THROW(ProcessTemplate(), console::RunEnded);
  EXPECT_EQ("earlier bulletin\r\n", fixture::ReadFile(dir_.File("T.BUL")));
}

TEST_F(TemplateProcessorTest, BulletinThatCannotBeCreatedEndsTheRun) {
  console::DrawTitle();
  console::DrawStatusPanel("");
  fixture::WriteFile(dir_.File("T.TPL"), "text\r\n");
  run::g_job.bulletinPath = "NO/SUCH/DIR.BUL";
  EXPECT_THROW(ProcessTemplate(), console::RunEnded);
  EXPECT_EQ("Error opening bulletin \"NO/SUCH/DIR.BUL\".", StatusLine());
}

// A file-size limit makes the bulletin's writes fail part way: the failure
// is reported where the lines are written (an orderly end, exit code 0), not
// left for the close.
TEST_F(TemplateProcessorTest, FailedWriteEndsTheRunAtTheLine) {
  std::string line(200, 'w');
  std::string many;
  for (int i = 0; i < 2000; ++i) many += line + "\r\n";
  fixture::WriteFile(dir_.File("T.TPL"), many);

  console::DrawTitle();
  console::DrawStatusPanel("");
  struct rlimit saved;
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
  struct rlimit small = saved;
  small.rlim_cur = 10000;
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  int exit_code = -1;
  try {
    ProcessTemplate();
  } catch (const console::RunEnded& end) {
    exit_code = end.exitCode;
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(0, exit_code);
  EXPECT_EQ("Error writing to bulletin \"T.BUL\".", StatusLine());
  std::string written = fixture::ReadFile(dir_.File("T.BUL"));
  EXPECT_EQ(10000u, written.size());
  EXPECT_EQ(0, written.compare(0, kHeader.size(), kHeader));
}

// /proc/self/mem is a regular file whose first read fails (address 0 is
// never mapped): the test for the end of the template fails, which ends the
// run as an unexpected input/output failure, and the bulletin keeps what was
// written before it.
TEST_F(TemplateProcessorTest, FailedEndOfTemplateTestEndsTheRunAsAnIoFailure) {
  if (!std::filesystem::exists("/proc/self/mem")) GTEST_SKIP();
  std::error_code error;
  std::filesystem::create_symlink("/proc/self/mem", dir_.File("T.TPL"), error);
  ASSERT_FALSE(error) << error.message();
  run::g_job.pauseBeginning = true;
  console::RunEnded end{-1, -1};
  try {
    ProcessTemplate();
    ADD_FAILURE() << "the run should have ended";
  } catch (const console::RunEnded& caught) {
    end = caught;
  }
  EXPECT_EQ(EIO, end.exitCode);
  EXPECT_EQ(EIO, end.ioErrorNumber);
  EXPECT_EQ("~SP\r\n" + kHeader, fixture::ReadFile(dir_.File("T.BUL")));
}

const fixture::ReadFailsAfter* g_failing_disk = nullptr;
int g_placed_descriptors = 0;

// The template is opened before the bulletin: at the bulletin's open
// attempt its descriptor is there to be placed.
void PlaceTheTemplateOnTheFailingDisk() {
  g_placed_descriptors += g_failing_disk->PlaceOpenDescriptors();
}

// The reader refills its buffer to look for the LF after a CR that ends
// it; a read that fails there is the template's reading error, an orderly
// end with its message, not an unexpected input/output failure. The lines
// before it are in the bulletin.
TEST_F(TemplateProcessorTest,
       FailedReadAfterACrThatEndsTheBufferIsAReadingError) {
  // 16 KiB, the text buffer's size: the CR is the last byte of the first
  // fill.
  const std::string bytes = "first\r\n" + std::string(16384 - 8, 'x') + "\r";
  fixture::ReadFailsAfter disk(bytes);
  if (!disk.ready()) GTEST_SKIP() << "no /proc/self/mem to read the bytes";
  std::error_code error;
  std::filesystem::create_symlink("/proc/self/mem", dir_.File("T.TPL"), error);
  ASSERT_FALSE(error) << error.message();
  g_failing_disk = &disk;
  g_placed_descriptors = 0;
  platform::SetOpenAttemptHookForTesting(&PlaceTheTemplateOnTheFailingDisk);
  console::DrawTitle();
  console::DrawStatusPanel("");
  console::RunEnded end{-1, -1};
  try {
    ProcessTemplate();
    ADD_FAILURE() << "the run should have ended";
  } catch (const console::RunEnded& caught) {
    end = caught;
  }
  platform::SetOpenAttemptHookForTesting(nullptr);
  ASSERT_GE(g_placed_descriptors, 1) << "the template was not placed";
  EXPECT_EQ(0, end.exitCode);
  EXPECT_EQ(0, end.ioErrorNumber);
  EXPECT_EQ("Error reading from template \"T.TPL\".", StatusLine());
  EXPECT_EQ(kHeader + "first\r\n", fixture::ReadFile(dir_.File("T.BUL")));
}

}  // namespace
}  // namespace bulletin
