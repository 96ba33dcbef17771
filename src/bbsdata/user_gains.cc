/*
 * Turns user records into compact base records, finds them again in a block of bytes, and works
 * out how far each counter has risen since. AppendBaseRecord writes the layout, UserBase::Index
 * walks and checks it, and the accessors read it through the starts that Index kept, so they need
 * a successful Index and an index below size(). GainsSince goes through UserCounters, while
 * StoreGainsSince goes from bytes to bytes; both must give the same result. The offsets 0 to 38 in
 * CountersAt and StoreGainsSince repeat the order written by AppendBaseRecord, so a change of
 * layout touches all three.
 */
#include "bbsdata/user_gains.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

namespace bbsdata {
namespace {

// Low byte first on any machine: 258 is stored as 2, 1.
void Store16(uint16_t value, unsigned char* record, int offset) {
  record[offset] = static_cast<unsigned char>(value & 0xFF);
  record[offset + 1] = static_cast<unsigned char>(value >> 8);
}

void Store32(int32_t value, unsigned char* record, int offset) {
  // The unsigned cast keeps a negative value's bit pattern, so -5 is stored as FB FF FF FF.
  const uint32_t bits = static_cast<uint32_t>(value);
  // One store where the machine's words are little-endian, as the record's.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(record + offset, &bits, sizeof bits);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    record[offset + i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
  }
}

template <typename T>
T Gain(T now, T base) {
  // A base of 400 and a current 3 give 3, not -397; equal values go on to give 0.
  if (now < base) return now;
  // Widened first because a 32-bit difference can overflow: 2147483647 less -2147483648 is
  // 4294967295, which the cap brings down to 2147483647. The unsigned counters never reach the
  // cap.
  const int64_t gain = int64_t{now} - int64_t{base};
  constexpr int64_t kMost = std::numeric_limits<T>::max();
  return static_cast<T>(gain > kMost ? kMost : gain);
}

}  // namespace

UserCounters CountersOf(const UserView& user) {
  UserCounters c;
  c.a = user.CounterA();
  c.b = user.CounterB();
  c.c = user.CounterC();
  c.e = user.CounterE();
  c.f = user.CounterF();
  c.g = user.CounterG();
  c.h = user.CounterH();
  c.j = user.CounterJ();
  c.k = user.CounterK();
  c.m = user.CounterM();
  c.n = user.CounterN();
  c.p = user.CounterP();
  c.q = user.CounterQ();
  c.r = user.CounterR();
  return c;
}

void StoreCounters(const UserCounters& c, unsigned char* record) {
  Store16(c.a, record, kUserCounterAAt);
  Store16(c.b, record, kUserCounterBAt);
  Store16(c.c, record, kUserCounterCAt);
  Store32(c.e, record, kUserCounterEAt);
  Store32(c.f, record, kUserCounterFAt);
  Store16(c.g, record, kUserCounterGAt);
  Store16(c.h, record, kUserCounterHAt);
  Store32(c.j, record, kUserCounterJAt);
  Store32(c.k, record, kUserCounterKAt);
  Store32(c.m, record, kUserCounterMAt);
  Store32(c.n, record, kUserCounterNAt);
  Store16(c.p, record, kUserCounterPAt);
  Store16(c.q, record, kUserCounterQAt);
  record[kUserCounterRAt] = c.r;
}

UserCounters Gains(const UserCounters& now, const UserCounters& base) {
  UserCounters g;
  g.a = Gain(now.a, base.a);
  g.b = Gain(now.b, base.b);
  g.c = Gain(now.c, base.c);
  g.e = Gain(now.e, base.e);
  g.f = Gain(now.f, base.f);
  g.g = Gain(now.g, base.g);
  g.h = Gain(now.h, base.h);
  g.j = Gain(now.j, base.j);
  g.k = Gain(now.k, base.k);
  g.m = Gain(now.m, base.m);
  g.n = Gain(now.n, base.n);
  g.p = Gain(now.p, base.p);
  g.q = Gain(now.q, base.q);
  g.r = Gain(now.r, base.r);
  return g;
}

