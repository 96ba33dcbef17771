#pragma once

// The bbsdata layer: the BBS files' record layouts (here), dates and ages,
// the statistics table and the passes that fill it, each a function of its
// inputs, and the security levels that filter the users. It uses the io,
// platform and text layers.
//
// The BBS records as far as the program uses them, each field's offset
// defined once. Files are sequences of fixed-size little-endian records;
// texts are a length byte followed by the field's character positions. A
// length byte above a field's capacity is taken as the capacity, so nothing
// reads outside its record.
//
// The passes read every field straight from the record's bytes where it is
// compared, through the views below, and copy a name or a date only for a
// record that takes a statistic.

#include <bit>
#include <cstdint>
#include <string_view>

#include "bbsdata/fraction.h"
#include "text/short_string.h"

namespace bbsdata {

constexpr int kConfigRecordSize = 7076;
constexpr int kSystemRecordSize = 408;
constexpr int kUserRecordSize = 694;
constexpr int kHistoryRecordSize = 103;

// Little-endian fields at byte offsets of a record.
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
// date pieces, the user counters as vectors), which is the record's order
// only on a little-endian machine.
static_assert(std::endian::native == std::endian::little,
              "the record passes read little-endian words in place");

// The length-prefixed text of the given capacity at offset.
inline std::string_view TextAt(const unsigned char* bytes, int offset,
                               int capacity) {
  int length = bytes[offset];
  return std::string_view(
      reinterpret_cast<const char*>(bytes) + offset + 1,
      static_cast<size_t>(length > capacity ? capacity : length));
}

// CONFIG.KS: the data directory at offset 2 (its length byte may say up to
// 255 characters, all inside the record; used as stored, with no separator
// added) and the multinode flag at offset 1188.
constexpr int kConfigDataDirectoryAt = 2;
constexpr int kConfigDataDirectoryCapacity = 255;
constexpr int kConfigMultinodeFlagAt = 1188;

struct BbsConfig {
  text::Text dataDirectory;
  uint8_t multinodeFlag = 0;  // 0: not set up for multinode usage
};

inline BbsConfig DecodeBbsConfig(const unsigned char* bytes) {
  BbsConfig config;
  config.dataDirectory =
      TextAt(bytes, kConfigDataDirectoryAt, kConfigDataDirectoryCapacity);
  config.multinodeFlag = bytes[kConfigMultinodeFlagAt];
  return config;
}

// SYSTEM.DAT: the system counter at offset 3.
constexpr int kSystemCounterAt = 3;

struct SystemRecord {
  int32_t systemCounter = 0;
};

inline SystemRecord DecodeSystemRecord(const unsigned char* bytes) {
  return SystemRecord{LoadI32(bytes, kSystemCounterAt)};
}

// Where the fields of a user record lie. The name has the 231 positions
// before the birth date's length byte; the birth date has 8.
constexpr int kUserNameAt = 0;
constexpr int kUserNameCapacity = 231;
constexpr int kUserBirthDateAt = 232;
constexpr int kDateCapacity = 8;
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

// Bit 0 or bit 1 of the flag byte leaves the user out of every statistic.
constexpr uint8_t kUserLeftOutFlags = 0x03;

// One user of USERS.DAT, read in place: bytes is one record's 694 bytes.
struct UserView {
  const unsigned char* bytes;

  std::string_view Name() const {
    return TextAt(bytes, kUserNameAt, kUserNameCapacity);
  }
  // The birth date's 8 stored positions, whatever its length byte says.
  const char* BirthDate() const {
    return reinterpret_cast<const char*>(bytes + kUserBirthDateAt + 1);
  }
  int BirthDateLength() const {
    int length = bytes[kUserBirthDateAt];
    return length > kDateCapacity ? kDateCapacity : length;
  }
  char SexLetter() const { return static_cast<char>(bytes[kUserSexAt]); }
  uint8_t Flags() const { return bytes[kUserFlagsAt]; }
  uint8_t SecurityLevel() const { return bytes[kUserSecurityLevelAt]; }

  uint16_t CounterA() const { return LoadU16(bytes, kUserCounterAAt); }
  uint16_t CounterB() const { return LoadU16(bytes, kUserCounterBAt); }
  uint16_t CounterC() const { return LoadU16(bytes, kUserCounterCAt); }
  int32_t CounterE() const { return LoadI32(bytes, kUserCounterEAt); }
  int32_t CounterF() const { return LoadI32(bytes, kUserCounterFAt); }
  uint16_t CounterG() const { return LoadU16(bytes, kUserCounterGAt); }
  uint16_t CounterH() const { return LoadU16(bytes, kUserCounterHAt); }
  int32_t CounterJ() const { return LoadI32(bytes, kUserCounterJAt); }
  int32_t CounterK() const { return LoadI32(bytes, kUserCounterKAt); }
  int32_t CounterM() const { return LoadI32(bytes, kUserCounterMAt); }
  int32_t CounterN() const { return LoadI32(bytes, kUserCounterNAt); }
  uint16_t CounterP() const { return LoadU16(bytes, kUserCounterPAt); }
  uint16_t CounterQ() const { return LoadU16(bytes, kUserCounterQAt); }
  uint8_t CounterR() const { return bytes[kUserCounterRAt]; }

  // The ratios: D is Q over A, I is H over G, L is K over J.
  // Each is 0 when its divisor is 0.
  Fraction RatioD() const { return Fraction::Of(CounterQ(), CounterA()); }
  Fraction RatioI() const { return Fraction::Of(CounterH(), CounterG()); }
  Fraction RatioL() const { return Fraction::Of(CounterK(), CounterJ()); }
};

// Where the fields of a day of HISTORY.DAT lie: the date is a length byte
// followed by 8 character positions; counters C to J follow A, 2 bytes each.
constexpr int kDayDateAt = 0;
constexpr int kDayCounterAAt = 61;
constexpr int kDayCounterCAt = 63;
constexpr int kDayCountersCToJ = 8;
constexpr int kDayCounterKAt = 79;
constexpr int kDayCounterLAt = 83;

// One day of HISTORY.DAT, read in place: bytes is one record's 103 bytes.
struct DayView {
  const unsigned char* bytes;

  // The date as stored: its length byte, at most 8, of characters.
  std::string_view Date() const {
    return TextAt(bytes, kDayDateAt, kDateCapacity);
  }
  // The date's 8 stored positions, whatever its length byte says.
  const char* StoredDate() const {
    return reinterpret_cast<const char*>(bytes + kDayDateAt + 1);
  }
  uint16_t CounterA() const { return LoadU16(bytes, kDayCounterAAt); }
  // Counter C + i, i from 0 (C) to 7 (J).
  uint16_t CounterCToJ(int i) const {
    return LoadU16(bytes, kDayCounterCAt + 2 * i);
  }
  int32_t CounterK() const { return LoadI32(bytes, kDayCounterKAt); }
  int32_t CounterL() const { return LoadI32(bytes, kDayCounterLAt); }
};

}  // namespace bbsdata
