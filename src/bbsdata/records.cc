#include "bbsdata/records.h"

#include <cstring>

namespace bbsdata {

BbsConfig g_config;
SystemRecord g_system;

void ResetBbsRecords() {
  g_config = BbsConfig();
  g_system = SystemRecord();
}

namespace {

uint8_t U8(const unsigned char* bytes, int offset) { return bytes[offset]; }

// The length byte at offset, taken as capacity when it says more.
int TextLength(const unsigned char* bytes, int offset, int capacity) {
  int length = bytes[offset];
  return length > capacity ? capacity : length;
}

// A length-prefixed text of the given capacity at offset.
std::string_view TextAt(const unsigned char* bytes, int offset, int capacity) {
  return std::string_view(reinterpret_cast<const char*>(bytes) + offset + 1,
                          static_cast<size_t>(TextLength(bytes, offset, capacity)));
}

// The data directory's length byte may say up to 255 characters, all of
// which lie inside the configuration record.
constexpr int kDataDirectoryCapacity = 255;
// The name has the 231 bytes after its length byte, up to the birth date.
constexpr int kNameCapacity = 231;
constexpr int kDateCapacity = 8;

}  // namespace

BbsConfig DecodeBbsConfig(const unsigned char* bytes) {
  BbsConfig config;
  config.dataDirectory = TextAt(bytes, 2, kDataDirectoryCapacity);
  config.multinodeFlag = U8(bytes, 1188);
  return config;
}

SystemRecord DecodeSystemRecord(const unsigned char* bytes) {
  SystemRecord system;
  system.systemCounter = LoadI32(bytes, 3);
  return system;
}

UserRecord DecodeUserRecord(const unsigned char* bytes) {
  UserRecord user;
  user.name = UserNameIn(bytes);
  user.birthDateLength =
      static_cast<uint8_t>(TextLength(bytes, kUserBirthDateAt, kDateCapacity));
  std::memcpy(user.birthDate, bytes + kUserBirthDateAt + 1, kDateCapacity);
  user.sexLetter = static_cast<char>(bytes[kUserSexAt]);
  user.flags = bytes[kUserFlagsAt];
  user.securityLevel = bytes[kUserSecurityLevelAt];
  user.counterA = LoadU16(bytes, kUserCounterAAt);
  user.counterB = LoadU16(bytes, kUserCounterBAt);
  user.counterC = LoadU16(bytes, kUserCounterCAt);
  user.counterE = LoadI32(bytes, kUserCounterEAt);
  user.counterF = LoadI32(bytes, kUserCounterFAt);
  user.counterG = LoadU16(bytes, kUserCounterGAt);
  user.counterH = LoadU16(bytes, kUserCounterHAt);
  user.counterJ = LoadI32(bytes, kUserCounterJAt);
  user.counterK = LoadI32(bytes, kUserCounterKAt);
  user.counterM = LoadI32(bytes, kUserCounterMAt);
  user.counterN = LoadI32(bytes, kUserCounterNAt);
  user.counterP = LoadU16(bytes, kUserCounterPAt);
  user.counterQ = LoadU16(bytes, kUserCounterQAt);
  user.counterR = bytes[kUserCounterRAt];
  return user;
}

std::string_view UserNameIn(const unsigned char* bytes) {
  return TextAt(bytes, kUserNameAt, kNameCapacity);
}

}  // namespace bbsdata
