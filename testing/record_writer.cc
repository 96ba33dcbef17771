#include "testing/record_writer.h"

#include <cstdio>
#include <stdexcept>

// Every offset below is written out by hand, so that a wrong offset in the
// program's decoders shows up as a failing test rather than being shared.

namespace fixture {
namespace {

constexpr size_t kUserSize = 694;
constexpr size_t kHistorySize = 103;
constexpr size_t kConfigSize = 7076;
constexpr size_t kSystemSize = 408;

void Put8(char* record, size_t offset, uint8_t value) {
  record[offset] = static_cast<char>(value);
}

void Put16(char* record, size_t offset, uint16_t value) {
  record[offset] = static_cast<char>(value & 0xff);
  record[offset + 1] = static_cast<char>(value >> 8);
}

void Put32(char* record, size_t offset, int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) {
    record[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
  }
}

// A length byte at offset, then at most room characters after it. The
// length byte is the explicit one when given (>= 0), else the number of
// characters stored.
void PutText(char* record, size_t offset, const std::string& text, size_t room,
             int explicit_length) {
  size_t stored = text.size() < room ? text.size() : room;
  text.copy(record + offset + 1, stored);
  int length =
      explicit_length >= 0 ? explicit_length : static_cast<int>(stored);
  Put8(record, offset, static_cast<uint8_t>(length));
}

void AppendUser(std::string* out, const UserFields& u) {
  size_t start = out->size();
  out->resize(start + kUserSize, '\0');
  char* r = out->data() + start;
  PutText(r, 0, u.name, 231, u.nameLength);
  PutText(r, 232, u.birthDate, 8, u.birthDateLength);
  r[241] = u.sex;
  Put8(r, 457, u.flags);
  Put8(r, 459, u.securityLevel);
  Put16(r, 506, u.a);
  Put16(r, 508, u.b);
  Put16(r, 510, u.c);
  Put32(r, 549, u.e);
  Put32(r, 553, u.f);
  Put16(r, 628, u.g);
  Put16(r, 630, u.h);
  Put32(r, 634, u.j);
  Put32(r, 638, u.k);
  Put32(r, 646, u.m);
  Put32(r, 650, u.n);
  Put16(r, 654, u.p);
  Put16(r, 656, u.q);
  Put8(r, 663, u.r);
}

void AppendDay(std::string* out, const DayFields& d) {
  size_t start = out->size();
  out->resize(start + kHistorySize, '\0');
  char* r = out->data() + start;
  PutText(r, 0, d.date, 8, d.dateLength);
  Put16(r, 61, d.a);
  for (size_t i = 0; i < 8; ++i) Put16(r, 63 + 2 * i, d.cToJ[i]);
  Put32(r, 79, d.k);
  Put32(r, 83, d.l);
}

}  // namespace

std::string UserRecordBytes(const UserFields& user) {
  std::string out;
  AppendUser(&out, user);
  return out;
}

std::string HistoryRecordBytes(const DayFields& day) {
  std::string out;
  AppendDay(&out, day);
  return out;
}

std::string ConfigRecordBytes(const std::string& dataDirectory,
                              uint8_t multinodeFlag) {
  std::string out(kConfigSize, '\0');
  // The data directory's length byte at 2 may be anything up to 255; the
  // characters after it all lie well inside the record.
  PutText(out.data(), 2, dataDirectory, 255, -1);
  Put8(out.data(), 1188, multinodeFlag);
  return out;
}

std::string SystemRecordBytes(int32_t systemCounter) {
  std::string out(kSystemSize, '\0');
  Put32(out.data(), 3, systemCounter);
  return out;
}

std::string UsersFileBytes(const std::vector<UserFields>& users) {
  std::string out;
  out.reserve(users.size() * kUserSize);
  for (const UserFields& user : users) AppendUser(&out, user);
  return out;
}

std::string HistoryFileBytes(const std::vector<DayFields>& days) {
  std::string out;
  out.reserve(days.size() * kHistorySize);
  for (const DayFields& day : days) AppendDay(&out, day);
  return out;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot create " + path);
  size_t put = std::fwrite(bytes.data(), 1, bytes.size(), f);
  bool closed = std::fclose(f) == 0;
  if (put != bytes.size() || !closed) {
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace fixture
