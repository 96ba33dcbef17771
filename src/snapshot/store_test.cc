#include "snapshot/store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace snapshot {
namespace {

// A snapshot of one caller with calls calls, taken on day.
std::string OneCaller(const Day& day, uint16_t calls) {
  fixture::UserFields u;
  u.name = "ANN";
  u.a = calls;
  const std::string record = fixture::UserRecordBytes(u);
  SnapshotEncoder encoder(day);
  encoder.Add(
      bbsdata::UserView{reinterpret_cast<const unsigned char*>(record.data())});
  return encoder.Finish();
}

class StoreTest : public ::testing::Test {
 protected:
  fixture::TempDir dir_;
  Store store_{dir_.File("KSRKSNAP")};
  std::vector<Warning> warnings_;
  Day today_{2026, 6, 15};

  void Write(const Day& day) {
    const int64_t ago = DaysBetween(day, today_);
    ASSERT_TRUE(WriteSnapshot(
        store_, day, OneCaller(day, static_cast<uint16_t>(ago)), &warnings_));
  }
  // The day of the base chosen for n days, or "none".
  std::string Base(int n) {
    const std::optional<Snapshot> base =
        ReadBase(store_, ListDays(store_, &warnings_), today_, n, &warnings_);
    return base ? DayName(base->day) : "none";
  }
};

TEST_F(StoreTest, AStoreNotYetMadeHasNoDaysAndNoWarning) {
  EXPECT_TRUE(ListDays(store_, &warnings_).empty());
  EXPECT_EQ("none", Base(7));
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(StoreTest, TheBaseIsTheNewestOldEnoughOrElseTheOldest) {
  for (int day : {1, 5, 8, 12, 15, 20}) Write(Day{2026, 6, day});
  fixture::WriteFile(store_.folder + "/notes.txt", "the sysop's");
  struct Case {
    int n;
    const char* base;
  };
  const Case kCases[] = {
      {7, "2026-06-08"},   // exactly 7 days before
      {6, "2026-06-08"},   // the newest of those 6 or more days before
      {10, "2026-06-05"},  // older than 10 days: the 5th
      {0, "2026-06-15"},   // today itself
      {30, "2026-06-01"},  // the store is younger: its oldest
  };
  for (const Case& c : kCases) EXPECT_EQ(c.base, Base(c.n)) << c.n;
  // The 20th lies after today (a clock set back) and is never a base.
  today_ = Day{2026, 6, 4};
  EXPECT_EQ("2026-06-01", Base(7));
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(StoreTest, ADamagedSnapshotIsNamedSkippedAndKept) {
  Write(Day{2026, 6, 1});
  Write(Day{2026, 6, 8});
  const std::string damaged = SnapshotPath(store_, Day{2026, 6, 8});
  std::string bytes = fixture::ReadFile(damaged);
  bytes[25] ^= 1;
  fixture::WriteFile(damaged, bytes);
  EXPECT_EQ("2026-06-01", Base(7));
  ASSERT_EQ(1u, warnings_.size());
  EXPECT_EQ(damaged, warnings_[0].path);
  EXPECT_EQ("checksum does not match; skipped", warnings_[0].text);
  EXPECT_TRUE(fixture::FileExists(damaged));
  EXPECT_NE(std::string::npos, damaged.find("KSRKSNAP/2026-06-08.snp"));
}

TEST_F(StoreTest, PruningRemovesOnlySoundSnapshotsOlderThanTheDaysKept) {
  const Day kDays[] = {{2026, 6, 4}, {2026, 6, 5}, {2026, 6, 6}, {2026, 6, 15}};
  for (const Day& day : kDays) Write(day);
  // An old one that is not ours stays.
  fixture::WriteFile(SnapshotPath(store_, Day{2026, 6, 3}), "scribbles");
  PruneSnapshots(store_, ListDays(store_, &warnings_), today_, 10, &warnings_);
  std::vector<std::string> left;
  for (const Day& day : ListDays(store_, &warnings_))
    left.push_back(DayName(day));
  EXPECT_EQ((std::vector<std::string>{"2026-06-03", "2026-06-05", "2026-06-06",
                                      "2026-06-15"}),
            left);
  ASSERT_EQ(1u, warnings_.size());
  EXPECT_EQ("not a snapshot; skipped", warnings_[0].text);
}

TEST_F(StoreTest, AStoreThatCannotBeWrittenIsAWarningNamingTheFolder) {
  // A file stands where the folder's parent should be: no one, root
  // included, can make the folder.
  fixture::WriteFile(dir_.File("plain"), "");
  const Store blocked{dir_.File("plain") + "/KSRKSNAP"};
  EXPECT_FALSE(
      WriteSnapshot(blocked, today_, OneCaller(today_, 1), &warnings_));
  ASSERT_EQ(1u, warnings_.size());
  EXPECT_EQ(blocked.folder, warnings_[0].path);
  // The cause is the system's own words.
  EXPECT_EQ(0u, warnings_[0].text.find("cannot be written: "));
  EXPECT_TRUE(
      warnings_[0].text.ends_with("; no snapshot of 2026-06-15 is kept"))
      << warnings_[0].text;
}

TEST_F(StoreTest, AWrittenSnapshotLeavesNoNewFileBehind) {
  Write(today_);
  EXPECT_TRUE(fixture::NewBulletinFilesIn(store_.folder).empty());
  EXPECT_TRUE(ReadSnapshot(store_, today_, &warnings_));
}

TEST(StoreOf, TheStateFolderElseKsrksnapInTheMainDirectory) {
  EXPECT_EQ("/var/lib/ksrk", StoreOf("K:\\", "/var/lib/ksrk/").folder);
  EXPECT_EQ("KSRKSNAP", StoreOf("", "").folder);
  EXPECT_EQ("/srv/bbs/KSRKSNAP", StoreOf("/srv/bbs/", "").folder);
}

}  // namespace
}  // namespace snapshot
