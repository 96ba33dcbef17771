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

uint16_t U16(const unsigned char* bytes, int offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

int32_t I32(const unsigned char* bytes, int offset) {
  uint32_t bits = static_cast<uint32_t>(bytes[offset]) |
                  static_cast<uint32_t>(bytes[offset + 1]) << 8 |
                  static_cast<uint32_t>(bytes[offset + 2]) << 16 |
                  static_cast<uint32_t>(bytes[offset + 3]) << 24;
  return static_cast<int32_t>(bits);
}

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
  system.systemCounter = I32(bytes, 3);
  return system;
}

UserRecord DecodeUserRecord(const unsigned char* bytes) {
  UserRecord user;
  user.name = UserNameIn(bytes);
  DecodeUserFigures(bytes, &user);
  return user;
}

std::string_view UserNameIn(const unsigned char* bytes) {
  return TextAt(bytes, 0, kNameCapacity);
}

void DecodeUserFigures(const unsigned char* bytes, UserRecord* user) {
  user->birthDateLength =
      static_cast<uint8_t>(TextLength(bytes, 232, kDateCapacity));
  std::memcpy(user->birthDate, bytes + 233, kDateCapacity);
  user->sexLetter = static_cast<char>(bytes[241]);
  user->flags = U8(bytes, 457);
  user->securityLevel = U8(bytes, 459);
  user->counterA = U16(bytes, 506);
  user->counterB = U16(bytes, 508);
  user->counterC = U16(bytes, 510);
  user->counterE = I32(bytes, 549);
  user->counterF = I32(bytes, 553);
  user->counterG = U16(bytes, 628);
  user->counterH = U16(bytes, 630);
  user->counterJ = I32(bytes, 634);
  user->counterK = I32(bytes, 638);
  user->counterM = I32(bytes, 646);
  user->counterN = I32(bytes, 650);
  user->counterP = U16(bytes, 654);
  user->counterQ = U16(bytes, 656);
  user->counterR = U8(bytes, 663);
}

HistoryRecord DecodeHistoryRecord(const unsigned char* bytes) {
  HistoryRecord day;
  day.dateLength = static_cast<uint8_t>(TextLength(bytes, 0, kDateCapacity));
  std::memcpy(day.date, bytes + 1, kDateCapacity);
  day.counterA = U16(bytes, 61);
  for (int i = 0; i < 8; ++i) day.counters[i] = U16(bytes, 63 + 2 * i);
  day.counterK = I32(bytes, 79);
  day.counterL = I32(bytes, 83);
  return day;
}

}  // namespace bbsdata
