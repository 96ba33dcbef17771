// Runs the user pass or the history pass over a USERS.DAT or HISTORY.DAT
// made of arbitrary bytes, with filters taken from the input. Checks that a
// file that ends inside a record ends the run with its reading error and a
// whole file does not, and checks the counts and one maximum of each pass
// against a model that reads the records' bytes independently.
//
// Input: byte 0 picks the pass (bit 0); bytes 1-2 are the low and high
// security levels; byte 3 picks the date to ignore; the rest is the file.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "bbsdata/history_stats.h"
#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bbsdata/user_stats.h"
#include "console/run_end.h"
#include "console/screen.h"
#include "fuzz_support.h"
#include "run/settings.h"

namespace {

bool ScreenShows(std::string_view message) {
  for (const auto& row : console::g_screen.cells) {
    std::string line;
    for (const console::Cell& cell : row) {
      line += static_cast<char>(cell.character);
    }
    if (line.find(message) != std::string::npos) return true;
  }
  return false;
}

uint16_t Word(const unsigned char* r, int offset) {
  return static_cast<uint16_t>(r[offset] | (r[offset + 1] << 8));
}

int32_t Long(const unsigned char* r, int offset) {
  uint32_t v = uint32_t{r[offset]} | (uint32_t{r[offset + 1]} << 8) |
               (uint32_t{r[offset + 2]} << 16) |
               (uint32_t{r[offset + 3]} << 24);
  return static_cast<int32_t>(v);
}

bool RunPass(bool users) {
  try {
    if (users) {
      bbsdata::GatherUserStats();
    } else {
      bbsdata::GatherHistoryStats();
    }
  } catch (const console::RunEnded& end) {
    if (end.exitCode != 0) {
      fuzz::Fail("the pass ended with exit code " +
                 std::to_string(end.exitCode));
    }
    return false;
  }
  return true;
}

void CheckUsers(std::string_view file, uint8_t low, uint8_t high,
                bool completed) {
  const size_t size = bbsdata::kUserRecordSize;
  const bbsdata::UserSection& got = bbsdata::g_stats.user;
  uint32_t counted = 0, male = 0, female = 0;
  uint16_t best_a = 0;
  std::string holder_a;
  for (size_t at = 0; at + size <= file.size(); at += size) {
    const unsigned char* r =
        reinterpret_cast<const unsigned char*>(file.data() + at);
    uint8_t level = r[459];
    if ((r[457] & 3) != 0 || level <= low || (high != 0 && level >= high)) {
      continue;
    }
    ++counted;
    char sex = static_cast<char>(r[241]);
    if (sex == 'M' || sex == 'm') ++male;
    if (sex == 'F' || sex == 'f') ++female;
    if (Word(r, 506) > best_a) {
      best_a = Word(r, 506);
      size_t length = r[0] < 231 ? r[0] : 231;
      holder_a = std::string(reinterpret_cast<const char*>(r + 1), length)
                     .substr(0, 36);
    }
  }
  if (!completed) return;  // the section of a pass cut short is not shown
  if (got.countedUsers != counted || got.maleCount != male ||
      got.femaleCount != female) {
    fuzz::Fail("user counts");
  }
  if (got.a != best_a ||
      got.holders[bbsdata::HolderIndex('A')].str() != holder_a) {
    fuzz::Fail("user statistic A or its holder");
  }
  if (counted == 0 && (got.s != 0 || got.t != 0 || got.ageSum != 0)) {
    fuzz::Fail("ages with nobody counted");
  }
  if (got.ageSum < 0 || got.ageSum > 255 * static_cast<int64_t>(counted)) {
    fuzz::Fail("age sum");
  }
  if (counted > 0 && got.s > got.t) fuzz::Fail("youngest above oldest");
  if (got.d < 0 || got.i < 0 || got.l < 0) fuzz::Fail("negative ratio");
}

void CheckHistory(std::string_view file, bool filtered, bool completed) {
  const size_t size = bbsdata::kHistoryRecordSize;
  const bbsdata::HistorySection& got = bbsdata::g_stats.history;
  int32_t days = 0;
  for (size_t at = 0; at + size <= file.size(); at += size) ++days;
  if (!completed) return;
  if (got.dayCount < 0 || got.dayCount > days) fuzz::Fail("day count range");
  if (!filtered) {
    if (got.dayCount != days) fuzz::Fail("unfiltered day count");
    int32_t best_k = 0;
    std::string date_k;
    for (size_t at = 0; at + size <= file.size(); at += size) {
      const unsigned char* r =
          reinterpret_cast<const unsigned char*>(file.data() + at);
      if (Long(r, 79) > best_k) {
        best_k = Long(r, 79);
        size_t length = r[0] < 8 ? r[0] : 8;
        date_k = std::string(reinterpret_cast<const char*>(r + 1), length);
      }
    }
    if (got.k != best_k ||
        got.dates[bbsdata::DateIndex('K')].str() != date_k) {
      fuzz::Fail("history statistic K or its date");
    }
  }
  if (got.dayCount == 0) {
    for (const auto& date : got.dates) {
      if (!date.empty()) fuzz::Fail("a date with no day counted");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const char* const kDates[] = {"06/15/96", "12/31/99", "01/01/00",
                                       "07-03-97", "99.99.99"};
  fuzz::BeginInput();
  bool users = (data[0] & 1) == 0;
  run::g_settings.retryCount = 1;
  run::g_job.lowSecurityLevel = data[1];
  run::g_job.highSecurityLevel = data[2];
  bool filtered = data[3] % 6 != 0;
  if (filtered) run::g_job.dateToIgnore = kDates[data[3] % 6 - 1];
  bbsdata::g_config.dataDirectory = "";
  std::string_view file(reinterpret_cast<const char*>(data + 4), size - 4);
  const char* name = users ? "USERS.DAT" : "HISTORY.DAT";
  fuzz::PutFile(name, file);

  bool completed = RunPass(users);
  size_t record_size = static_cast<size_t>(
      users ? bbsdata::kUserRecordSize : bbsdata::kHistoryRecordSize);
  bool whole = file.size() % record_size == 0;
  if (completed != whole) {
    fuzz::Fail(whole ? "a whole file ended the run"
                     : "a file ending inside a record was accepted");
  }
  if (!whole && !ScreenShows(std::string("Error reading from ") + name + ".")) {
    fuzz::Fail("no reading error shown");
  }
  if (users) {
    CheckUsers(file, data[1], data[2], completed);
  } else {
    CheckHistory(file, filtered, completed);
  }
  fuzz::EndInput();
  return 0;
}
