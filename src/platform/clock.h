#pragma once

// The system clock, local time honouring TZ. Only the session's real Env
// reads it; everything else is handed the time or the Env; formatting takes
// a LocalTime. Now() keeps the last conversion, as the C library keeps its
// time zone: a cache that gives the same answers, not state of the run.

#include <chrono>

namespace platform {

struct LocalTime {
  int year = 0;     // full year, such as 1997
  int month = 0;    // 1 to 12
  int day = 0;      // 1 to 31
  int hour = 0;     // 0 to 23
  int minute = 0;   // 0 to 59
  int second = 0;   // 0 to 59
  int weekday = 0;  // 0 Sunday to 6 Saturday
};

LocalTime Now();

// Waits for duration (nothing when it is not positive), through any signal
// that the process goes on after.
void Pause(std::chrono::milliseconds duration);

}  // namespace platform
