#pragma once

// Tests only: a clock that stands still at a time the test sets, for the
// template processor; a whole run gets its time from a fake Env
// (testing/fake_env.h).

#include "platform/clock.h"

namespace fixture {

// A local time; the fields a test leaves out are 0.
inline platform::LocalTime TimeAt(int year, int month, int day, int hour = 0,
                                  int minute = 0, int second = 0,
                                  int weekday = 0) {
  platform::LocalTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  t.weekday = weekday;
  return t;
}

// Thursday, 3 July 1997, 13:07: the afternoon that the code tests show.
inline platform::LocalTime Afternoon() {
  return TimeAt(1997, 7, 3, 13, 7, 0, 4);
}

inline platform::LocalTime g_fixed_time;

// The time last set; a plain function, so that it can be passed as a clock.
inline platform::LocalTime FixedNow() { return g_fixed_time; }

}  // namespace fixture
