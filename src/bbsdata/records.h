#pragma once

// The BBS records as far as the program uses them. Files are sequences of
// fixed-size little-endian records; texts are a length byte followed by the
// field's character positions. A length byte above a field's capacity is
// taken as the capacity, so no decoder reads outside its record.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/short_string.h"

namespace bbsdata {

constexpr int kConfigRecordSize = 7076;
constexpr int kSystemRecordSize = 408;
constexpr int kUserRecordSize = 694;
constexpr int kHistoryRecordSize = 103;

// CONFIG.KS: the data directory at offset 2 (used as stored, with no
// separator added) and the multinode flag at offset 1188.
struct BbsConfig {
  text::Text dataDirectory;
  uint8_t multinodeFlag = 0;  // 0: not set up for multinode usage
};

// SYSTEM.DAT: the system counter at offset 3.
struct SystemRecord {
  int32_t systemCounter = 0;
};

// Where the fields of a user record lie. Texts are a length byte followed
// by the characters: the name has up to 231, the birth date 8 positions.
constexpr int kUserNameAt = 0;
constexpr int kUserBirthDateAt = 232;
constexpr int kUserSexAt = 241;
constexpr int kUserFlagsAt = 457;
constexpr int kUserSecurityLevelAt = 459;
constexpr int kUserCounterAAt = 506;
constexpr int kUserCounterBAt = 508;
constexpr int kUserCounterCAt = 510;
constexpr int kUserCounterEAt = 549;
constexpr int kUserCounterFAt = 553;
constexpr int kUserCounterGAt = 628;
constexpr int kUserCounterHAt = 630;
constexpr int kUserCounterJAt = 634;
constexpr int kUserCounterKAt = 638;
constexpr int kUserCounterMAt = 646;
constexpr int kUserCounterNAt = 650;
constexpr int kUserCounterPAt = 654;
constexpr int kUserCounterQAt = 656;
constexpr int kUserCounterRAt = 663;

// One user of USERS.DAT.
struct UserRecord {
  text::Text name;        // offset 0; up to the 231 bytes before offset 232
  char birthDate[8] = {}; // offset 233: the 8 stored character positions
  uint8_t birthDateLength = 0;  // offset 232, at most 8
  char sexLetter = 0;     // offset 241
  uint8_t flags = 0;      // offset 457: bit 0 or bit 1 leaves the user out
  uint8_t securityLevel = 0;  // offset 459
  uint16_t counterA = 0, counterB = 0, counterC = 0;  // 506, 508, 510
  int32_t counterE = 0, counterF = 0;                 // 549, 553
  uint16_t counterG = 0, counterH = 0;                // 628, 630
  int32_t counterJ = 0, counterK = 0;                 // 634, 638
  int32_t counterM = 0, counterN = 0;                 // 646, 650
  uint16_t counterP = 0, counterQ = 0;                // 654, 656
  uint8_t counterR = 0;                               // 663
};

// Where the fields of a day of HISTORY.DAT lie: the date is a length byte
// followed by 8 character positions; counters C to J follow A, 2 bytes each.
constexpr int kDayDateAt = 0;
constexpr int kDayCounterAAt = 61;
constexpr int kDayCounterCAt = 63;
constexpr int kDayCounterKAt = 79;
constexpr int kDayCounterLAt = 83;

// One day of HISTORY.DAT.
struct HistoryRecord {
  char date[8] = {};       // offset 1: the 8 stored character positions
  uint8_t dateLength = 0;  // offset 0, at most 8
  uint16_t counterA = 0;   // offset 61
  uint16_t counters[8] = {};  // C to J at offsets 63 to 77
  int32_t counterK = 0;    // offset 79
  int32_t counterL = 0;    // offset 83
};

// Each decoder takes exactly one record's bytes.
BbsConfig DecodeBbsConfig(const unsigned char* bytes);
SystemRecord DecodeSystemRecord(const unsigned char* bytes);
UserRecord DecodeUserRecord(const unsigned char* bytes);
// The user's name as the record holds it, viewed in place: the user pass
// reads every other field straight from the record's bytes and copies a
// name only for a user who takes a statistic.
std::string_view UserNameIn(const unsigned char* bytes);
inline HistoryRecord DecodeHistoryRecord(const unsigned char* bytes);

// The configuration and system records of the current main directory,
// replaced whole each time they are read.
extern BbsConfig g_config;
extern SystemRecord g_system;
void ResetBbsRecords();

// Little-endian fields at byte offsets of a record; inline, because the
// passes read them from every record of a file.
inline uint16_t LoadU16(const unsigned char* bytes, int offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}
inline int32_t LoadI32(const unsigned char* bytes, int offset) {
  uint32_t bits = static_cast<uint32_t>(bytes[offset]) |
                  static_cast<uint32_t>(bytes[offset + 1]) << 8 |
                  static_cast<uint32_t>(bytes[offset + 2]) << 16 |
                  static_cast<uint32_t>(bytes[offset + 3]) << 24;
  return static_cast<int32_t>(bits);
}

// The passes read several fields as one machine word in memory order (the
// date pieces below, the user counters as vectors), which is the record's
// order only on a little-endian machine.
static_assert(std::endian::native == std::endian::little,
              "the record passes read little-endian words in place");

// The MM/DD/YY pieces of a date's eight stored positions, the two
// characters at 0, 3 and 6 each as a number, when all six of those
// positions hold digits (nearly every stored date): true then. The passes
// convert every date, and this takes one word for all three pieces; any
// other date goes the general way of the caller.
inline bool DigitDatePieces(const char* stored, int* first, int* second,
                            int* third) {
  uint64_t word = 0;
  std::memcpy(&word, stored, sizeof word);
  // The digit positions 0, 1, 3, 4, 6 and 7 (the bytes of the word in
  // memory order, least significant first), less '0'.
  constexpr uint64_t kDigitBytes = 0xFFFF00FFFF00FFFFull;
  const uint64_t digits =
      (word & kDigitBytes) ^ (0x3030303030303030ull & kDigitBytes);
  // A byte is a digit when it is 0 to 9: no high bit, and 0x76 more than
  // its low seven bits carries into no high bit.
  const uint64_t not_digits =
      (digits | ((digits & 0x7F7F7F7F7F7F7F7Full) +
                 (0x7676767676767676ull & kDigitBytes))) &
      (0x8080808080808080ull & kDigitBytes);
  if (not_digits != 0) return false;
  // Tens times ten plus units, for the three pieces at once: each lands in
  // the byte of its tens, and 99 at most spills into no other piece.
  constexpr uint64_t kTensBytes = 0x00FF0000FF0000FFull;
  const uint64_t pieces =
      (digits & kTensBytes) * 10 + ((digits >> 8) & kTensBytes);
  *first = static_cast<int>(pieces & 0xFF);
  *second = static_cast<int>((pieces >> 24) & 0xFF);
  *third = static_cast<int>((pieces >> 48) & 0xFF);
  return true;
}

inline HistoryRecord DecodeHistoryRecord(const unsigned char* bytes) {
  HistoryRecord day;
  int date_length = bytes[kDayDateAt];
  day.dateLength = static_cast<uint8_t>(date_length > 8 ? 8 : date_length);
  for (int i = 0; i < 8; ++i) {
    day.date[i] = static_cast<char>(bytes[kDayDateAt + 1 + i]);
  }
  day.counterA = LoadU16(bytes, kDayCounterAAt);
  for (int i = 0; i < 8; ++i) {
    day.counters[i] = LoadU16(bytes, kDayCounterCAt + 2 * i);
  }
  day.counterK = LoadI32(bytes, kDayCounterKAt);
  day.counterL = LoadI32(bytes, kDayCounterLAt);
  return day;
}

}  // namespace bbsdata
