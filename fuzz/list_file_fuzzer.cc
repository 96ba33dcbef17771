// Runs an arbitrary list file against a small BBS in the scratch directory:
// a main directory with two templates, and a second BBS in the
// subdirectory B (reached with the list option MB) with a template of its
// own. Checks that the run ends in an orderly way (exit code 0), that no
// template or BBS file is ever emptied or damaged by a bulletin that could
// not be written, and that every file the run left behind is a whole
// bulletin, header to trailer, whichever line ended the run, or a sound
// snapshot of a board's users (a line with a period takes one); and that the
// run, whose passes read the users and the days once for the jobs of many
// lines, leaves the files and the screen that reading the list line by line
// leaves. A file error ends the run in order; an input/output failure that
// no message covers is a finding.
//
// An input of odd length follows a comment line that fills most of the
// 64 KiB file buffer, so that its lines run across a refill.
//
// So that no input can reach outside the scratch directory, every "/" and
// "\" of the input becomes "_": a path can then only name a file of the
// scratch directory, or of B through the main directory B\.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "console/messages.h"
#include "console/panel.h"
#include "fuzz_support.h"
#include "io/file_error.h"
#include "modes/bulletin_run.h"
#include "session/board.h"
#include "session/failure.h"
#include "session/list_ahead.h"
#include "session/settings.h"
#include "snapshot/snapshot_file.h"
#include "snapshot/store.h"
#include "testing/fake_env.h"
#include "testing/record_writer.h"
#include "testing/screen_text.h"
#include "text/title.h"

namespace {

std::map<std::string, std::string> MakeFixture() {
  std::map<std::string, std::string> files;
  fixture::UserFields ann;
  ann.name = "ANN";
  ann.birthDate = "12/25/70";
  ann.sex = 'F';
  ann.securityLevel = 20;
  ann.a = 40;
  ann.q = 100;
  ann.n = 150;
  fixture::UserFields bob;
  bob.name = "BOB";
  bob.birthDate = "01/02/80";
  bob.securityLevel = 5;
  bob.a = 90;
  bob.e = -3;
  fixture::UserFields sysop;
  sysop.name = "SYSOP";
  sysop.securityLevel = 255;
  sysop.flags = 1;
  sysop.a = 999;
  fixture::DayFields first;
  first.date = "06/14/96";
  first.a = 700;
  first.k = 5;
  fixture::DayFields second;
  second.date = "06/15/96";
  second.a = 720;
  second.cToJ[0] = 3;

  files["CONFIG.KS"] = fixture::ConfigRecordBytes("");
  files["SYSTEM.DAT"] = fixture::SystemRecordBytes(100000);
  files["USERS.DAT"] = fixture::UsersFileBytes({ann, bob, sysop});
  files["HISTORY.DAT"] = fixture::HistoryFileBytes({first, second});
  files["T1"] =
      "%7=July\r\n^4=Thursday\r\n;comment\r\n$Top: !NA{10 !VA{5 #A% #HT\r\n"
      "@DA @VB #I #K #L #M #C #D #E #J !VU !VO\r\n";
  files["T2"] = "!VS !NS !VT !NT @VC @DCD\r\n";
  files["B/CONFIG.KS"] = fixture::ConfigRecordBytes("B\\");
  files["B/SYSTEM.DAT"] = fixture::SystemRecordBytes(7);
  files["B/USERS.DAT"] = fixture::UsersFileBytes({bob});
  files["B/HISTORY.DAT"] = fixture::HistoryFileBytes({second});
  files["B/T3"] = "in B: #HT !NA @DA\r\n";
  return files;
}

std::string FrameLine(std::string_view text) {
  int t = static_cast<int>(text.size());
  int left = 40 - t / 2;
  int right = 79 - left - t;
  return "`08" + std::string(static_cast<size_t>(left), '\xc4') + "`0C" +
         std::string(text) + "`08" +
         std::string(static_cast<size_t>(right), '\xc4');
}

bool IsWholeBulletin(const std::string& bytes) {
  static const std::string header = FrameLine(text::kTitleLine) + "\r\n";
  static const std::string trailer = FrameLine(text::kCreditLine) + "\r\n";
  size_t h = bytes.find(header);
  if (h == std::string::npos || h > 15) return false;
  std::string_view rest(bytes);
  if (rest.ends_with("~SP\r\n")) rest.remove_suffix(5);
  return rest.ends_with(trailer) &&
         rest.size() >= h + header.size() + trailer.size();
}

// Whether the file name of the scratch directory is a snapshot that a line
// with a period took: in a board's store, whole and sound.
bool IsSnapshot(const std::string& name, const std::string& bytes) {
  const size_t folder = name.find(std::string(snapshot::kDefaultFolder) + "/");
  if (folder != 0 && (folder == std::string::npos || name[folder - 1] != '/')) {
    return false;
  }
  std::string problem;
  return snapshot::DecodeSnapshot(bytes, &problem).has_value();
}

// The files of the scratch directory, by their names in it.
std::map<std::string, std::string> ScratchFiles() {
  std::map<std::string, std::string> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           fuzz::ScratchDirectory(), ignored)) {
    if (!entry.is_regular_file()) continue;
    files[std::filesystem::relative(entry.path(), fuzz::ScratchDirectory())
              .string()] = fuzz::GetFile(entry.path().string());
  }
  return files;
}

