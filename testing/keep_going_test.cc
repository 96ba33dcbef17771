// --keep-going, as make -k: a list line that fails costs only its own
// bulletin. The lines after it are made with the settings as they stood
// before it, the run ends as after its last line, and standard error then
// lists every failed line as LISTFILE:LINE: message, with exit code 1.
// Without it the first failure ends the run, as it always did.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/record_writer.h"
#include "testing/test_bbs.h"
#include "testing/test_support.h"

namespace {

// Drive C: is the test's directory, with a board in BBS\ (system counter 42,
// users of levels 10, 50 and 200) and the list file beside it.
class KeepGoingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::WriteTestBbs(dir_.File("BBS"), "C:\\BBS\\", 42);
    fixture::WriteFile(dir_.File("BBS/T.TPL"), "STATS #C #E #K\r\n");
  }

  fixture::RunResult Run(const std::vector<std::string>& args) const {
    return fixture::RunKsrk(args, dir_.path(),
                            {"KSRK_DRIVE_C=" + dir_.path(), "KS=C:\\BBS"});
  }
  bool Made(const std::string& name) const {
    return fixture::FileExists(dir_.File("BBS/" + name));
  }
  std::string Stats(const std::string& name) const {
    return fixture::LineStartingWith(
        fixture::ReadFile(dir_.File("BBS/" + name)), "STATS");
  }
  static bool EndsDone(const fixture::RunResult& run) {
    return run.output.find("STATUS: Done ") != std::string::npos;
  }

  fixture::TempDir dir_;
};

TEST_F(KeepGoingTest, EveryGoodLineIsMadeAndTheBadOnesAreListed) {
  fixture::WriteFile(dir_.File("ALL.LST"),
                     "~T.TPL ~B1.BUL L10\r\n"
                     "~MISSING.TPL ~B2.BUL L50\r\n"
                     "; a comment counts as a line\r\n"
                     "~T.TPL ~B3.BUL\r\n"
                     "~T.TPL ~NODIR\\B4.BUL\r\n"
                     "~T.TPL ~B5.BUL MC:\\NOWHERE L50\r\n"
                     "~T.TPL ~B6.BUL\r\n");
  const fixture::RunResult run = Run({"-@ALL.LST", "--keep-going"});
  EXPECT_EQ(1, run.exitCode);
  EXPECT_TRUE(EndsDone(run)) << run.output;
  EXPECT_EQ(
      "ALL.LST:2: Error opening template \"C:\\BBS\\MISSING.TPL\".\n"
      "ALL.LST:5: Error opening bulletin \"C:\\BBS\\NODIR\\B4.BUL\".\n"
      "ALL.LST:6: Error opening CONFIG.KS.\n",
      run.errors);
  // A failed line's L50 and M changed nothing: level 10 and the board of
  // C:\BBS\ hold for the lines after it.
  for (const char* made : {"B1.BUL", "B3.BUL", "B6.BUL"}) {
    EXPECT_EQ("STATS 2 42 10", Stats(made)) << made;
  }
  for (const char* failed : {"B2.BUL", "B5.BUL"}) {
    EXPECT_FALSE(Made(failed)) << failed;
  }
  EXPECT_NE(std::string::npos, run.output.find("Main KS Directory: C:\\BBS\\"));

  // Without it the run ends at the first failure, on its message.
  const fixture::RunResult stopped = Run({"-@ALL.LST"});
  EXPECT_EQ(1, stopped.exitCode);
  EXPECT_NE(std::string::npos,
            stopped.output.find(
                "STATUS: Error opening template \"C:\\BBS\\MISSING.TPL\"."));
}

// A line whose M reads another board and then fails (its template is
// missing there) leaves nothing of that board behind: the lines after it
// count the users of the board before, whatever its passes read ahead.
TEST_F(KeepGoingTest, AFailedLineLeavesNoStatisticsOfItsBoard) {
  fixture::WriteTestBbs(dir_.File("OTHER"), "C:\\OTHER\\", 77);
  fixture::UserFields one;
  one.name = "ONE";
  one.securityLevel = 100;
  fixture::WriteFile(dir_.File("OTHER/USERS.DAT"),
                     fixture::UsersFileBytes({one}));
  fixture::WriteFile(dir_.File("ALL.LST"),
                     "~T.TPL ~B1.BUL\r\n"
                     "~T.TPL ~B2.BUL MC:\\OTHER L5\r\n"
                     "~T.TPL ~B3.BUL L20\r\n");
  const fixture::RunResult run = Run({"-@ALL.LST", "--keep-going"});
  EXPECT_EQ(1, run.exitCode);
  EXPECT_EQ("ALL.LST:2: Error opening template \"C:\\OTHER\\T.TPL\".\n",
            run.errors);
  EXPECT_EQ("STATS 3 42 0", Stats("B1.BUL"));
  EXPECT_EQ("STATS 2 42 20", Stats("B3.BUL"));
}

// A list without a failure ends as without the option: "Done", exit code 0,
// nothing on standard error.
TEST_F(KeepGoingTest, AListWithoutAFailureEndsAsWithoutTheOption) {
  fixture::WriteFile(dir_.File("ALL.LST"), "~T.TPL ~B1.BUL\r\n");
  const fixture::RunResult plain = Run({"-@ALL.LST"});
  const fixture::RunResult kept = Run({"--Keep-Going", "-@ALL.LST"});
  EXPECT_EQ(0, kept.exitCode);
  EXPECT_EQ("", kept.errors);
  EXPECT_EQ(plain.output, kept.output);
}

// It goes with a run only: the checks and the modes of Linux habits refuse
// it as a usage error.
TEST_F(KeepGoingTest, OtherModesRefuseIt) {
  fixture::WriteFile(dir_.File("ALL.LST"), "~T.TPL ~B1.BUL\r\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--check", "-@ALL.LST", "--keep-going"},
        std::vector<std::string>{"--json", "--keep-going"}}) {
    const fixture::RunResult run = Run(args);
    EXPECT_EQ(2, run.exitCode) << args[0];
    EXPECT_EQ("ksrk: option '--keep-going' goes with a run of bulletins",
              run.errors.substr(0, run.errors.find('\n')))
        << args[0];
    EXPECT_FALSE(Made("B1.BUL"));
  }
}

}  // namespace
