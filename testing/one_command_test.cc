// One command line for every mode: long options in any case ask for the
// same mode, two modes together are refused, and the same failure reads the
// same in every mode, with the run's wording.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/record_writer.h"
#include "testing/test_bbs.h"
#include "testing/test_support.h"

namespace {

// The first line on standard error.
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// A mode option in another case is that mode: --View shows both files and
// writes neither (it once made B.BUL from A.BUL as a template).
TEST(OneCommand, ModeOptionsInAnyCaseAreHonoured) {
  fixture::TempDir dir;
  fixture::WriteFile(dir.File("A.BUL"), "first\r\n");
  fixture::WriteFile(dir.File("B.BUL"), "second\r\n");
  fixture::RunResult run =
      fixture::RunKsrk({"--View", "A.BUL", "B.BUL"}, dir.path());
  EXPECT_EQ(0, run.exitCode);
  EXPECT_EQ("first\nsecond\n", run.output);
  EXPECT_EQ("second\r\n", fixture::ReadFile(dir.File("B.BUL")));
  for (const char* mode : {"--HTML", "--Ansi"}) {
    run = fixture::RunKsrk({mode, "--Title=X", "A.BUL"}, dir.path());
    EXPECT_EQ(0, run.exitCode) << mode;
    EXPECT_NE(std::string::npos, run.output.find("first")) << mode;
    EXPECT_EQ("", run.errors) << mode;
  }
  run = fixture::RunKsrk({"--Json", "--Places=3", "-MNOWHERE"}, dir.path());
  EXPECT_EQ(1, run.exitCode);  // no board there, but no panel either
  EXPECT_EQ(std::string::npos, run.output.find("STATUS"));
  EXPECT_EQ("ksrk: cannot open CONFIG.KS", FirstLine(run.errors).substr(0, 27));
}

TEST(OneCommand, CheckWithAnotherModeIsRefused) {
  fixture::TempDir dir;
  fixture::WriteFile(dir.File("A.BUL"), "first\r\n");
  const fixture::RunResult run =
      fixture::RunKsrk({"--check", "--view", "A.BUL"}, dir.path());
  EXPECT_EQ(2, run.exitCode);
  EXPECT_EQ("", run.output);
  EXPECT_EQ("ksrk: --check and --view cannot be used together",
            FirstLine(run.errors));
}

// The same failure in the run and in --json: the run's diagnostic on
// standard error, word for word.
TEST(OneCommand, TheSameFailureReadsTheSameInTheRunAndInJson) {
  struct Case {
    const char* what;
    std::string configDataDirectory;  // as CONFIG.KS names it
    bool shortUsers;                  // USERS.DAT ends inside a record
    std::vector<std::string> env;
    std::string expected;  // the start of the diagnostic
  };
  fixture::TempDir dir;
  const Case kCases[] = {
      {"an unmapped drive",
       "K:\\DATA\\",
       false,
       {"KSRK_DRIVE_K="},
       "ksrk: cannot open SYSTEM.DAT: K:\\DATA\\SYSTEM.DAT: drive K: is not "
       "mapped (set KSRK_DRIVE_K)"},
      {"a missing folder",
       "NOFOLDER\\",
       false,
       {},
       "ksrk: cannot open SYSTEM.DAT: NOFOLDER\\SYSTEM.DAT is " +
           dir.File("NOFOLDER/SYSTEM.DAT") +
           ": No such file or directory (no folder " + dir.File("NOFOLDER") +
           ")"},
      {"a short user file",
       "",
       true,
       {},
       "ksrk: cannot read USERS.DAT: USERS.DAT is " + dir.File("USERS.DAT") +
           ": the file ends inside a record"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fixture::WriteTestBbs(dir.path(), c.configDataDirectory, 5);
    fixture::WriteFile(dir.File("CONFIG.KS"),
                       fixture::ConfigRecordBytes(c.configDataDirectory));
    if (c.shortUsers) {
      const std::string users = fixture::ReadFile(dir.File("USERS.DAT"));
      fixture::WriteFile(dir.File("USERS.DAT"),
                         users.substr(0, users.size() - 100));
    }
    std::vector<std::string> env = c.env;
    env.push_back("KS=");
    const fixture::RunResult run =
        fixture::RunKsrk({"T.TPL", "T.BUL"}, dir.path(), env);
    const fixture::RunResult json =
        fixture::RunKsrk({"--json"}, dir.path(), env);
    EXPECT_EQ(1, run.exitCode);
    EXPECT_EQ(1, json.exitCode);
    EXPECT_EQ(c.expected, FirstLine(run.errors));
    EXPECT_EQ(FirstLine(run.errors), FirstLine(json.errors));
  }
}

// A Linux path is an option in the run and in --check alike, with the same
// hint.
TEST(OneCommand, AnAbsolutePathGetsItsHintInEveryMode) {
  fixture::TempDir dir;
  const std::string kHint =
      "ksrk: bad option \"/TMP/X.TPL\": a path that begins with / is read as "
      "an option; write ./ or use -M and ~";
  const fixture::RunResult run =
      fixture::RunKsrk({"/tmp/x.tpl", "B.BUL"}, dir.path());
  const fixture::RunResult check =
      fixture::RunKsrk({"--check", "/tmp/x.tpl"}, dir.path());
  EXPECT_EQ(2, run.exitCode);
  EXPECT_EQ(2, check.exitCode);
  EXPECT_EQ(kHint, FirstLine(run.errors));
  EXPECT_EQ(kHint, FirstLine(check.errors));
}

// What a mode of Linux habits makes goes to standard output, its output
// file: a failed write ends it as a failed write of a bulletin ends a run,
// with exit code 1 and one diagnostic on standard error, in every such mode.
TEST(OneCommand, AFullStandardOutputIsAFailedWriteInEveryMode) {
  fixture::TempDir dir;
  fixture::WriteFile(dir.File("T.TPL"), "#Z\r\n");  // a finding to write
  fixture::WriteFile(dir.File("A.BUL"), "first\r\n");
  fixture::WriteTestBbs(dir.path(), "", 5);
  const std::vector<std::vector<std::string>> kCommands = {
      {"--check", "T.TPL"}, {"--json"},          {"--html", "A.BUL"},
      {"--view", "A.BUL"},  {"--ansi", "A.BUL"}, {"--help"},
  };
  for (const std::vector<std::string>& args : kCommands) {
    std::string errors;
    EXPECT_EQ(1,
              fixture::RunWithOutputTo(args, dir.path(), "/dev/full", &errors))
        << args[0];
    EXPECT_EQ("ksrk: cannot write standard output: No space left on device\n",
              errors)
        << args[0];
  }
}

}  // namespace
