#include "testing/record_writer.h"

// Placeholder: enough to compile; the data work replaces it.

namespace fixture {

std::string UserRecordBytes(const UserFields&) { return std::string(694, '\0'); }
std::string HistoryRecordBytes(const DayFields&) {
  return std::string(103, '\0');
}
std::string ConfigRecordBytes(const std::string&, uint8_t) {
  return std::string(7076, '\0');
}
std::string SystemRecordBytes(int32_t) { return std::string(408, '\0'); }
std::string UsersFileBytes(const std::vector<UserFields>&) { return ""; }
std::string HistoryFileBytes(const std::vector<DayFields>&) { return ""; }
void WriteFile(const std::string&, const std::string&) {}

}  // namespace fixture
