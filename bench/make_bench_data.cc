// Writes a synthetic BBS for the benchmark into a directory: CONFIG.KS,
// SYSTEM.DAT, USERS.DAT, HISTORY.DAT, a template dense with codes and
// suffixes, and a list file whose every line re-runs a pass.
//
//   ksrk_benchgen DIR USERS DAYS TEMPLATE_LINES LIST_LINES

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s DIR USERS DAYS TEMPLATE_LINES LIST_LINES\n",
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
  WriteUsers(dir + "/USERS.DAT", users, &random);
  WriteHistory(dir + "/HISTORY.DAT", days, &random);
  WriteTemplate(dir + "/BENCH.TPL", template_lines);
  WriteListFile(dir + "/BENCH.LST", list_lines);
  return 0;
}
