#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "testing/test_support.h"

namespace platform {
namespace {

// The C library's own reading of t as local time, formatted by strftime, so
// that no field is worked out the way the clock works it out.
std::string LibraryLocalTime(std::time_t t) {
  std::tm parts = fixture::LocalTimeOf(t);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S weekday %w", &parts);
  return text;
}

std::string Shown(const LocalTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d weekday %d",
                t.year, t.month, t.day, t.hour, t.minute, t.second, t.weekday);
  return text;
}

// Now() read between two readings of the system clock: it is the local
// time of one of them (two, when a second begins in between).
std::string ExpectNowIsTheSystemClock() {
  std::time_t before = std::time(nullptr);
  std::string now = Shown(Now());
  std::time_t after = std::time(nullptr);
  EXPECT_TRUE(now == LibraryLocalTime(before) || now == LibraryLocalTime(after))
      << "Now() gave " << now << ", the system clock "
      << LibraryLocalTime(before) << " to " << LibraryLocalTime(after);
  return now;
}

class ClockTest : public ::testing::Test {
 protected:
};

TEST_F(ClockTest, NowIsTheLocalTimeOfTheSystemClock) {
  ExpectNowIsTheSystemClock();
}

// A run lasts longer than a second: a later reading shows the later time,
// not the one of the run's first second.
TEST_F(ClockTest, NowMovesOnWithTheSystemClock) {
  std::string first = ExpectNowIsTheSystemClock();
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  std::string later = ExpectNowIsTheSystemClock();
  EXPECT_NE(first, later);
}

}  // namespace
}  // namespace platform
