#include "bbsdata/records.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/record_writer.h"

namespace bbsdata {
namespace {

const unsigned char* Bytes(const std::string& record) {
  return reinterpret_cast<const unsigned char*>(record.data());
}

TEST(DecodeUserRecord, ReadsLittleEndianFieldsAtTheirOffsets) {
  std::string raw(kUserRecordSize, '\0');
  raw[506] = '\x34';  // counter A, 0x1234
  raw[507] = '\x12';
  raw[656] = '\xff';  // counter Q, 65535: unsigned
  raw[657] = '\xff';
  raw[549] = '\xfe';  // counter E, -2: signed
  raw[550] = raw[551] = raw[552] = '\xff';
  raw[650] = '\x01';  // counter N, 0x04030201
  raw[651] = '\x02';
  raw[652] = '\x03';
  raw[653] = '\x04';
  raw[663] = '\xc8';  // counter R, 200
  UserRecord user = DecodeUserRecord(Bytes(raw));
  EXPECT_EQ(0x1234, user.counterA);
  EXPECT_EQ(65535, user.counterQ);
  EXPECT_EQ(-2, user.counterE);
  EXPECT_EQ(0x04030201, user.counterN);
  EXPECT_EQ(200, user.counterR);
}

TEST(DecodeUserRecord, ReadsEveryFieldTheWriterLaysOut) {
  fixture::UserFields f;
  f.name = "ANN SMITH";
  f.birthDate = "12/25/70";
  f.sex = 'f';
  f.flags = 6;
  f.securityLevel = 254;
  f.a = 1, f.b = 2, f.c = 3, f.e = -4, f.f = 5, f.g = 6, f.h = 7;
  f.j = 8, f.k = -9, f.m = 10, f.n = 11, f.p = 12, f.q = 13, f.r = 14;
  UserRecord u = DecodeUserRecord(Bytes(fixture::UserRecordBytes(f)));
  EXPECT_EQ("ANN SMITH", u.name.view());
  EXPECT_EQ("12/25/70", std::string(u.birthDate, 8));
  EXPECT_EQ(8, u.birthDateLength);
  EXPECT_EQ('f', u.sexLetter);
  EXPECT_EQ(6, u.flags);
  EXPECT_EQ(254, u.securityLevel);
  EXPECT_EQ(1, u.counterA);
  EXPECT_EQ(2, u.counterB);
  EXPECT_EQ(3, u.counterC);
  EXPECT_EQ(-4, u.counterE);
  EXPECT_EQ(5, u.counterF);
  EXPECT_EQ(6, u.counterG);
  EXPECT_EQ(7, u.counterH);
  EXPECT_EQ(8, u.counterJ);
  EXPECT_EQ(-9, u.counterK);
  EXPECT_EQ(10, u.counterM);
  EXPECT_EQ(11, u.counterN);
  EXPECT_EQ(12, u.counterP);
  EXPECT_EQ(13, u.counterQ);
  EXPECT_EQ(14, u.counterR);
}

TEST(DecodeUserRecord, LengthBytesAboveTheFieldsRoomAreCut) {
  fixture::UserFields f;
  f.name = std::string(230, 'N') + "Z" + "overflow";  // 231 stored
  f.nameLength = 255;
  f.birthDate = "01/02/03";
  f.birthDateLength = 255;
  UserRecord u = DecodeUserRecord(Bytes(fixture::UserRecordBytes(f)));
  // The name ends where the birth date's length byte begins.
  ASSERT_EQ(231, u.name.size());
  EXPECT_EQ('Z', u.name.At(231));
  EXPECT_EQ(8, u.birthDateLength);
}

TEST(DecodeHistoryRecord, ReadsEveryFieldAndCutsTheDateLength) {
  fixture::DayFields d;
  d.date = "06/15/96";
  d.dateLength = 255;
  d.a = 1440;
  for (int i = 0; i < 8; ++i) d.cToJ[i] = static_cast<uint16_t>(100 + i);
  d.cToJ[7] = 65535;
  d.k = 123456789;
  d.l = -1;
  HistoryRecord h = DecodeHistoryRecord(Bytes(fixture::HistoryRecordBytes(d)));
  EXPECT_EQ("06/15/96", std::string(h.date, 8));
  EXPECT_EQ(8, h.dateLength);
  EXPECT_EQ(1440, h.counterA);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(100 + i, h.counters[i]) << i;
  EXPECT_EQ(65535, h.counters[7]);
  EXPECT_EQ(123456789, h.counterK);
  EXPECT_EQ(-1, h.counterL);

  std::string raw(kHistoryRecordSize, '\0');
  raw[0] = 3;
  raw[61] = '\x10';
  raw[62] = '\x27';  // 10000
  raw[83] = raw[84] = raw[85] = raw[86] = '\xff';
  HistoryRecord r = DecodeHistoryRecord(Bytes(raw));
  EXPECT_EQ(3, r.dateLength);
  EXPECT_EQ(10000, r.counterA);
  EXPECT_EQ(-1, r.counterL);
}

TEST(DecodeBbsConfig, ReadsTheDataDirectoryAsStoredAndTheMultinodeFlag) {
  std::string raw(kConfigRecordSize, '\0');
  raw[2] = 8;
  raw.replace(3, 8, "C:\\DATA\\");
  raw[1188] = '\xff';
  BbsConfig config = DecodeBbsConfig(Bytes(raw));
  EXPECT_EQ("C:\\DATA\\", config.dataDirectory.view());
  EXPECT_EQ(255, config.multinodeFlag);

  // A length byte of 255 takes 255 characters, all inside the record.
  std::string longest = fixture::ConfigRecordBytes(std::string(300, 'D'), 1);
  BbsConfig cut = DecodeBbsConfig(Bytes(longest));
  EXPECT_EQ(std::string(255, 'D'), cut.dataDirectory.view());
  EXPECT_EQ(1, cut.multinodeFlag);
}

TEST(DecodeSystemRecord, ReadsTheSignedCounterAtOffsetThree) {
  std::string raw(kSystemRecordSize, '\0');
  raw[3] = raw[4] = raw[5] = raw[6] = '\xff';
  EXPECT_EQ(-1, DecodeSystemRecord(Bytes(raw)).systemCounter);
  EXPECT_EQ(70000, DecodeSystemRecord(Bytes(fixture::SystemRecordBytes(70000)))
                       .systemCounter);
}

}  // namespace
}  // namespace bbsdata
