#pragma once

// Lays out the four BBS files field by field at their on-disk offsets, so
// that tests and the sample BBS state only the values they care about. It
// shares no code with the program's decoders.

#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

struct UserFields {
  // Texts: the characters that fit are stored after the length byte; the
  // length byte is the given one (0-255, which may exceed the field) or,
  // with -1, the number of characters stored.
  std::string name;          // up to 231 characters at offset 1
  int nameLength = -1;       // offset 0
  std::string birthDate;     // up to 8 characters at offset 233
  int birthDateLength = -1;  // offset 232
  char sex = 'M';
  uint8_t flags = 0;
  uint8_t securityLevel = 10;
  uint16_t a = 0, b = 0, c = 0;  // 506, 508, 510
  int32_t e = 0, f = 0;          // 549, 553
  uint16_t g = 0, h = 0;         // 628, 630
  int32_t j = 0, k = 0;          // 634, 638
  int32_t m = 0, n = 0;          // 646, 650
  uint16_t p = 0, q = 0;         // 654, 656
  uint8_t r = 0;                 // 663
};

struct DayFields {
  std::string date;       // up to 8 characters at offset 1
  int dateLength = -1;    // offset 0; -1: the number of characters stored
  uint16_t a = 0;         // 61
  uint16_t cToJ[8] = {};  // C to J at 63, 65, ... 77
  int32_t k = 0, l = 0;   // 79, 83
};

// One record's bytes each.
std::string UserRecordBytes(const UserFields& user);
std::string HistoryRecordBytes(const DayFields& day);
// dataDirectory is stored as given (it should end with its separator).
std::string ConfigRecordBytes(const std::string& dataDirectory,
                              uint8_t multinodeFlag = 0);
std::string SystemRecordBytes(int32_t systemCounter);

std::string UsersFileBytes(const std::vector<UserFields>& users);
std::string HistoryFileBytes(const std::vector<DayFields>& days);

// Writes bytes to path, replacing the file; throws std::runtime_error when
// the file cannot be written.
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace fixture
