// Feeds arbitrary bytes to the four record decoders. Each decoder gets a
// heap buffer of exactly one record, so a read past the record is caught,
// and every field it gives is checked against the bytes at its offset,
// read here independently. A length byte above a text's room is taken as
// the room.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "bbsdata/records.h"
#include "fuzz_support.h"

namespace {

uint16_t Word(const unsigned char* r, int offset) {
  return static_cast<uint16_t>(r[offset] | (r[offset + 1] << 8));
}

int32_t Long(const unsigned char* r, int offset) {
  uint32_t v = uint32_t{r[offset]} | (uint32_t{r[offset + 1]} << 8) |
               (uint32_t{r[offset + 2]} << 16) |
               (uint32_t{r[offset + 3]} << 24);
  return static_cast<int32_t>(v);
}

void Expect(bool ok, const char* what) {
  if (!ok) fuzz::Fail(what);
}

void CheckConfig(const unsigned char* r) {
  bbsdata::BbsConfig config = bbsdata::DecodeBbsConfig(r);
  size_t length = r[2];
  Expect(config.dataDirectory.str() ==
             std::string(reinterpret_cast<const char*>(r + 3), length),
         "data directory");
  Expect(config.multinodeFlag == r[1188], "multinode flag");
}

void CheckSystem(const unsigned char* r) {
  bbsdata::SystemRecord system = bbsdata::DecodeSystemRecord(r);
  Expect(system.systemCounter == Long(r, 3), "system counter");
}

void CheckUser(const unsigned char* r) {
  bbsdata::UserRecord user = bbsdata::DecodeUserRecord(r);
  size_t name_length = r[0] < 231 ? r[0] : 231;
  Expect(user.name.str() ==
             std::string(reinterpret_cast<const char*>(r + 1), name_length),
         "user name");
  Expect(user.birthDateLength == (r[232] < 8 ? r[232] : 8),
         "birth date length");
  Expect(std::memcmp(user.birthDate, r + 233, 8) == 0, "birth date");
  Expect(user.sexLetter == static_cast<char>(r[241]), "sex letter");
  Expect(user.flags == r[457], "flags");
  Expect(user.securityLevel == r[459], "security level");
  Expect(user.counterA == Word(r, 506) && user.counterB == Word(r, 508) &&
             user.counterC == Word(r, 510),
         "counters A to C");
  Expect(user.counterE == Long(r, 549) && user.counterF == Long(r, 553),
         "counters E, F");
  Expect(user.counterG == Word(r, 628) && user.counterH == Word(r, 630),
         "counters G, H");
  Expect(user.counterJ == Long(r, 634) && user.counterK == Long(r, 638) &&
             user.counterM == Long(r, 646) && user.counterN == Long(r, 650),
         "counters J to N");
  Expect(user.counterP == Word(r, 654) && user.counterQ == Word(r, 656) &&
             user.counterR == r[663],
         "counters P to R");
}

void CheckHistory(const unsigned char* r) {
  bbsdata::HistoryRecord day = bbsdata::DecodeHistoryRecord(r);
  Expect(day.dateLength == (r[0] < 8 ? r[0] : 8), "date length");
  Expect(std::memcmp(day.date, r + 1, 8) == 0, "date");
  Expect(day.counterA == Word(r, 61), "counter A");
  for (int i = 0; i < 8; ++i) {
    Expect(day.counters[i] == Word(r, 63 + 2 * i), "counters C to J");
  }
  Expect(day.counterK == Long(r, 79) && day.counterL == Long(r, 83),
         "counters K, L");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const int kSizes[] = {bbsdata::kConfigRecordSize,
                               bbsdata::kSystemRecordSize,
                               bbsdata::kUserRecordSize,
                               bbsdata::kHistoryRecordSize};
  int kind = data[0] % 4;
  size_t record_size = static_cast<size_t>(kSizes[kind]);
  // Exactly one record; input bytes beyond it are dropped, missing ones 0.
  std::unique_ptr<unsigned char[]> record(new unsigned char[record_size]());
  std::memcpy(record.get(), data + 1,
              size - 1 < record_size ? size - 1 : record_size);
  switch (kind) {
    case 0: CheckConfig(record.get()); break;
    case 1: CheckSystem(record.get()); break;
    case 2: CheckUser(record.get()); break;
    default: CheckHistory(record.get()); break;
  }
  return 0;
}
