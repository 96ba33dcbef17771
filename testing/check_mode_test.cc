// ksrk --check as a sysop runs it: findings on standard output, files that
// cannot be read and usage errors on standard error, no panel, nothing
// written, and the exit code that a script or CI tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/record_writer.h"
#include "testing/test_support.h"
#include "tools/sample_bbs.h"

namespace {

const std::string kUsage =
    "usage: ksrk --check [-Mdir] [-@listfile] [--strict] [template...]\n";

TEST(CheckMode, TheSampleTemplatesAndListGiveNoFinding) {
  fixture::TempDir dir;
  std::string error;
  ASSERT_TRUE(tools::MakeSampleBbs(std::string(KSRK_SOURCE_DIR) + "/sample",
                                   dir.path(), &error))
      << error;
  const std::vector<std::string> env = {"KS=K:", "KSRK_DRIVE_K=" + dir.path()};
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--check", "-@SAMPLE.LST"},
        std::vector<std::string>{"--check", "~TOPTEN.TPL", "~DAILY.TPL",
                                 "~SYSTEM.TPL"}}) {
    fixture::RunResult run = fixture::RunKsrk(args, dir.path(), env);
    EXPECT_EQ(0, run.exitCode) << args[1];
    EXPECT_EQ("", run.output) << args[1];
    EXPECT_EQ("", run.errors) << args[1];
  }
  EXPECT_FALSE(fixture::FileExists(dir.File("BULLETIN/TOPTEN.BUL")));
}

TEST(CheckMode, FindingsGoToStandardOutputAndNothingIsWritten) {
  fixture::TempDir dir;
  fixture::WriteFile(dir.File("top.tpl"), "Calls: #Calls\r\n");
  fixture::WriteFile(dir.File("ok.tpl"), "Calls: #C\r\n");
  // A name the shell passes in lower case is found as a run finds it, and
  // shown as the file is named.
  fixture::RunResult run =
      fixture::RunKsrk({"ok.tpl", "--check", "top.tpl"}, dir.path());
  EXPECT_EQ(1, run.exitCode);
  EXPECT_EQ(
      "top.tpl:1:8: error: \"#Calls\" is the code #C followed by \"alls\"; "
      "write \"# of calls\" or \"#C alls\"\n",
      run.output);
  EXPECT_EQ("1 error, 0 warnings, 0 notes\n", run.errors);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(2u, files.size());

  run = fixture::RunKsrk({"--check", "OK.TPL"}, dir.path());
  EXPECT_EQ(0, run.exitCode);
  EXPECT_EQ("", run.output);
}

// KS and -M give the main directory that "~" stands for, as in a run; the
// findings name the file that was read.
TEST(CheckMode, TildesResolveWithKsAndMinusM) {
  fixture::TempDir dir;
  std::filesystem::create_directory(dir.File("BBS"));
  fixture::WriteFile(dir.File("BBS/T.TPL"), "#Z\r\n");
  const std::string kFinding =
      ":1:1: error: \"#Z\" is no code: after # come the letters A to O; it "
      "stays as written\n";
  fixture::RunResult run =
      fixture::RunKsrk({"--check", "~T.TPL"}, dir.path(), {"KS=BBS"});
  EXPECT_EQ(1, run.exitCode);
  EXPECT_EQ("BBS/T.TPL" + kFinding, run.output);
  run = fixture::RunKsrk({"--check", "-Mbbs", "~\\t.tpl"}, dir.path(),
                         {"KS=ELSEWHERE"});
  EXPECT_EQ("BBS/T.TPL" + kFinding, run.output);
}

