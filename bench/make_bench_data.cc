// Writes a synthetic BBS for the benchmark into a directory: CONFIG.KS,
// SYSTEM.DAT, USERS.DAT, HISTORY.DAT, a template dense with codes and
// suffixes, a template of places 1 to 10 of every counter with the totals
// and the averages (RANK.TPL), and a list file whose every line re-runs a
// pass. With "rising", every counter of USERS.DAT rises through the file,
// so that each user enters every top list: the worst case for the
// rankings. JOBS.LST makes 20 bulletins of the ranking template, each with
// a job of its own.
//
//   ksrk_benchgen DIR USERS DAYS TEMPLATE_LINES LIST_LINES [rising]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "testing/record_writer.h"

namespace {

// A fixed-seed generator, so every run measures the same data.
struct Random {
  uint64_t state = 0x2545F4914F6CDD1DULL;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 11);
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
};

std::string TwoDigits(uint32_t v) {
  char b[3];
  std::snprintf(b, sizeof b, "%02u", v % 100);
  return b;
}

void WriteUsers(const std::string& path, long count, Random* random) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (long i = 0; i < count; ++i) {
    fixture::UserFields u;
    u.name = "Benchmark Caller " + std::to_string(i);
    u.birthDate = TwoDigits(1 + random->Below(12)) + "/" +
                  TwoDigits(1 + random->Below(28)) + "/" +
                  TwoDigits(random->Below(100));
    u.sex = "MFmfX"[random->Below(5)];
    u.flags = random->Below(50) == 0 ? 1 : 0;
    u.securityLevel = static_cast<uint8_t>(random->Below(256));
    u.a = static_cast<uint16_t>(random->Below(65536));
    u.b = static_cast<uint16_t>(random->Below(65536));
    u.c = static_cast<uint16_t>(random->Below(65536));
    u.e = static_cast<int32_t>(random->Next());
    u.f = static_cast<int32_t>(random->Next());
    u.g = static_cast<uint16_t>(random->Below(65536));
    u.h = static_cast<uint16_t>(random->Below(65536));
    u.j = static_cast<int32_t>(random->Next());
    u.k = static_cast<int32_t>(random->Next());
    u.m = static_cast<int32_t>(random->Next());
    u.n = static_cast<int32_t>(random->Next());
    u.p = static_cast<uint16_t>(random->Below(65536));
    u.q = static_cast<uint16_t>(random->Below(65536));
    u.r = static_cast<uint8_t>(random->Below(256));
    out << fixture::UserRecordBytes(u);
  }
}

// Every user counted, each counter rising with the user's place in the
// file: the 32-bit ones strictly, the 16-bit and 8-bit ones as far as
// their range lets them (equal values rank in file order, so each user
// still enters below the equal ones), the ages from 0 to 99.
void WriteRisingUsers(const std::string& path, long count) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const long last = count > 1 ? count - 1 : 1;
  std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const int year = today.tm_year + 1900;
  for (long i = 0; i < count; ++i) {
    fixture::UserFields u;
    u.name = "Rising Caller " + std::to_string(i);
    const int age = static_cast<int>(i * 99 / last);
    u.birthDate = "01/01/" + TwoDigits(static_cast<uint32_t>(year - age));
    u.sex = "MF"[i % 2];
    u.securityLevel = 50;
    const auto word = [&] {
      return static_cast<uint16_t>(1 + i * 65534 / last);
    };
    const int64_t step = 1800000000 / last;
    const auto rising = [&](int32_t offset) {
      return static_cast<int32_t>(offset + i * step);
    };
    u.a = word(), u.b = word(), u.c = word(), u.g = word();
    u.h = word(), u.p = word(), u.q = word();
    u.e = rising(1), u.f = rising(2), u.j = rising(3), u.k = rising(4);
    u.m = rising(5), u.n = rising(6);
    u.r = static_cast<uint8_t>(1 + i * 254 / last);
    out << fixture::UserRecordBytes(u);
  }
}

void WriteHistory(const std::string& path, long count, Random* random) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (long i = 0; i < count; ++i) {
    fixture::DayFields d;
    long year = 1980 + i / 365;
    d.date = TwoDigits(1 + (i / 28) % 12) + "/" + TwoDigits(1 + i % 28) + "/" +
             TwoDigits(static_cast<uint32_t>(year));
    d.a = static_cast<uint16_t>(random->Below(1441));
    for (uint16_t& c : d.cToJ) c = static_cast<uint16_t>(random->Below(65536));
    d.k = static_cast<int32_t>(random->Next());
    d.l = static_cast<int32_t>(random->Next());
    out << fixture::HistoryRecordBytes(d);
  }
}

