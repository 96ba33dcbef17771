/*
 * Checks that the record views and decoders read each field from the right bytes, with the right
 * width and sign. Some records are zero-filled strings set by hand at the layout offsets, which
 * pins the byte order; others come from the fixture writer, whose counters all differ so that two
 * swapped offsets show. A view only points into its record, so the string behind it has to stay
 * alive and unchanged while the view is in use.
 */
#include "bbsdata/records.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/record_writer.h"

namespace bbsdata {
namespace {

// The pointer is into the string's own storage. A temporary string will do only when the result is
// used up within the same full expression.
const unsigned char* Bytes(const std::string& record) {
  return reinterpret_cast<const unsigned char*>(record.data());
}

TEST(UserView, ReadsLittleEndianFieldsAtTheirOffsets) {
  std::string raw(kUserRecordSize, '\0');
  raw[kUserCounterAAt] = '\x34';  // 0x1234
  raw[kUserCounterAAt + 1] = '\x12';
  raw[kUserCounterQAt] = '\xff';  // 65535: unsigned
  raw[kUserCounterQAt + 1] = '\xff';
  // The replacement is measured up to its first zero byte, so these literals hold none: a shorter
  // one would shrink the record and shift every later field.
  raw.replace(kUserCounterEAt, 4, "\xfe\xff\xff\xff");  // -2: signed
  raw.replace(kUserCounterNAt, 4, "\x01\x02\x03\x04");  // 0x04030201
  raw[kUserCounterRAt] = '\xc8';                        // 200
  UserView user{Bytes(raw)};
  EXPECT_EQ(0x1234, user.CounterA());
  EXPECT_EQ(65535, user.CounterQ());
  EXPECT_EQ(-2, user.CounterE());
  EXPECT_EQ(0x04030201, user.CounterN());
  EXPECT_EQ(200, user.CounterR());
}

TEST(UserView, ReadsEveryFieldTheWriterLaysOut) {
  fixture::UserFields f;
  f.name = "ANN SMITH";
  f.birthDate = "12/25/70";
  f.sex = 'f';
  // Bit 1 is among the left-out flags, yet the view still hands back the whole byte; leaving users
  // out is up to the caller.
  f.flags = 6;
  f.securityLevel = 254;
  f.a = 1, f.b = 2, f.c = 3, f.e = -4, f.f = 5, f.g = 6, f.h = 7;
  f.j = 8, f.k = -9, f.m = 10, f.n = 11, f.p = 12, f.q = 13, f.r = 14;
  const std::string record = fixture::UserRecordBytes(f);
  UserView u{Bytes(record)};
  EXPECT_EQ("ANN SMITH", u.Name());
  EXPECT_EQ("12/25/70", std::string(u.BirthDate(), 8));
  EXPECT_EQ(8, u.BirthDateLength());
  EXPECT_EQ('f', u.SexLetter());
  EXPECT_EQ(6, u.Flags());
  EXPECT_EQ(254, u.SecurityLevel());
  EXPECT_EQ(1, u.CounterA());
  EXPECT_EQ(2, u.CounterB());
  EXPECT_EQ(3, u.CounterC());
  EXPECT_EQ(-4, u.CounterE());
  EXPECT_EQ(5, u.CounterF());
  EXPECT_EQ(6, u.CounterG());
  EXPECT_EQ(7, u.CounterH());
  EXPECT_EQ(8, u.CounterJ());
  EXPECT_EQ(-9, u.CounterK());
  EXPECT_EQ(10, u.CounterM());
  EXPECT_EQ(11, u.CounterN());
  EXPECT_EQ(12, u.CounterP());
  EXPECT_EQ(13, u.CounterQ());
  EXPECT_EQ(14, u.CounterR());
}

TEST(UserView, LengthBytesAboveTheFieldsRoomAreCut) {
  fixture::UserFields f;
  // 230 N's and the Z fill the capacity of 231 exactly, so a cut one position short would end in N
  // and one too long would not end in Z.
  f.name = std::string(230, 'N') + "Z" + "overflow";  // 231 stored
  f.nameLength = 255;
  f.birthDate = "01/02/03";
  f.birthDateLength = 255;
  const std::string record = fixture::UserRecordBytes(f);
  UserView u{Bytes(record)};
  // The name ends where the birth date's length byte begins.
  ASSERT_EQ(231u, u.Name().size());
  EXPECT_EQ('Z', u.Name().back());
  EXPECT_EQ(8, u.BirthDateLength());
  // A shorter length byte leaves the stored positions as they are.
  f.birthDateLength = 3;
  const std::string shorter = fixture::UserRecordBytes(f);
  UserView s{Bytes(shorter)};
  EXPECT_EQ(3, s.BirthDateLength());
  EXPECT_EQ("01/02/03", std::string(s.BirthDate(), 8));
}

TEST(DayView, ReadsEveryFieldAndCutsTheDateLength) {
  fixture::DayFields d;
  d.date = "06/15/96";
  d.dateLength = 255;
  d.a = 1440;
  for (int i = 0; i < 8; ++i) d.cToJ[i] = static_cast<uint16_t>(100 + i);
  // J is the last 2-byte counter, at 63 + 2 * 7 = 77, directly before K at 79; its top value shows
  // an unsigned read.
  d.cToJ[7] = 65535;
  d.k = 123456789;
  d.l = -1;
  const std::string record = fixture::HistoryRecordBytes(d);
  DayView h{Bytes(record)};
  EXPECT_EQ("06/15/96", h.Date());
  EXPECT_EQ("06/15/96", std::string(h.StoredDate(), 8));
  EXPECT_EQ(1440, h.CounterA());
  for (int i = 0; i < 7; ++i) EXPECT_EQ(100 + i, h.CounterCToJ(i)) << i;
  EXPECT_EQ(65535, h.CounterCToJ(7));
  EXPECT_EQ(123456789, h.CounterK());
  EXPECT_EQ(-1, h.CounterL());

  std::string raw(kHistoryRecordSize, '\0');
  // With a length byte of 3 the two accessors differ: Date() stops after "01/", StoredDate() still
  // covers all 8 positions.
  raw[kDayDateAt] = 3;
  raw.replace(kDayDateAt + 1, 8, "01/02/03");
  raw[kDayCounterAAt] = '\x10';
  raw[kDayCounterAAt + 1] = '\x27';  // 10000
  raw.replace(kDayCounterLAt, 4, "\xff\xff\xff\xff");
  DayView r{Bytes(raw)};
  EXPECT_EQ("01/", r.Date());
  EXPECT_EQ("01/02/03", std::string(r.StoredDate(), 8));
  EXPECT_EQ(10000, r.CounterA());
  EXPECT_EQ(-1, r.CounterL());
}

TEST(DecodeBbsConfig, ReadsTheDataDirectoryAsStoredAndTheMultinodeFlag) {
  std::string raw(kConfigRecordSize, '\0');
  raw[kConfigDataDirectoryAt] = 8;
  raw.replace(kConfigDataDirectoryAt + 1, 8, "C:\\DATA\\");
  raw[kConfigMultinodeFlagAt] = '\xff';
  BbsConfig config = DecodeBbsConfig(Bytes(raw));
  EXPECT_EQ("C:\\DATA\\", config.dataDirectory.view());
  EXPECT_EQ(255, config.multinodeFlag);

  // A length byte of 255 takes 255 characters, all inside the record.
  std::string longest = fixture::ConfigRecordBytes(std::string(300, 'D'), 1);
  // The cut text takes up offsets 3 to 257, well short of the flag at 1188.
  BbsConfig cut = DecodeBbsConfig(Bytes(longest));
  EXPECT_EQ(std::string(255, 'D'), cut.dataDirectory.view());
  EXPECT_EQ(1, cut.multinodeFlag);
}

TEST(DecodeSystemRecord, ReadsTheSignedCounterAtOffsetThree) {
  std::string raw(kSystemRecordSize, '\0');
  raw.replace(kSystemCounterAt, 4, "\xff\xff\xff\xff");
  EXPECT_EQ(-1, DecodeSystemRecord(Bytes(raw)).systemCounter);
  // 70000 is 65536 + 4464, so a read of only the low two bytes would give 4464.
  EXPECT_EQ(70000, DecodeSystemRecord(Bytes(fixture::SystemRecordBytes(70000)))
                       .systemCounter);
}

}  // namespace
}  // namespace bbsdata