// A small board in dir: the sysop (level 255) holds the most calls, a
// caller of a long name the second most, Ann the third.
void WriteSmallBoard(const fixture::TempDir& dir) {
  fixture::WriteFile(dir.File("CONFIG.KS"),
                     fixture::ConfigRecordBytes(dir.path() + "/"));
  fixture::WriteFile(dir.File("SYSTEM.DAT"), fixture::SystemRecordBytes(400));
  fixture::WriteFile(dir.File("HISTORY.DAT"), "");
  auto user = [](const char* name, uint16_t calls, uint8_t level) {
    fixture::UserFields u;
    u.name = name;
    u.a = calls;
    u.securityLevel = level;
    return u;
  };
  fixture::WriteFile(dir.File("USERS.DAT"),
                     fixture::UsersFileBytes(
                         {user("Ann", 120, 20), user("Sysop", 999, 255),
                          user("Bartholomew Quincy Fitzgerald", 500, 20)}));
}

// Exit codes by severity: notes alone give 0 (1 with --strict), a warning
// or an error 1; the last line on standard error counts them. With a
// board, a width that cuts one of today's names is a warning that names
// it; without one it is a note.
TEST(CheckMode, ExitCodesFollowTheSeverities) {
  fixture::TempDir dir;
  WriteSmallBoard(dir);
  fixture::WriteFile(dir.File("NOTE.TPL"), "!NA{20\r\n");
  fixture::WriteFile(dir.File("CUT.TPL"), "!N2A{20\r\n");
  fixture::WriteFile(dir.File("ERROR.TPL"), "%13=x\r\n");
  fixture::WriteFile(dir.File("CLEAN.TPL"), "!NA{36\r\n");
  const std::string kNote =
      ":1:4: note: \"!NA{20\" cuts names longer than 20 characters: a name "
      "can have 36\n";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    int exitCode;
    std::string output;
    std::string errors;
  };
  const Case kCases[] = {
      {{"--check", "NOTE.TPL"},
       {"KS="},
       0,
       "NOTE.TPL" + kNote,
       "0 errors, 0 warnings, 1 note\n"},
      {{"--check", "--strict", "NOTE.TPL"},
       {"KS="},
       1,
       "NOTE.TPL" + kNote,
       "0 errors, 0 warnings, 1 note\n"},
      {{"--check", "CUT.TPL"},
       {"KS="},
       1,
       "CUT.TPL:1:5: warning: \"!N2A{20\" cuts today's name \"Bartholomew "
       "Quincy Fitzgerald\" (29 characters, place 2 of A)\n",
       "0 errors, 1 warning, 0 notes\n"},
      // With -H255 the sysop is left out and the long name is first.
      {{"--check", "-H255", "NOTE.TPL"},
       {"KS="},
       1,
       "NOTE.TPL:1:4: warning: \"!NA{20\" cuts today's name \"Bartholomew "
       "Quincy Fitzgerald\" (29 characters, place 1 of A)\n",
       "0 errors, 1 warning, 0 notes\n"},
      // Without a board to read, the same width is a note.
      {{"--check", "-MNOWHERE", "CUT.TPL"},
       {"KS="},
       0,
       "CUT.TPL:1:5: note: \"!N2A{20\" cuts names longer than 20 characters: "
       "a name can have 36\n",
       "0 errors, 0 warnings, 1 note\n"},
      {{"--check", "ERROR.TPL", "NOTE.TPL", "CLEAN.TPL"},
       {"KS="},
       1,
       "ERROR.TPL:1:1: error: \"%13\" names month 1 \"3=x\": months are 1 "
       "to 12, and the digits after them are the name; for month 1 write "
       "\"%1=\" and the name\nNOTE.TPL" +
           kNote,
       "1 error, 0 warnings, 1 note\n"},
      {{"--check", "--strict", "CLEAN.TPL"}, {"KS="}, 0, "", ""},
  };
  for (const Case& c : kCases) {
    fixture::RunResult run = fixture::RunKsrk(c.args, dir.path(), c.env);
    EXPECT_EQ(c.exitCode, run.exitCode) << c.args[1];
    EXPECT_EQ(c.output, run.output) << c.args[1];
    EXPECT_EQ(c.errors, run.errors) << c.args[1];
  }
}

