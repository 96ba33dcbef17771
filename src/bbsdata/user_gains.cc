#include "bbsdata/user_gains.h"

#include <cstring>
#include <limits>
#include <string_view>

namespace bbsdata {
namespace {

void Store16(uint16_t value, unsigned char* record, int offset) {
  record[offset] = static_cast<unsigned char>(value & 0xFF);
  record[offset + 1] = static_cast<unsigned char>(value >> 8);
}

void Store32(int32_t value, unsigned char* record, int offset) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) {
    record[offset + i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
  }
}

template <typename T>
T Gain(T now, T base) {
  if (now < base) return now;
  const int64_t gain = int64_t{now} - int64_t{base};
  constexpr int64_t kMost = std::numeric_limits<T>::max();
  return static_cast<T>(gain > kMost ? kMost : gain);
}

bool SameName(const text::NameText& base, std::string_view now) {
  return base.view() == now.substr(0, text::NameText::kCapacity);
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

void GainRecord(const UserView& user, size_t index, const UserBase& base,
                unsigned char* out) {
  std::memcpy(out, user.bytes, kUserRecordSize);
  if (index >= base.users.size()) return;  // a caller new since the base
  const BaseUser& then = base.users[index];
  if (!SameName(then.name, user.Name())) return;  // the record was reused
  StoreCounters(Gains(CountersOf(user), then.counters), out);
}

}  // namespace bbsdata
