/*
 * Compares the diagnostic lines for standard error word for word. The file error test first makes
 * a real folder, a drive variable and a working directory, because FileErrorDiagnostic looks at
 * the environment and the file system. It then passes a table of hand-made FileError values
 * through it, so no failing open, read or write is needed. The bad option test needs no such
 * setting, as BadOptionDiagnostic works on its two strings alone.
 */
#include "console/diagnostics.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "io/file_error.h"
#include "platform/file.h"
#include "testing/scoped_variable.h"
#include "testing/test_support.h"
#include "testing/working_directory.h"

namespace console {
namespace {

using io::FileError;
using io::FileKind;
using io::FileOperation;

// Each failure as the sysop reads it: the DOS path, the host file it
// became (drive Q: is the test's folder, whose BBS\ folder exists), and
// the cause with its hint.
TEST(FileErrorDiagnostic, NamesTheHostFileAndTheCause) {
  fixture::TempDir drive;
  // BBS is the one folder made, so a path through BBS\NEW gets the missing folder hint while a
  // file missing in BBS itself gets none.
  std::filesystem::create_directory(drive.File("BBS"));
  fixture::ScopedVariable q("KSRK_DRIVE_Q", drive.path());
  // No value for drive Z:, so that the row that expects an unmapped drive does not depend on the
  // environment the test is started in.
  fixture::ScopedVariable z("KSRK_DRIVE_Z", std::nullopt);
  // The relative names RANKS.LST and CONFIG.KS are expected to resolve below this folder.
  fixture::WorkingDirectory here(drive.path());
  const std::string bbs = drive.File("BBS");
  const std::string long_dos = "Q:\\BBS\\" + std::string(72, 'X');  // 79
  struct Case {
    FileError error;
    std::string line;
  };
  const Case kCases[] = {
      {{FileKind::kConfiguration, FileOperation::kOpening, "Q:\\BBS\\CONFIG.KS",
        ENOENT, 1000},
       "ksrk: cannot open CONFIG.KS: Q:\\BBS\\CONFIG.KS is " + bbs +
           "/CONFIG.KS: No such file or directory"},
      {{FileKind::kSystem, FileOperation::kOpening, "Z:\\DATA\\SYSTEM.DAT",
        ENOENT, 1000},
       "ksrk: cannot open SYSTEM.DAT: Z:\\DATA\\SYSTEM.DAT: drive Z: is not "
       "mapped (set KSRK_DRIVE_Z)"},
      {{FileKind::kTemplate, FileOperation::kOpening, "Q:\\BBS\\TOP.TPL",
        platform::kLockConflict, 1000},
       "ksrk: cannot open template Q:\\BBS\\TOP.TPL is " + bbs +
           "/TOP.TPL: held by another process's lock (1000 attempts)"},
      {{FileKind::kListFile, FileOperation::kOpening, "RANKS.LST",
        platform::kLockConflict, 1},
       "ksrk: cannot open list file RANKS.LST is " + drive.path() +
           "/RANKS.LST: held by another process's lock (1 attempt)"},
      {{FileKind::kBulletin, FileOperation::kOpening, "Q:\\BBS\\NEW\\X.BUL",
        ENOENT, 3},
       "ksrk: cannot open bulletin Q:\\BBS\\NEW\\X.BUL is " + bbs +
           "/NEW/X.BUL: No such file or directory (no folder " + bbs + "/NEW)"},
      {{FileKind::kHistory, FileOperation::kOpening,
        "Q:\\BBS\\" + std::string(70, 'D') + "\\HISTORY.DAT", ENOENT, 1},
       "ksrk: cannot open HISTORY.DAT: Q:\\BBS\\" + std::string(70, 'D') +
           "\\HISTORY.DAT is " + bbs + "/" + std::string(70, 'D') +
           "/H: No such file or directory (no folder " + bbs + "/" +
           std::string(70, 'D') + "); the DOS path was cut to 79 characters"},
      {{FileKind::kTemplate, FileOperation::kOpening, long_dos, ENOENT, 1},
       "ksrk: cannot open template " + long_dos + " is " + bbs + "/" +
           std::string(72, 'X') +
           ": No such file or directory; the DOS path has 79 characters, "
           "where a longer one is cut"},
      {{FileKind::kUsers, FileOperation::kOpening, "Q:\\BBS\\USERS.DAT", EINVAL,
        1},
       "ksrk: cannot open USERS.DAT: Q:\\BBS\\USERS.DAT is " + bbs +
           "/USERS.DAT: not a regular file"},
      {{FileKind::kUsers, FileOperation::kReading, "Q:\\BBS\\USERS.DAT", 0, 0},
       "ksrk: cannot read USERS.DAT: Q:\\BBS\\USERS.DAT is " + bbs +
           "/USERS.DAT: the file ends inside a record"},
      {{FileKind::kConfiguration, FileOperation::kReading, "CONFIG.KS", 0, 0},
       "ksrk: cannot read CONFIG.KS: CONFIG.KS is " + drive.path() +
           "/CONFIG.KS: the file is shorter than its record"},
      {{FileKind::kBulletin, FileOperation::kWriting, "/srv/TOP.BUL", ENOSPC,
        0},
       "ksrk: cannot write bulletin /srv/TOP.BUL: No space left on device"},
      {{FileKind::kTemplate, FileOperation::kOpening, std::string("A\0B", 3),
        ENOENT, 1},
       "ksrk: cannot open template A?B: the path holds a NUL character"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.line, FileErrorDiagnostic(c.error)) << c.error.path;
  }
}

// An empty hint must leave no colon behind the closing quote.
TEST(BadOptionDiagnostic, QuotesTheParameterAndGivesTheHint) {
  EXPECT_EQ("ksrk: bad option \"-X\": no such option",
            BadOptionDiagnostic("-X", "no such option"));
  EXPECT_EQ("ksrk: bad option \"-X\"", BadOptionDiagnostic("-X", ""));
  // The placeholder of -@ is a NUL, which a terminal must not get.
  EXPECT_EQ("ksrk: bad option \"?\": one",
            BadOptionDiagnostic({"\0", 1}, "one"));
}

}  // namespace
}  // namespace console
