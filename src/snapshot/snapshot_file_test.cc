/*
 * Checks the checksum, the file layout and the file names against values worked out by hand, so
 * that a slip made alike in writing and reading still shows. Users go through the encoder to
 * bytes, and the tests compare those bytes, decode them, or damage them and compare the message.
 * The messages depend on the order of the decoder's checks.
 */
#include "snapshot/snapshot_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "snapshot/checksum.h"
#include "testing/record_writer.h"

namespace snapshot {
namespace {

fixture::UserFields Caller(const std::string& name, uint16_t calls) {
  fixture::UserFields u;
  u.name = name;
  u.a = calls;
  return u;
}

// The view given to Add points into bytes, which lives for one turn of the loop; the encoder has
// appended its record by then.
std::string Encode(const Day& day,
                   const std::vector<fixture::UserFields>& users) {
  SnapshotEncoder encoder(day);
  for (const fixture::UserFields& u : users) {
    const std::string bytes = fixture::UserRecordBytes(u);
    encoder.Add(bbsdata::UserView{
        reinterpret_cast<const unsigned char*>(bytes.data())});
  }
  return encoder.Finish();
}

// The sums by hand: "1234" is the word 0x34333231, "5678" 0x38373635, and
// "9" padded with zero bytes 0x39.
TEST(Checksum, SumsTheWordsAndTheirRunningSums) {
  // A is 0x34333231 + 0x38373635 + 0x39 = 0x6C6A689F. B adds up the running sums 0x34333231,
  // 0x6C6A6866 and 0x6C6A689F to 0x10D080336, of which 32 bits stay.
  EXPECT_EQ((Checksum{0x6C6A689Fu, 0x0D080336u}), ChecksumOf("123456789"));
  EXPECT_EQ((Checksum{0, 0}), ChecksumOf(""));
  // Words in another order: the same sum A, another B.
  const Checksum swapped = ChecksumOf("56781234");
  EXPECT_EQ(ChecksumOf("12345678").a, swapped.a);
  EXPECT_NE(ChecksumOf("12345678").b, swapped.b);
  // Four words a step give what one word a step gives, at every length.
  std::string text;
  // Lengths 0 to 69 take in no step of 16 bytes up to four, with tails of whole and padded words;
  // at 69 a whole word and one single byte are left.
  for (int n = 0; n < 70; ++n) {
    uint32_t a = 0, b = 0;
    for (size_t at = 0; at < text.size(); at += 4) {
      uint32_t word = 0;
      for (size_t i = 0; i < 4 && at + i < text.size(); ++i) {
        word |= static_cast<uint32_t>(static_cast<unsigned char>(text[at + i]))
                << (8 * i);
      }
      a += word;
      b += a;
    }
    EXPECT_EQ((Checksum{a, b}), ChecksumOf(text)) << n;
    // Starting at 0x80 brings in bytes with the top bit set, which would spoil the sums if they
    // were widened as signed.
    text += static_cast<char>(0x80 + n * 37);
  }
}

TEST(SnapshotFile, KeepsEachRecordsNameAndCounters) {
  fixture::UserFields ann = Caller("ANN", 7);
  // Values at the edges of their types: E must come back signed, Q and R unsigned.
  ann.e = -3, ann.k = 2147483647, ann.q = 65535, ann.r = 255;
  // Four characters over the 36 that a record keeps.
  fixture::UserFields long_name = Caller(std::string(40, 'L'), 1);
  const std::string bytes =
      Encode(Day{2026, 12, 15}, {ann, Caller("", 0), long_name});
  // The header, by hand: magic, version 1, the day, 3 records.
  EXPECT_EQ("KSRKSNAP", bytes.substr(0, 8));
  // EA 07 is 0x07EA, 2026, then 0C and 0F for December 15. The length 10 is given because the text
  // holds zero bytes, at which a plain literal would end.
  EXPECT_EQ(std::string("\x01\x00\xEA\x07\x0C\x0F\x03\x00\x00\x00", 10),
            bytes.substr(8, 10));
  // Per record its name's length, the name cut to 36 and 39 bytes.
  EXPECT_EQ(22u + (1 + 3 + 39) + (1 + 39) + (1 + 36 + 39) + 8, bytes.size());
  std::string problem;
  const std::optional<Snapshot> read = DecodeSnapshot(bytes, &problem);
  // Stops the test here on failure, as the lines below dereference read.
  ASSERT_TRUE(read) << problem;
  EXPECT_EQ((Day{2026, 12, 15}), read->day);
  ASSERT_EQ(3u, read->users.size());
  const bbsdata::UserCounters first = read->users.CountersAt(0);
  EXPECT_EQ("ANN", read->users.NameAt(0));
  EXPECT_EQ(7, first.a);
  EXPECT_EQ(-3, first.e);
  EXPECT_EQ(2147483647, first.k);
  EXPECT_EQ(65535, first.q);
  EXPECT_EQ(255, first.r);
  EXPECT_EQ("", read->users.NameAt(1));
  EXPECT_EQ(std::string(36, 'L'), read->users.NameAt(2));
}

TEST(SnapshotFile, DamagedForeignAndLaterFilesAreRefusedWithWhatIsWrong) {
  const std::string good = Encode(Day{2026, 6, 1}, {Caller("ANN", 7)});
  std::string flipped = good;
  // Byte 30 lies among ANN's counters: the header takes 22 bytes, the name and its length 4, so
  // the counters start at 26.
  flipped[30] ^= 0x10;
  std::string later = good;
  later[8] = 2;
  std::string day_zero = good;
  day_zero[13] = 0;
  struct Case {
    std::string bytes;
    const char* problem;
  };
  // Where two things are wrong, the earlier check names the problem: the changed version also
  // breaks the checksum but is reported as a version, while day 0 is caught by the checksum before
  // the day is looked at. One byte short leaves 42 bytes of records where the header says 43.
  const Case kCases[] = {
      {flipped, "checksum does not match"},
      {good.substr(0, good.size() - 1), "cut short"},
      {good.substr(0, 12), "cut short"},
      {good + "x", "longer than its header says"},
      {"", "not a snapshot"},
      {"PK\x03\x04 a zip file, not ours", "not a snapshot"},
      {later, "format version 2, which this program does not read"},
      {day_zero, "checksum does not match"},
  };
  for (const Case& c : kCases) {
    std::string problem;
    EXPECT_FALSE(DecodeSnapshot(c.bytes, &problem)) << c.problem;
    EXPECT_EQ(c.problem, problem);
  }
}

TEST(SnapshotFile, NamesAreTheDaysOfTheCalendar) {
  EXPECT_EQ("2026-01-05", DayName(Day{2026, 1, 5}));
  EXPECT_EQ((Day{2024, 2, 29}), DayOfFileName("2024-02-29.snp"));
  // Each name breaks one rule: no leap year, month 13 or 0, a month of one digit, capitals in the
  // ending, or text before or after the name.
  for (const char* name : {"2026-02-29.snp", "2026-13-01.snp", "2026-1-05.snp",
                           "2026-01-05.SNP", "2026-01-05.snp.tmp",
                           ".2026-01-05.snp.ksrk-Ab12Cd", "2026-00-10.snp"}) {
    EXPECT_FALSE(DayOfFileName(name)) << name;
  }
  // Three days to February 28 and four in March; the next line counts back over 2024, a leap year.
  EXPECT_EQ(7, DaysBetween(Day{2026, 2, 25}, Day{2026, 3, 4}));
  EXPECT_EQ(-366, DaysBetween(Day{2025, 1, 1}, Day{2024, 1, 1}));
}

}  // namespace
}  // namespace snapshot