// Lines that use every kind of code with its suffixes, about 100 to 150
// characters each.
const char* const kTemplateLines[] = {
    "|14Calls: !VA{6 by !NA{24 |07Uploads !VB{5 !NB{20 kilobytes !VC !NC",
    "$`0BBest day: @VA{5 (@VB) on @DAT{10 @DAD, @DAY - @VC @DCM/@DCD/@DCY",
    "Users #C, men #A (#A%{6) women #B (#B%) days #D system #E ratio #J",
    "Time #F / #G on #H (#HT #HD #HY) #I levels #K-#L since #M{8 !VO !VU",
    "Ratios !VD !NI{30 !VI !VL{8 !NL - youngest !VS !NS, oldest !VT !NT",
    ";a comment line that is dropped from the bulletin !VA !VB !VC !VD",
    "@VD @VE @VF @VG @VH @VI @VJ @VK @VL @DE @DF @DG @DH @DI @DJ @DK @DL",
    "!VE !VF !VG !VH !VJ !VK !VM !VN !VP !VQ !VR !NE !NF !NG !NH !NJ !NK",
    "%7=July",
    "^3 = Wednesday",
    "Plain text without codes but with 50! and x!V and #Z and @DB and !NO",
};

void WriteTemplate(const std::string& path, long lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const long kinds = sizeof kTemplateLines / sizeof kTemplateLines[0];
  for (long i = 0; i < lines; ++i) {
    out << kTemplateLines[i % kinds] << "\r\n";
  }
}

// Places 1 to 10 of every ranked counter, value and holder in columns, the
// totals and the averages.
void WriteRankingTemplate(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (char letter : std::string("ABCDEFGHIJKLMNOPQRST")) {
    out << "$Top ten of " << letter << "\r\n";
    for (int place = 1; place <= 10; ++place) {
      std::string p = std::to_string(place);
      out << p << ". ";
      if (letter != 'O') out << "!N" << p << letter << "{24 ";
      out << "!V" << p << letter << "{>10\r\n";
    }
  }
  for (char letter : std::string("ABCDEFGHIJKL")) {
    out << "$Best days of " << letter << "\r\n";
    for (int place = 1; place <= 10; ++place) {
      std::string p = std::to_string(place);
      out << p << ". ";
      if (letter != 'B')
        out << "@D" << p << letter << "T{3 @D" << p << letter << "D ";
      out << "@V" << p << letter << "{>7\r\n";
    }
  }
  out << "Totals:";
  for (char letter : std::string("ABCDEFGHIJKLMNPQR")) {
    out << " !V+" << letter << "{>12";
  }
  out << "\r\nAverages:";
  for (char letter : std::string("ABCEFGHJKMNPQR")) {
    out << " !V/" << letter << "{>12";
  }
  out << "\r\nDays:";
  for (char letter : std::string("ACDEFGHIJKL")) {
    out << " @V+" << letter << "{>10 @V/" << letter << "{>8";
  }
  out << " @V/B\r\n";
}

// JOBS.LST: 20 lines of the ranking template, each with a job of its own:
// ten security ranges, each with two of ten dates to ignore and windows.
void WriteJobsList(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const char* const kRanges[] = {"L0 H0",    "L10 H0", "L10 H100", "L20 H0",
                                 "L50 H200", "L0 H50", "L100 H0",  "L5 H250",
                                 "L30 H150", "L200 H0"};
  const char* const kDays[] = {"W7",        "W30",       "W365",  "D01/01/95",
                               "D06/15/00", "D01/01/85", "W3650", "D12/31/99",
                               "D07/04/10", "W9999"};
  for (int i = 0; i < 20; ++i) {
    out << "RANK.TPL JOB" << i << ".BUL " << kRanges[i % 10] << " "
        << kDays[(i / 10 + i) % 10] << "\r\n";
  }
}

// Every line re-runs a pass: L and H the user pass, D the history pass.
void WriteListFile(const std::string& path, long lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const char* const kOptions[] = {"L5 A", "D01/01/95 B", "H200 E", "L20 C",
                                  "D06/15/00"};
  for (long i = 0; i < lines; ++i) {
    out << "BENCH.TPL OUT" << i << ".BUL " << kOptions[i % 5] << "\r\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool rising = argc == 7 && std::string(argv[6]) == "rising";
  if (argc != 6 && !rising) {
    std::fprintf(stderr,
                 "usage: %s DIR USERS DAYS TEMPLATE_LINES LIST_LINES "
                 "[rising]\n",
                 argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  long users = std::atol(argv[2]);
  long days = std::atol(argv[3]);
  long template_lines = std::atol(argv[4]);
  long list_lines = std::atol(argv[5]);
  Random random;
  fixture::WriteFile(dir + "/CONFIG.KS", fixture::ConfigRecordBytes(""));
  fixture::WriteFile(dir + "/SYSTEM.DAT", fixture::SystemRecordBytes(987654));
  if (rising) {
    WriteRisingUsers(dir + "/USERS.DAT", users);
  } else {
    WriteUsers(dir + "/USERS.DAT", users, &random);
  }
  WriteHistory(dir + "/HISTORY.DAT", days, &random);
  WriteTemplate(dir + "/BENCH.TPL", template_lines);
  WriteRankingTemplate(dir + "/RANK.TPL");
  WriteListFile(dir + "/BENCH.LST", list_lines);
  WriteJobsList(dir + "/JOBS.LST");
  return 0;
}
