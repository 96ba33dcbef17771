/*
 * Feeds small list files to CheckListFile and compares its findings, flattened to strings, with
 * the exact texts expected. The fixture fills a temporary directory with templates whose findings
 * are known, and Check writes a list there, opens it by its bare name and gathers what comes back.
 * The vectors are compared whole, so the order of the findings counts as much as their wording: a
 * change to either in the checker needs the matching change here.
 */
#include "check/list_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/finding.h"
#include "io/file_error.h"
#include "io/opener.h"
#include "session/env.h"
#include "session/settings.h"
#include "testing/record_writer.h"
#include "testing/test_support.h"
#include "testing/working_directory.h"

namespace check {
namespace {

using Found = std::vector<std::string>;  // "FILE:LINE:COLUMN: TEXT"

class ListCheckTest : public ::testing::Test {
 protected:
  ListCheckTest() : here_(dir_.path()) {
    opener_.retryCount = 1;
    // The root and OTHER each have a CONFIG.KS and EMPTY has none, which is why "MEMPTY" gives a
    // finding about it and "MOTHER" does not.
    fixture::WriteFile(dir_.File("CONFIG.KS"), "");
    std::filesystem::create_directory(dir_.File("OTHER"));
    fixture::WriteFile(dir_.File("OTHER/CONFIG.KS"), "");
    // C.TPL and Z.TPL exist only under OTHER, so "~C.TPL" and "~Z.TPL" open only while OTHER is
    // the main directory.
    fixture::WriteFile(dir_.File("OTHER/C.TPL"), "Clean\r\n");
    fixture::WriteFile(dir_.File("OTHER/Z.TPL"), "#Zeta\r\n");
    std::filesystem::create_directory(dir_.File("EMPTY"));
    fixture::WriteFile(dir_.File("T.TPL"), "Calls: #C\r\n");
    // Gives one finding at 1:1, which marks the place in the results where its template was
    // checked.
    fixture::WriteFile(dir_.File("BAD.TPL"), "#Calls\r\n");
    // Names months 1 and 2 only, while USES.TPL needs all twelve: used after this template, it
    // still lacks 3 to 12.
    fixture::WriteFile(dir_.File("NAMES.TPL"), "%1=Jan\r\n%2=Feb\r\n");
    fixture::WriteFile(dir_.File("USES.TPL"), "@DAT\r\n");
  }

  Found Check(const std::string& list) {
    fixture::WriteFile(dir_.File("L.LST"), list);
    io::OpenFile file = opener_.Open("L.LST", io::FileKind::kListFile);
    // New settings for each call, so that an M option in one case's list cannot move the main
    // directory of the next.
    session::RunSettings settings;
    std::vector<check::Finding> findings;
    CheckListFile(&file, "L.LST", &settings, opener_, session::RealEnv(),
                  &findings);
    io::CloseOrThrow(&file);
    Found found;
    for (const check::Finding& f : findings) {
      found.push_back(f.file + ":" + std::to_string(f.line) + ":" +
                      std::to_string(f.column) + ": " + f.text);
    }
    return found;
  }

