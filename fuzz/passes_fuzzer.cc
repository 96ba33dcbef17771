// Runs the user pass or the history pass over a USERS.DAT or HISTORY.DAT
// made of arbitrary bytes, with filters taken from the input. Checks that a
// file that ends inside a record ends the run with its reading error and a
// whole file does not, and checks the counts and one maximum of each pass
// against a model that reads the records' bytes independently.
//
// Input: byte 0 picks the pass (bit 0) and whether the rest is repeated
// until the file is longer than the 64 KiB that the file buffer holds, so
// that records run across a refill (bit 1); bytes 1-2 are the low and high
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

// Longer than the file buffer (64 KiB), by more than one record of either
// file.
constexpr size_t kPastOneBuffer = 64 * 1024 + 2 * 694;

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

// One maximum of the model: the highest value offered (starting at 0) and
// the name of the first user who reached it.
template <typename T>
struct Maximum {
  T value = 0;
  std::string holder;
  void Offer(T v, const std::string& name) {
    if (v > value) {
      value = v;
      holder = name;
    }
  }
};

double Ratio(double dividend, double divisor) {
  return divisor == 0 ? 0.0 : dividend / divisor;
}

void CheckUsers(std::string_view file, uint8_t low, uint8_t high,
                bool completed) {
  const size_t size = bbsdata::kUserRecordSize;
  const bbsdata::UserSection& got = bbsdata::g_stats.user;
  uint32_t counted = 0, male = 0, female = 0;
  // Word counters A B C G H P Q, long counters E F J K M N, R, ratios D I L.
  const int kWordOffsets[] = {506, 508, 510, 628, 630, 654, 656};
  const char kWordLetters[] = {'A', 'B', 'C', 'G', 'H', 'P', 'Q'};
  const int kLongOffsets[] = {549, 553, 634, 638, 646, 650};
  const char kLongLetters[] = {'E', 'F', 'J', 'K', 'M', 'N'};
  Maximum<uint16_t> words[7];
  Maximum<int32_t> longs[6];
  Maximum<uint8_t> r;
  Maximum<double> d, i, l;
  for (size_t at = 0; at + size <= file.size(); at += size) {
    const unsigned char* u =
        reinterpret_cast<const unsigned char*>(file.data() + at);
    uint8_t level = u[459];
    if ((u[457] & 3) != 0 || level <= low || (high != 0 && level >= high)) {
      continue;
    }
    ++counted;
    char sex = static_cast<char>(u[241]);
    if (sex == 'M' || sex == 'm') ++male;
    if (sex == 'F' || sex == 'f') ++female;
    size_t length = u[0] < 231 ? u[0] : 231;
    std::string name =
        std::string(reinterpret_cast<const char*>(u + 1), length).substr(0, 36);
    for (int k = 0; k < 7; ++k) words[k].Offer(Word(u, kWordOffsets[k]), name);
    for (int k = 0; k < 6; ++k) longs[k].Offer(Long(u, kLongOffsets[k]), name);
    r.Offer(u[663], name);
    d.Offer(Ratio(Word(u, 656), Word(u, 506)), name);
    i.Offer(Ratio(Word(u, 630), Word(u, 628)), name);
    l.Offer(Ratio(Long(u, 638), Long(u, 634)), name);
  }
  if (!completed) return;  // the section of a pass cut short is not shown
  if (got.countedUsers != counted || got.maleCount != male ||
      got.femaleCount != female) {
    fuzz::Fail("user counts");
  }
  auto holder = [&](char letter) {
    return got.holders[bbsdata::HolderIndex(letter)].str();
  };
  const uint16_t got_words[] = {got.a, got.b, got.c, got.g, got.h, got.p, got.q};
  for (int k = 0; k < 7; ++k) {
    if (got_words[k] != words[k].value ||
        holder(kWordLetters[k]) != words[k].holder) {
      fuzz::Fail(std::string("user statistic ") + kWordLetters[k]);
    }
  }
  const int32_t got_longs[] = {got.e, got.f, got.j, got.k, got.m, got.n};
  for (int k = 0; k < 6; ++k) {
    if (got_longs[k] != longs[k].value ||
        holder(kLongLetters[k]) != longs[k].holder) {
      fuzz::Fail(std::string("user statistic ") + kLongLetters[k]);
    }
  }
  if (got.r != r.value || holder('R') != r.holder) fuzz::Fail("statistic R");
  if (got.d != d.value || holder('D') != d.holder) fuzz::Fail("ratio D");
  if (got.i != i.value || holder('I') != i.holder) fuzz::Fail("ratio I");
  if (got.l != l.value || holder('L') != l.holder) fuzz::Fail("ratio L");
  if (counted == 0 && (got.s != 0 || got.t != 0 || got.ageSum != 0)) {
    fuzz::Fail("ages with nobody counted");
  }
  if (got.ageSum < 0 || got.ageSum > 255 * static_cast<int64_t>(counted)) {
    fuzz::Fail("age sum");
  }
  if (holder('S').empty() && got.s != 0) fuzz::Fail("youngest without holder");
  if (!holder('S').empty() && got.s > got.t) {
    fuzz::Fail("youngest above oldest");
  }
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
  std::string body(reinterpret_cast<const char*>(data + 4), size - 4);
  std::string repeated;
  if ((data[0] & 2) != 0 && !body.empty()) {
    while (repeated.size() < kPastOneBuffer) repeated += body;
  }
  std::string_view file = repeated.empty() ? std::string_view(body) : repeated;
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
