#pragma once

// Tests only: a small BBS for the run tests, and reading the plain-text
// screen of a finished run.

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "console/screen.h"
#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace run_test {

// Writes CONFIG.KS, SYSTEM.DAT, USERS.DAT and HISTORY.DAT into host_dir,
// with dos_dir (ending in "\") as the data directory. Three users: ANN
// (level 10, F), BOB (level 50, M) and CAT (level 200, F); three days:
// 12/30/96, 12/31/96 and 01/01/97.
inline void WriteTestBbs(const std::string& host_dir,
                         const std::string& dos_dir, int32_t system_counter) {
  std::filesystem::create_directories(host_dir);
  fixture::WriteFile(host_dir + "/CONFIG.KS",
                     fixture::ConfigRecordBytes(dos_dir));
  fixture::WriteFile(host_dir + "/SYSTEM.DAT",
                     fixture::SystemRecordBytes(system_counter));
  std::vector<fixture::UserFields> users(3);
  users[0].name = "ANN";
  users[0].securityLevel = 10;
  users[0].sex = 'F';
  users[0].a = 5;
  users[1].name = "BOB";
  users[1].securityLevel = 50;
  users[1].sex = 'M';
  users[1].a = 9;
  users[2].name = "CAT";
  users[2].securityLevel = 200;
  users[2].sex = 'F';
  users[2].a = 20;
  fixture::WriteFile(host_dir + "/USERS.DAT", fixture::UsersFileBytes(users));
  std::vector<fixture::DayFields> days(3);
  days[0].date = "12/30/96";
  days[0].a = 7;
  days[1].date = "12/31/96";
  days[1].a = 3;
  days[2].date = "01/01/97";
  days[2].a = 4;
  fixture::WriteFile(host_dir + "/HISTORY.DAT",
                     fixture::HistoryFileBytes(days));
}

// Line row (1-based) of a plain-text screen; empty past its end.
inline std::string ScreenLine(const std::string& screen, int row) {
  std::istringstream in(screen);
  std::string line;
  for (int i = 1; i <= row; ++i) {
    if (!std::getline(in, line)) return "";
  }
  return line;
}

// Screen row (1-based) of the console model, without trailing blanks.
inline std::string ModelRow(int row) {
  std::string text;
  for (const console::Cell& cell : console::g_screen.cells[row - 1]) {
    text += static_cast<char>(cell.character);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The bulletin line that starts with marker, without its CR LF; empty when
// there is none.
inline std::string LineStartingWith(const std::string& bulletin,
                                    const std::string& marker) {
  size_t at = bulletin.find("\r\n" + marker);
  if (at == std::string::npos) return "";
  at += 2;
  return bulletin.substr(at, bulletin.find("\r\n", at) - at);
}

}  // namespace run_test