// What a run of the list left: the files and the screen.
struct Left {
  std::map<std::string, std::string> files;
  std::string screen;
};

// The state of a run of "ksrk -@L.LST" with sharing and one attempt per
// open, the current directory as the main directory, on the fixture and
// list; its passes gather the jobs of as many lines ahead as lines_ahead.
Left RunList(const std::map<std::string, std::string>& fixture_files,
             const std::string& list, size_t lines_ahead) {
  fuzz::ClearScratchDirectory();
  mkdir("B", 0777);
  for (const auto& [name, bytes] : fixture_files) fuzz::PutFile(name, bytes);
  fuzz::PutFile("L.LST", list);
  auto run = std::make_unique<session::RunState>();
  fixture::FakeEnv env;
  env.now = fuzz::FrozenNow();
  run->env = &env;
  run->listLinesAhead = lines_ahead;
  run->settings.retryCount = 1;
  run->settings.listFileName = "L.LST";
  run->job.templatePath = session::kPlaceholderText;
  run->job.bulletinPath = session::kPlaceholderText;
  try {
    console::DrawTitle(run->console);
    console::DrawStatusPanel(run->console, run->settings.mainDirectory.view());
    modes::MakeBulletins(*run);
  } catch (const session::Refusal& refusal) {
    fuzz::Fail("the run ended with exit code " +
               std::to_string(refusal.exitCode));
  } catch (const io::FileError& error) {
    // Its message ends the run with exit code 0.
    console::ShowFileError(run->console, error);
  } catch (const io::IoFailure& failure) {
    fuzz::Fail("an input/output failure, error " +
               std::to_string(failure.errorNumber));
  }
  Left left;
  left.files = ScratchFiles();
  for (int row = 1; row <= console::kRows; ++row) {
    left.screen += fixture::RowText(run->console.screen, row) + "\n";
  }
  return left;
}

}  // namespace

// The run reads the users and the days once for the jobs of many lines;
// what it leaves must be what reading the list line by line leaves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::map<std::string, std::string> kFixture = MakeFixture();
  fuzz::BeginInput();
  std::string list(reinterpret_cast<const char*>(data), size);
  for (char& c : list) {
    if (c == '/' || c == '\\') c = '_';
  }
  if (size % 2 == 1) {
    size_t fill = 64 * 1024 - 2 - size % 61;
    list = ";" + std::string(fill - 1, 'x') + "\r\n" + list;
  }
  const Left line_by_line = RunList(kFixture, list, 0);
  const Left one_read =
      RunList(kFixture, list, session::ListAhead::kMostLinesAhead);
  if (one_read.files != line_by_line.files) {
    fuzz::Fail("the files differ from those of the list read line by line");
  }
  if (one_read.screen != line_by_line.screen) {
    fuzz::Fail("the screen differs from that of the list read line by line");
  }
  fuzz::EndInput();

  for (const auto& [name, bytes] : one_read.files) {
    if (name == "L.LST" && bytes == list) continue;
    auto original = kFixture.find(name);
    if (original != kFixture.end() && original->second == bytes) continue;
    if (IsSnapshot(name, bytes)) continue;
    if (!IsWholeBulletin(bytes)) {
      fuzz::Fail("\"" + name + "\" is neither as it was nor a whole bulletin");
    }
  }
  return 0;
}