// A list line's filters choose the board its template is judged by.
TEST(CheckMode, AListLineJudgesItsTemplateByItsOwnFilters) {
  fixture::TempDir dir;
  WriteSmallBoard(dir);
  fixture::WriteFile(dir.File("NOTE.TPL"), "!NA{20\r\n");
  fixture::WriteFile(dir.File("T.LST"),
                     "NOTE.TPL ALL.BUL\r\nNOTE.TPL USERS.BUL H255\r\n");
  fixture::RunResult run =
      fixture::RunKsrk({"--check", "-@T.LST"}, dir.path(), {"KS="});
  EXPECT_EQ(1, run.exitCode);
  EXPECT_EQ(
      "NOTE.TPL:1:4: note: \"!NA{20\" cuts names longer than 20 "
      "characters: a name can have 36\n"
      "NOTE.TPL:1:4: warning: \"!NA{20\" cuts today's name "
      "\"Bartholomew Quincy Fitzgerald\" (29 characters, place 1 of "
      "A)\n",
      run.output);
  EXPECT_EQ("0 errors, 1 warning, 1 note\n", run.errors);
}

TEST(CheckMode, UsageErrorsEndWithExitCode2) {
  fixture::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case kCases[] = {
      {{"--check"}, "ksrk: --check needs a template or a list file\n"},
      // A bad option reads as in a run, hint and all.
      {{"--check", "-X", "T.TPL"},
       "ksrk: bad option \"-X\": no such option (ksrk --help lists them)\n"},
      {{"--check", "--colour", "T.TPL"},
       "ksrk: bad option \"--COLOUR\": no such long option (ksrk --help "
       "lists them)\n"},
      // As in a run, "/" and a letter begin an option.
      {{"--check", "/srv/t.tpl"},
       "ksrk: bad option \"/SRV/T.TPL\": a path that begins with / is read as "
       "an option; write ./ or use -M and ~\n"},
      {{"--check", "-@A.LST", "-@b.lst"},
       "ksrk: bad option \"-@B.LST\": only one list file (-@) can be given\n"},
      // Every other mode with it is refused, as --json with --html is.
      {{"--check", "--view", "T.TPL"},
       "ksrk: --check and --view cannot be used together\n"},
      {{"--Check", "--places=3", "T.TPL"},
       "ksrk: option '--places' goes with --json or --report\n"},
  };
  for (const Case& c : kCases) {
    fixture::RunResult run = fixture::RunKsrk(c.args, dir.path());
    EXPECT_EQ(2, run.exitCode) << c.args.back();
    EXPECT_EQ("", run.output) << c.args.back();
    EXPECT_EQ(c.error + kUsage, run.errors) << c.args.back();
  }
}

TEST(CheckMode, AFileThatCannotBeReadIsNamedOnStandardError) {
  fixture::TempDir dir;
  std::filesystem::create_directory(dir.File("DIR.TPL"));
  fixture::WriteFile(dir.File("OK.TPL"), "fine\r\n");
  fixture::RunResult run = fixture::RunKsrk(
      {"--check", "NOPE.TPL", "DIR.TPL", "OK.TPL", "-@NONE.LST"}, dir.path());
  EXPECT_EQ(1, run.exitCode);
  EXPECT_EQ("", run.output);
  // Named as a run names them: the DOS path, the Linux path, the cause.
  EXPECT_EQ("ksrk: cannot open template NOPE.TPL is " + dir.File("NOPE.TPL") +
                ": No such file or directory\n"
                "ksrk: cannot open template DIR.TPL is " +
                dir.File("DIR.TPL") +
                ": Is a directory\n"
                "ksrk: cannot open list file NONE.LST is " +
                dir.File("NONE.LST") + ": No such file or directory\n",
            run.errors);
}

}  // namespace
