// A list run reads the users and the days once for the jobs of many lines:
// its bulletins, its screen and its exit code are those of the same list
// read line by line, each pass reading its file for its own job alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "session/board.h"
#include "testing/fake_env.h"
#include "testing/fixed_clock.h"
#include "testing/program_run.h"
#include "testing/record_writer.h"
#include "testing/scoped_variable.h"
#include "testing/test_support.h"

namespace {

// Users of levels 0 to 255 in steps of 5 with counters that differ, and
// days of 1996 and 1997.
void WriteBoard(const std::string& host_dir, const std::string& dos_dir,
                int seed) {
  std::filesystem::create_directories(host_dir);
  fixture::WriteFile(host_dir + "/CONFIG.KS",
                     fixture::ConfigRecordBytes(dos_dir));
  fixture::WriteFile(host_dir + "/SYSTEM.DAT",
                     fixture::SystemRecordBytes(100 + seed));
  std::vector<fixture::UserFields> users;
  for (int i = 0; i < 52; ++i) {
    fixture::UserFields u;
    u.name = "USER " + std::to_string(i);
    // Level 51 * 5 = 255 is the highest a uint8_t holds, so a 53rd user would wrap round to a low
    // level.
    u.securityLevel = static_cast<uint8_t>(i * 5);
    u.sex = "MFX"[i % 3];
    // The month stays within 1 to 9, which the fixed leading "0" relies on to keep the date at 8
    // characters.
    u.birthDate =
        "0" + std::to_string(1 + i % 9) + "/15/" + std::to_string(50 + i % 40);
    // With 52 users and factors that share no divisor with the moduli, no two users of a board get
    // the same value in a, q or e, so places have no ties there. The seed shifts the values, so
    // reading the wrong board would show in the bulletins.
    u.a = static_cast<uint16_t>((i * 37 + seed) % 101);
    u.q = static_cast<uint16_t>((i * 11 + seed) % 53);
    // Ranges from -100 to 899, so negative values are covered too.
    u.e = (i * 7919 + seed) % 1000 - 100;
    users.push_back(u);
  }
  fixture::WriteFile(host_dir + "/USERS.DAT", fixture::UsersFileBytes(users));
  std::vector<fixture::DayFields> days;
  for (int i = 0; i < 60; ++i) {
    fixture::DayFields d;
    // Five days to a month, in rising order: i = 29 gives 06/14/96 and i = 30 gives 07/10/97, so
    // the year changes halfway without a date going back or repeating.
    const int month = 1 + i / 5 % 12;
    d.date = (month < 10 ? "0" : "") + std::to_string(month) + "/" +
             std::to_string(10 + i % 5) + "/" + (i < 30 ? "96" : "97");
    d.a = static_cast<uint16_t>((i * 53 + seed) % 1440);
    d.k = (i * 31 + seed) % 97;
    days.push_back(d);
  }
  fixture::WriteFile(host_dir + "/HISTORY.DAT",
                     fixture::HistoryFileBytes(days));
}

// Counts, places 1 to 3, totals and the job's own settings.
constexpr char kTemplate[] =
    "Users #C (#A%) days #D levels #K-#L since #M\r\n"
    "!NA !VA, !N2A !V2A, !N3A !V3A; !NE !VE; !V+A !V/Q; !VS !VT !VU\r\n"
    "@DA @VA, @D2A @V2A; @DK @VK @V+K\r\n";

// What one run leaves behind. Exit code, screen and bulletins must match between the two ways of
// reading; the open counts are expected to differ.
struct Outcome {
  int exitCode = -1;
  std::string screen;
  std::map<std::string, std::string> bulletins;
  int usersOpens = 0;
  int historyOpens = 0;
};

// Three boards under one drive C:. BBS and OTHER hold different numbers and the same template,
// while EMPTY has a users file of no bytes and neither a HISTORY.DAT nor a template.
class ListReadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBoard(dir_.File("BBS"), "C:\\BBS\\", 0);
    WriteBoard(dir_.File("OTHER"), "C:\\OTHER\\", 7);
    std::filesystem::create_directories(dir_.File("EMPTY"));
    fixture::WriteFile(dir_.File("EMPTY/CONFIG.KS"),
                       fixture::ConfigRecordBytes("C:\\EMPTY\\"));
    fixture::WriteFile(dir_.File("EMPTY/SYSTEM.DAT"),
                       fixture::SystemRecordBytes(1));
    fixture::WriteFile(dir_.File("EMPTY/USERS.DAT"), "");
    fixture::WriteFile(dir_.File("BBS/T.TPL"), kTemplate);
    fixture::WriteFile(dir_.File("OTHER/T.TPL"), kTemplate);
  }

  // The list run, its passes reading ahead as far as lines_ahead lets them.
  Outcome Run(const std::string& list, size_t lines_ahead) {
    // Both runs of a case share the directory, so bulletins of the run before must go first;
    // otherwise one that this run fails to write would still be found and compared.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(dir_.path())) {
      if (entry.path().extension() == ".BUL") {
        std::filesystem::remove(entry.path());
      }
    }
    fixture::WriteFile(dir_.File("LIST.LST"), list);
    fixture::FakeEnv env;
    // The clock is fixed because an option W counts its window back from today, and both runs must
    // reach the same date.
    env.now = fixture::TimeAt(1997, 1, 1, 12);
    env.variables["KS"] = "C:\\BBS\\";
    env.sharing = false;  // one attempt an open
    // A fresh state for every run, so that no settings or statistics carry over. It is declared
    // after env, which it points to, and so is destroyed before it.
    auto run = std::make_unique<session::RunState>();
    run->env = &env;
    run->listLinesAhead = lines_ahead;
    const fixture::ProgramResult result =
        fixture::RunProgramOn(*run, {"-@C:\\LIST.LST"});
    Outcome outcome;
    outcome.exitCode = result.exitCode;
    outcome.screen = result.output;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(dir_.path())) {
      if (entry.path().extension() == ".BUL") {
        // Keyed by full path, so B.BUL in BBS and in OTHER stay apart, and a bulletin missing from
        // one run makes the maps differ.
        outcome.bulletins[entry.path().string()] =
            fixture::ReadFile(entry.path().string());
      }
    }
    for (const std::string& opened : env.opened) {
      // Adds 1 for a path ending in the file name, whichever board it belongs to.
      outcome.usersOpens += opened.ends_with("USERS.DAT");
      outcome.historyOpens += opened.ends_with("HISTORY.DAT");
    }
    return outcome;
  }

  fixture::TempDir dir_;
  // Must stay below dir_: members are initialized in order of declaration, and this one takes its
  // path.
  fixture::ScopedVariable drive_{"KSRK_DRIVE_C", dir_.path()};
};