  // dir_ must stay declared before here_: members are built in the order of declaration, and here_
  // is built from dir_.path(). They are destroyed in reverse, so the directory object outlives
  // here_.
  fixture::TempDir dir_;
  fixture::WorkingDirectory here_;
  io::Opener opener_;
};

// The order of the lines matters: "MOTHER" stands on the first line that names C.TPL, and the
// later ones find it without an M of their own, which shows that the main directory lasts from
// line to line.
TEST_F(ListCheckTest, AWellMadeListGivesNoFinding) {
  EXPECT_EQ(Found(), Check("; the bulletins\r\n"
                           "\r\n"
                           "   \r\n"
                           "  ; an indented comment\r\n"
                           "~T.TPL  ~A.BUL   L10 H255 B E\r\n"
                           "T.TPL B.BUL D11/15/25 -A -E /C\r\n"
                           "~C.TPL ~C.BUL MOTHER\r\n"
                           "~C.TPL ~D.BUL\r\n"
                           "~\\C.TPL ~\\E.BUL L0 H0 \r\n"));
}

// The D cases turn on the 8 characters after the letter: "1/2/96 A" has exactly 8, so the option
// swallows the A and is no date, while "1/2/9 B" has only 7, so D is ignored. "L300" gives 300 -
// 256 = 44. In the long line, 12 characters and 250 more make 262, so the first one dropped is at
// column 256.
TEST_F(ListCheckTest, Findings) {
  struct Case {
    std::string list;
    Found want;
  };
  // Some literals are split right after a hex escape because the next character, B or C, is itself
  // a hex digit and would be taken into the escape. Joining the pieces would change the bytes.
  const Case kCases[] = {
      {"ONEWORD\r\n  A.TPL\tB.BUL  \r\n",
       {"L.LST:1:1: \"ONEWORD\" stands alone on the line, which is skipped: a "
        "line names a template and a bulletin",
        "L.LST:2:3: \"A.TPL\xe2\x97\x8b"
        "B.BUL\" stands alone on the line, "
        "which is skipped: a line names a template and a bulletin, and a tab "
        "does not separate them"}},
      // Options that do nothing, or not what they seem.
      {"T.TPL A.BUL L10 R1000 X -B /E ,\r\n"
       "T.TPL B.BUL D1/2/96 A\r\n"
       "T.TPL C.BUL D12/31/9X L300 H L99999999999\r\n"
       "T.TPL D.BUL D1/2/9 B\r\n",
       {"L.LST:1:17: \"R1000\" does nothing: the list options are M, L, H, D, "
        "W, P, F, A, B, E and C",
        "L.LST:1:23: \"X\" does nothing: the list options are M, L, H, D, W, "
        "P, F, A, B, E and C",
        "L.LST:1:31: \",\" does nothing: the list options are M, L, H, D, W, "
        "P, F, A, B, E and C",
        "L.LST:2:13: \"D1/2/96 A\" is not a date (MM/DD/YY or MM/DD/YYYY): it "
        "empties the date to ignore",
        "L.LST:3:13: \"D12/31/9X\" is not a date (MM/DD/YY or MM/DD/YYYY): it "
        "empties the date to ignore",
        "L.LST:3:23: \"L300\" sets the level 44: levels are 0 to 255, and "
        "only the low 8 bits count",
        "L.LST:3:28: \"H\" has no number: it sets the level 0",
        "L.LST:3:30: \"L99999999999\" is too large a number: it sets the level "
        "0",
        "L.LST:4:13: \"D\" is ignored: fewer than 8 characters follow it, and "
        "they are read as options"}},
      // Main directories; an M changes the tilde of its own line.
      {"~T.TPL ~A.BUL MEMPTY\r\n"
       "~Z.TPL ~B.BUL MOTHER\r\n"
       "~T.TPL ~C.BUL M\r\n",
       {"L.LST:1:1: the template EMPTY\\T.TPL cannot be opened (No such file "
        "or directory)",
        "L.LST:1:15: \"MEMPTY\" names a directory without CONFIG.KS: "
        "EMPTY\\CONFIG.KS cannot be opened (No such file or directory)",
        "OTHER/Z.TPL:1:1: \"#Z\" is no code: after # come the letters A to O; "
        "it stays as written",
        "L.LST:3:15: \"M\" has no directory: it makes the current directory "
        "the main directory"}},
      // A bulletin that is its template, and one written twice.
      {"T.TPL t.tpl\r\nT.TPL A.BUL\r\n~T.TPL ~a.bul\r\n",
       {"L.LST:1:7: the bulletin is the template itself (T.TPL): the run "
        "would overwrite the template",
        "L.LST:3:8: the bulletin A.BUL is also written by line 2; this line "
        "overwrites it"}},
      // A line's findings come before its template's; a template named twice
      // is checked at each line.
      {"BAD.TPL A.BUL X\r\nNOPE.TPL B.BUL\r\nBAD.TPL C.BUL\r\n",
       {"L.LST:1:15: \"X\" does nothing: the list options are M, L, H, D, W, "
        "P, F, A, B, E and C",
        "BAD.TPL:1:1: \"#Calls\" is the code #C followed by \"alls\"; write "
        "\"# of calls\" or \"#C alls\"",
        "L.LST:2:1: the template NOPE.TPL cannot be opened (No such file or "
        "directory)",
        "BAD.TPL:1:1: \"#Calls\" is the code #C followed by \"alls\"; write "
        "\"# of calls\" or \"#C alls\""}},
      // The names of the list's earlier templates.
      {"USES.TPL A.BUL\r\nNAMES.TPL B.BUL\r\nUSES.TPL C.BUL\r\n",
       {"USES.TPL:1:1: \"@DAT\" shows a month's name, but months 1 to 12 have "
        "no name: define them with lines such as \"%1=January\"",
        "USES.TPL:1:1: \"@DAT\" shows a month's name, but months 3 to 12 have "
        "no name: define them with lines such as \"%3=March\""}},
      // The list's own text: a long line, a Ctrl-Z before the end.
      {"T.TPL A.BUL " + std::string(250, 'A') +
           "\r\nT.TPL B.BUL\x1a"
           "C",
       {"L.LST:1:256: the line has 262 characters; a run reads the first 255 "
        "and drops the rest",
        "L.LST:2:12: a Ctrl-Z ends the text here: the byte after it is not "
        "read"}},
  };
  for (const Case& c : kCases) {
    // PrintToString shows tabs, line ends and the Ctrl-Z as escapes, so a failure tells which list
    // it came from; the loop then goes on to the next case.
    EXPECT_EQ(c.want, Check(c.list)) << testing::PrintToString(c.list);
  }
}

}  // namespace
}  // namespace check