void AppendBaseRecord(const UserView& user, std::string* records) {
  // Cut to the length that Index accepts and that SameCaller compares; it also fits the single
  // length byte.
  const std::string_view name = user.Name().substr(0, kBaseNameCapacity);
  records->push_back(static_cast<char>(name.size()));
  records->append(name);
  unsigned char counters[kBaseCounterBytes];
  const UserCounters c = CountersOf(user);
  unsigned char* at = counters;
  // Moves at forward by size, so the order and widths of the calls below are the layout. They add
  // up to 6 + 8 + 4 + 16 + 4 + 1 = 39 bytes and fill the array exactly; a further counter has to
  // raise kBaseCounterBytes as well.
  auto put = [&at](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) *at++ = (value >> (8 * i)) & 0xFF;
  };
  put(c.a, 2), put(c.b, 2), put(c.c, 2);
  put(static_cast<uint32_t>(c.e), 4), put(static_cast<uint32_t>(c.f), 4);
  put(c.g, 2), put(c.h, 2);
  put(static_cast<uint32_t>(c.j), 4), put(static_cast<uint32_t>(c.k), 4);
  put(static_cast<uint32_t>(c.m), 4), put(static_cast<uint32_t>(c.n), 4);
  put(c.p, 2), put(c.q, 2), put(c.r, 1);
  records->append(reinterpret_cast<const char*>(counters), sizeof counters);
}

bool UserBase::Index(std::string bytes, size_t first, size_t size,
                     uint32_t count) {
  auto owned = std::make_shared<const std::string>(std::move(bytes));
  // Viewed only after the move into the shared string, since moving a short string can relocate
  // its characters. Handing on the pointer afterwards leaves them in place.
  const std::string_view view = *owned;
  return Index(std::move(owned), view, first, size, count);
}

bool UserBase::Index(std::shared_ptr<const void> owner, std::string_view bytes,
                     size_t first, size_t size, uint32_t count) {
  // Emptied before any check, so a failure leaves size() at 0 even if an earlier Index succeeded.
  owner_.reset();
  bytes_ = std::string_view();
  starts_.clear();
  // Each record takes its length byte and its counters at least; the
  // records' places are kept in 32 bits.
  if (first > bytes.size() || size > bytes.size() - first ||
      count > size / (1 + kBaseCounterBytes) ||
      first + size > std::numeric_limits<uint32_t>::max()) {
    return false;
  }
  std::vector<uint32_t> starts;
  // The check above holds count to size / 40, so 100 bytes admit at most 2 records and a wrong
  // count cannot ask for a huge reservation.
  starts.reserve(count);
  const size_t end = first + size;
  size_t at = first;
  for (uint32_t i = 0; i < count; ++i) {
    // Reached when count promises more records than the bytes hold; it also keeps end - at - 1
    // from wrapping below.
    if (at >= end) return false;
    const size_t length = static_cast<unsigned char>(bytes[at]);
    if (length > kBaseNameCapacity ||
        end - at - 1 < length + kBaseCounterBytes) {
      return false;
    }
    starts.push_back(static_cast<uint32_t>(at));
    // A record named ANN takes 1 + 3 + 39 = 43 bytes.
    at += 1 + length + kBaseCounterBytes;
  }
  // Bytes left over mean that count was too low, which fails like a cut record.
  if (at != end) return false;
  owner_ = std::move(owner);
  bytes_ = bytes;
  starts_ = std::move(starts);
  return true;
}

// The view points into the shared bytes, so it must not outlive the last base that holds them.
std::string_view UserBase::NameAt(size_t i) const {
  const size_t at = starts_[i];
  return bytes_.substr(at + 1, static_cast<unsigned char>(bytes_[at]));
}

// Steps over the length byte and the name: for ANN at start 0 the counters begin at byte 4.
const unsigned char* UserBase::CounterBytesAt(size_t i) const {
  const size_t at = starts_[i];
  return reinterpret_cast<const unsigned char*>(bytes_.data()) + at + 1 +
         static_cast<unsigned char>(bytes_[at]);
}

