// Feeds arbitrary bytes to the record views and decoders. Each gets a heap
// buffer of exactly one record, so a read past the record is caught, and
// every field it gives is checked against the bytes at its offset (the
// offsets of records.h), loaded here independently. A length byte above a
// text's room is taken as the room.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "bbsdata/records.h"
#include "fuzz_support.h"

namespace {

// Low byte first: bytes 0x34, 0x12 give 0x1234. Both offset and offset + 1 must lie inside the
// record, since nothing here checks them.
uint16_t Word(const unsigned char* r, int offset) {
  return static_cast<uint16_t>(r[offset] | (r[offset + 1] << 8));
}

int32_t Long(const unsigned char* r, int offset) {
  // Each byte is widened to uint32_t before its shift. Left as promoted ints, a top byte of 0x80
  // or more would be shifted into the sign bit.
  uint32_t v = uint32_t{r[offset]} | (uint32_t{r[offset + 1]} << 8) |
               (uint32_t{r[offset + 2]} << 16) |
               (uint32_t{r[offset + 3]} << 24);
  // The unsigned sum is reread as signed, so four 0xFF bytes give -1.
  return static_cast<int32_t>(v);
}

void Expect(bool ok, const char* what) {
  if (!ok) fuzz::Fail(what);
}

// The view borrows the record's bytes, so it must not outlive the record. It runs for the full
// length, zero bytes included.
std::string_view Chars(const unsigned char* r, int offset, size_t length) {
  return std::string_view(reinterpret_cast<const char*>(r + offset), length);
}

// The text of the given room whose length byte is at offset.
std::string_view Text(const unsigned char* r, int offset, int room) {
  // With a room of 8, a length byte of 3 gives 3 characters and one of 200 gives 8.
  size_t length = r[offset] < room ? r[offset] : static_cast<size_t>(room);
  return Chars(r, offset + 1, length);
}

// The ratio as its exact fraction: the divisor made positive, 0 over 1 for
// a divisor of 0.
bbsdata::Fraction Ratio(int64_t dividend, int64_t divisor) {
  bbsdata::Fraction f;
  if (divisor != 0) {
    f.dividend = divisor < 0 ? -dividend : dividend;
    f.divisor = divisor < 0 ? -divisor : divisor;
  }
  return f;
}

void CheckConfig(const unsigned char* r) {
  using namespace bbsdata;
  BbsConfig config = DecodeBbsConfig(r);
  Expect(config.dataDirectory.view() ==
             Text(r, kConfigDataDirectoryAt, kConfigDataDirectoryCapacity),
         "data directory");
  Expect(config.multinodeFlag == r[kConfigMultinodeFlagAt], "multinode flag");
}

void CheckSystem(const unsigned char* r) {
  using namespace bbsdata;
  SystemRecord system = DecodeSystemRecord(r);
  Expect(system.systemCounter == Long(r, kSystemCounterAt), "system counter");
}

void CheckUser(const unsigned char* r) {
  using namespace bbsdata;
  const UserView user{r};
  Expect(user.Name() == Text(r, kUserNameAt, kUserNameCapacity), "user name");
  // The name's room ends at the birth date's length byte.
  Expect(user.Name().size() <= size_t{kUserBirthDateAt - kUserNameAt - 1},
         "user name inside its room");
  Expect(user.BirthDateLength() ==
             static_cast<int>(Text(r, kUserBirthDateAt, kDateCapacity).size()),
         "birth date length");
  Expect(Chars(r, kUserBirthDateAt + 1, 8) ==
             std::string_view(user.BirthDate(), 8),
         "birth date");
  Expect(user.SexLetter() == static_cast<char>(r[kUserSexAt]), "sex letter");
  Expect(user.Flags() == r[kUserFlagsAt], "flags");
  Expect(user.SecurityLevel() == r[kUserSecurityLevelAt], "security level");
  Expect(user.CounterA() == Word(r, kUserCounterAAt) &&
             user.CounterB() == Word(r, kUserCounterBAt) &&
             user.CounterC() == Word(r, kUserCounterCAt),
         "counters A to C");
  Expect(user.CounterE() == Long(r, kUserCounterEAt) &&
             user.CounterF() == Long(r, kUserCounterFAt),
         "counters E, F");
  Expect(user.CounterG() == Word(r, kUserCounterGAt) &&
             user.CounterH() == Word(r, kUserCounterHAt),
         "counters G, H");
  Expect(user.CounterJ() == Long(r, kUserCounterJAt) &&
             user.CounterK() == Long(r, kUserCounterKAt) &&
             user.CounterM() == Long(r, kUserCounterMAt) &&
             user.CounterN() == Long(r, kUserCounterNAt),
         "counters J to N");
  Expect(user.CounterP() == Word(r, kUserCounterPAt) &&
             user.CounterQ() == Word(r, kUserCounterQAt) &&
             user.CounterR() == r[kUserCounterRAt],
         "counters P to R");
  const auto same = [](bbsdata::Fraction x, bbsdata::Fraction y) {
    return x.dividend == y.dividend && x.divisor == y.divisor;
  };
  Expect(same(user.RatioD(),
              Ratio(Word(r, kUserCounterQAt), Word(r, kUserCounterAAt))),
         "ratio D");
  Expect(same(user.RatioI(),
              Ratio(Word(r, kUserCounterHAt), Word(r, kUserCounterGAt))),
         "ratio I");
  Expect(same(user.RatioL(),
              Ratio(Long(r, kUserCounterKAt), Long(r, kUserCounterJAt))),
         "ratio L");
}

void CheckHistory(const unsigned char* r) {
  using namespace bbsdata;
  const DayView day{r};
  Expect(day.Date() == Text(r, kDayDateAt, kDateCapacity), "date");
  // Date() stops at the stored length, while StoredDate() is compared over all eight bytes.
  Expect(Chars(r, kDayDateAt + 1, 8) == std::string_view(day.StoredDate(), 8),
         "stored date");
  Expect(day.CounterA() == Word(r, kDayCounterAAt), "counter A");
  for (int i = 0; i < kDayCountersCToJ; ++i) {
    // The counters are adjacent words, so i = 3 is read 6 bytes past counter C.
    Expect(day.CounterCToJ(i) == Word(r, kDayCounterCAt + 2 * i),
           "counters C to J");
  }
  Expect(day.CounterK() == Long(r, kDayCounterKAt) &&
             day.CounterL() == Long(r, kDayCounterLAt),
         "counters K, L");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The order must match the switch below. Were they to differ, a check could run on a buffer
  // sized for another record.
  static const int kSizes[] = {
      bbsdata::kConfigRecordSize, bbsdata::kSystemRecordSize,
      bbsdata::kUserRecordSize, bbsdata::kHistoryRecordSize};
  int kind = data[0] % 4;
  size_t record_size = static_cast<size_t>(kSizes[kind]);
  // Exactly one record; input bytes beyond it are dropped, missing ones 0.
  std::unique_ptr<unsigned char[]> record(new unsigned char[record_size]());
  // The first input byte is spent on the choice of record, so 11 input bytes fill at most 10
  // record bytes. The size check above keeps size - 1 from wrapping round.
  std::memcpy(record.get(), data + 1,
              size - 1 < record_size ? size - 1 : record_size);
  switch (kind) {
    case 0:
      CheckConfig(record.get());
      break;
    case 1:
      CheckSystem(record.get());
      break;
    case 2:
      CheckUser(record.get());
      break;
    // Only kind 3 arrives here, because the remainder by 4 is 0 to 3.
    default:
      CheckHistory(record.get());
      break;
  }
  return 0;
}