// Makes count lines numbered from first, the number ending both the bulletin's name and the
// option: Lines(80, 20, "D01/01/") runs from D01/01/80 to D01/01/99. For dates the numbers must
// keep two digits, since an option D takes exactly 8 characters.
std::string Lines(int first, int count, const std::string& options) {
  std::string lines;
  for (int i = first; i < first + count; ++i) {
    lines += "~T.TPL ~B" + std::to_string(i) + ".BUL " + options +
             std::to_string(i) + "\r\n";
  }
  return lines;
}

TEST_F(ListReadsTest, ManyJobsGiveWhatReadingLineByLineGives) {
  struct Case {
    const char* name;
    std::string list;
    // The reads of the one-read run: one for each group of lines.
    int usersReads, historyReads;
  };
  // Levels and dates carry over to later lines, which decides what counts as the same job: in the
  // first case B gives no date but keeps 06/01/96 from A. A change of directory starts a new
  // group, so BBS, OTHER and BBS again make three reads.
  const Case kCases[] = {
      {"one job on every line",
       "~T.TPL ~A.BUL L10 D06/01/96\r\n~T.TPL ~B.BUL L10\r\n"
       "~T.TPL ~C.BUL L10 H0 D06/01/96\r\n",
       1, 1},
      {"jobs repeated and interleaved",
       "~T.TPL ~A.BUL L10\r\n~T.TPL ~B.BUL L50 H200 D12/31/96\r\n"
       "; a comment\r\n~T.TPL ~C.BUL L10 W30\r\n~T.TPL ~D.BUL H0 D12/31/96\r\n"
       "~T.TPL ~E.BUL L50 H200 W0\r\n~T.TPL ~F.BUL A B\r\n"
       "~T.TPL ~G.BUL L0 H1 D\r\n",
       1, 1},
      {"a new main directory in the middle",
       "~T.TPL ~A.BUL L10\r\n~T.TPL ~B.BUL L20 D01/01/97\r\n"
       "~T.TPL ~C.BUL MC:\\OTHER L20\r\n~T.TPL ~D.BUL L10 D06/01/96\r\n"
       "~T.TPL ~E.BUL L30 MC:\\BBS D06/01/96\r\n~T.TPL ~F.BUL L10\r\n",
       3, 3},
      {"more jobs than share a read", Lines(1, 20, "L"), 2, 1},
      {"more dates than share a read", Lines(80, 20, "D01/01/"), 1, 2},
      {"a failing template in the middle",
       "~T.TPL ~A.BUL L10\r\n~T.TPL ~B.BUL L20\r\n~NONE.TPL ~C.BUL L30\r\n"
       "~T.TPL ~D.BUL L40\r\n",
       1, 1},
      {"a board without days in the middle",
       "~T.TPL ~A.BUL L10\r\n~T.TPL ~B.BUL MC:\\EMPTY L20\r\n"
       "~T.TPL ~C.BUL L30\r\n",
       2, 2},
      {"a board without days after its users",
       "~T.TPL ~A.BUL L10\r\n~T.TPL ~B.BUL MC:\\EMPTY\r\n", 2, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Zero lines ahead gives the reference that the shared read is measured against.
    const Outcome line_by_line = Run(c.list, 0);
    const Outcome one_read = Run(c.list, session::ListAhead::kMostLinesAhead);
    EXPECT_EQ(line_by_line.exitCode, one_read.exitCode);
    EXPECT_EQ(line_by_line.screen, one_read.screen);
    EXPECT_EQ(line_by_line.bulletins, one_read.bulletins);
    // Two runs that both wrote nothing would compare equal, so at least one bulletin is required.
    EXPECT_FALSE(one_read.bulletins.empty());
    EXPECT_EQ(c.usersReads, one_read.usersOpens);
    EXPECT_EQ(c.historyReads, one_read.historyOpens);
    // Shows that reading ahead really saved opens; a new case therefore needs lines that make the
    // line-by-line run read a file again.
    EXPECT_LT(one_read.usersOpens + one_read.historyOpens,
              line_by_line.usersOpens + line_by_line.historyOpens);
  }
}

}  // namespace