UserCounters UserBase::CountersAt(size_t i) const {
  const unsigned char* const b = CounterBytesAt(i);
  UserCounters c;
  c.a = LoadU16(b, 0);
  c.b = LoadU16(b, 2);
  c.c = LoadU16(b, 4);
  c.e = LoadI32(b, 6);
  c.f = LoadI32(b, 10);
  c.g = LoadU16(b, 14);
  c.h = LoadU16(b, 16);
  c.j = LoadI32(b, 18);
  c.k = LoadI32(b, 22);
  c.m = LoadI32(b, 26);
  c.n = LoadI32(b, 30);
  c.p = LoadU16(b, 34);
  c.q = LoadU16(b, 36);
  c.r = b[38];
  return c;
}

namespace {

// Whether record index of base is user's: the same name, as far as a base
// keeps it. A caller new since the base, or a record that another caller
// held then, is not.
bool SameCaller(const UserView& user, size_t index, const UserBase& base) {
  // The size test comes first because NameAt does not check its index. Names that differ only
  // after character 36 count as the same caller.
  return index < base.size() &&
         base.NameAt(index) == user.Name().substr(0, kBaseNameCapacity);
}

// One counter's gain, from its place in the record and its place in the
// base record into its place in out.
// Inlined, so that each place is a constant and the loads and stores
// single instructions.
__attribute__((always_inline)) inline void StoreGain16(
    const unsigned char* now, int at, const unsigned char* base, int base_at,
    unsigned char* out) {
  Store16(Gain(LoadU16(now, at), LoadU16(base, base_at)), out, at);
}
__attribute__((always_inline)) inline void StoreGain32(
    const unsigned char* now, int at, const unsigned char* base, int base_at,
    unsigned char* out) {
  Store32(Gain(LoadI32(now, at), LoadI32(base, base_at)), out, at);
}

}  // namespace

UserCounters GainsSince(const UserView& user, size_t index,
                        const UserBase& base) {
  const UserCounters now = CountersOf(user);
  if (!SameCaller(user, index, base)) return now;
  return Gains(now, base.CountersAt(index));
}

// Both branches write all 14 counters, so a buffer reused from user to user keeps no counter of
// the previous one. Other bytes of record stay as they were.
void StoreGainsSince(const UserView& user, size_t index, const UserBase& base,
                     unsigned char* record) {
  if (!SameCaller(user, index, base)) {
    StoreCounters(CountersOf(user), record);
    return;
  }
  const unsigned char* const now = user.bytes;
  const unsigned char* const b = base.CounterBytesAt(index);
  // The places of the base record, as AppendBaseRecord lays them out.
  StoreGain16(now, kUserCounterAAt, b, 0, record);
  StoreGain16(now, kUserCounterBAt, b, 2, record);
  StoreGain16(now, kUserCounterCAt, b, 4, record);
  StoreGain32(now, kUserCounterEAt, b, 6, record);
  StoreGain32(now, kUserCounterFAt, b, 10, record);
  StoreGain16(now, kUserCounterGAt, b, 14, record);
  StoreGain16(now, kUserCounterHAt, b, 16, record);
  StoreGain32(now, kUserCounterJAt, b, 18, record);
  StoreGain32(now, kUserCounterKAt, b, 22, record);
  StoreGain32(now, kUserCounterMAt, b, 26, record);
  StoreGain32(now, kUserCounterNAt, b, 30, record);
  StoreGain16(now, kUserCounterPAt, b, 34, record);
  StoreGain16(now, kUserCounterQAt, b, 36, record);
  record[kUserCounterRAt] = Gain(now[kUserCounterRAt], b[38]);
}

void GainRecord(const UserView& user, size_t index, const UserBase& base,
                unsigned char* out) {
  // The copy must come first, or it would put the raw counters back over the gains.
  std::memcpy(out, user.bytes, kUserRecordSize);
  StoreCounters(GainsSince(user, index, base), out);
}

}  // namespace bbsdata
