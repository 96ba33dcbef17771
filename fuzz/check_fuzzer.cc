// Checks an arbitrary template, or an arbitrary list file whose lines may
// name that same text as a template, with the template checker. The
// checker must not crash, must write nothing, and every finding must name
// one of the two files and point at a character of it: its line and column
// lie inside the file as its lines are split here (a line ends at CR, at
// LF or at CR LF, as a run reads them; a Ctrl-Z ends the text and is a
// character of its own; lines keep all their characters, also beyond the
// 255 that a run reads). A template's findings come in the order of their
// places, and every finding's text is UTF-8.
//
// Input: byte 0 picks the mode (bit 0: a list file named L.LST, else a
// template), whether a template is repeated until it is longer than the
// 64 KiB that the file buffer holds (bit 1), and whether the month and
// weekday names count as defined by an earlier template (bit 2); the rest
// is the text. In list mode every "/" and "\" becomes "_", so that no path
// reaches outside the scratch directory.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "check/list_check.h"
#include "check/template_check.h"
#include "fuzz_support.h"
#include "io/file_error.h"
#include "io/opener.h"
#include "session/settings.h"
#include "testing/fake_env.h"

namespace {

// The full length of each line, and where a Ctrl-Z ends the text (line 0
// when none does).
struct Layout {
  std::vector<size_t> lengths;
  size_t ctrlZLine = 0;
  size_t ctrlZColumn = 0;
};

Layout LayoutOf(std::string_view t) {
  Layout layout;
  size_t i = 0;
  while (i < t.size() && t[i] != '\x1a') {
    size_t length = 0;
    while (i < t.size() && t[i] != '\r' && t[i] != '\n' && t[i] != '\x1a') {
      ++length;
      ++i;
    }
    layout.lengths.push_back(length);
    if (i < t.size() && t[i] == '\r') {
      ++i;
      if (i < t.size() && t[i] == '\n') ++i;
    } else if (i < t.size() && t[i] == '\n') {
      ++i;
    } else if (i < t.size()) {  // a Ctrl-Z ends this line
      layout.ctrlZLine = layout.lengths.size();
      layout.ctrlZColumn = length + 1;
      return layout;
    }
  }
  if (i < t.size()) {  // a Ctrl-Z at the start of a line
    layout.ctrlZLine = layout.lengths.size() + 1;
    layout.ctrlZColumn = 1;
  }
  return layout;
}

bool Inside(const Layout& layout, const check::Finding& f) {
  if (f.line < 1 || f.column < 1) return false;
  const auto line = static_cast<size_t>(f.line);
  const auto column = static_cast<size_t>(f.column);
  if (line == layout.ctrlZLine && column == layout.ctrlZColumn) return true;
  return line <= layout.lengths.size() && column <= layout.lengths[line - 1];
}

bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<uint8_t>(s[i]);
    size_t n = b < 0x80                 ? 1
               : b >= 0xC2 && b <= 0xDF ? 2
               : b >= 0xE0 && b <= 0xEF ? 3
               : b >= 0xF0 && b <= 0xF4 ? 4
                                        : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::BeginInput();
  fuzz::ClearScratchDirectory();
  const uint8_t mode = data[0];
  const bool list_mode = (mode & 1) != 0;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (list_mode) {
    for (char& c : bytes) {
      if (c == '/' || c == '\\') c = '_';
    }
  }
  // (A list is not repeated: one whose every copy names itself as a
  // template would be checked once per copy, each time all of it.)
  if ((mode & 2) != 0 && !list_mode && !bytes.empty()) {
    const std::string once = bytes;
    while (bytes.size() <= 64 * 1024) bytes += once;
  }
  const std::map<std::string, std::string> files = {{"T.TPL", bytes},
                                                    {"L.LST", bytes}};
  for (const auto& [name, content] : files) fuzz::PutFile(name, content);

  io::Opener opener;
  opener.retryCount = 1;
  std::vector<check::Finding> findings;
  try {
    if (list_mode) {
      io::OpenFile list = opener.Open("L.LST", io::FileKind::kListFile);
      session::RunSettings settings;
      fixture::FakeEnv env;
      env.now = fuzz::FrozenNow();
      check::CheckListFile(&list, "L.LST", &settings, opener, env, &findings);
      io::CloseOrThrow(&list);
    } else {
      check::NameRecord names;
      if ((mode & 4) != 0) {
        for (check::NameSource& month : names.months) {
          month = check::NameSource{true, 9, "EARLIER.TPL", 0};
        }
        for (check::NameSource& day : names.weekdays) {
          day = check::NameSource{true, 20, "EARLIER.TPL", 0};
        }
      }
      io::OpenFile file = opener.Open("T.TPL", io::FileKind::kTemplate);
      check::CheckTemplate(&file, "T.TPL", &names, &findings);
      io::CloseOrThrow(&file);
    }
  } catch (const io::FileError& error) {
    fuzz::Fail("a file error while checking " + error.path);
  } catch (const io::IoFailure& failure) {
    fuzz::Fail("an input/output failure " +
               std::to_string(failure.errorNumber));
  }

  const std::map<std::string, Layout> layouts = {{"T.TPL", LayoutOf(bytes)},
                                                 {"L.LST", LayoutOf(bytes)}};
  std::pair<int, int> last{0, 0};
  for (const check::Finding& f : findings) {
    auto layout = layouts.find(f.file);
    if (layout == layouts.end()) fuzz::Fail("a finding in " + f.file);
    if (!Inside(layout->second, f)) {
      fuzz::Fail(check::FindingLine(f) + ": outside the file");
    }
    if (f.text.empty() || !IsUtf8(f.text)) {
      fuzz::Fail(check::FindingLine(f) + ": not a UTF-8 text");
    }
    // A template's findings come in the order of their places. (A list's
    // come line by line, each line's own before its template's.)
    const std::pair<int, int> place{f.line, f.column};
    if (!list_mode && place < last) {
      fuzz::Fail(check::FindingLine(f) + ": out of order");
    }
    last = place;
  }
  // The checker writes nothing.
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    (void)entry;
    ++entries;
  }
  if (entries != files.size()) fuzz::Fail("the checker left a file behind");
  fuzz::EndInput();
  return 0;
}
