#pragma once

// Tests only: a small BBS for the run tests, and finding a line of a
// bulletin.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/record_writer.h"

namespace fixture {

// Writes CONFIG.KS, SYSTEM.DAT, USERS.DAT and HISTORY.DAT into host_dir,
// with dos_dir (ending in "\") as the data directory. Three users: ANN
// (level 10, F), BOB (level 50, M) and CAT (level 200, F); three days:
// 12/30/96, 12/31/96 and 01/01/97.
inline void WriteTestBbs(const std::string& host_dir,
                         const std::string& dos_dir, int32_t system_counter) {
  std::filesystem::create_directories(host_dir);
  WriteFile(host_dir + "/CONFIG.KS", ConfigRecordBytes(dos_dir));
  WriteFile(host_dir + "/SYSTEM.DAT", SystemRecordBytes(system_counter));
  std::vector<UserFields> users(3);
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
  WriteFile(host_dir + "/USERS.DAT", UsersFileBytes(users));
  std::vector<DayFields> days(3);
  days[0].date = "12/30/96";
  days[0].a = 7;
  days[1].date = "12/31/96";
  days[1].a = 3;
  days[2].date = "01/01/97";
  days[2].a = 4;
  WriteFile(host_dir + "/HISTORY.DAT", HistoryFileBytes(days));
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

}  // namespace fixture
