#pragma once

// The system clock, local time honouring TZ. Only run control and the code
// table read it; formatting takes a LocalTime.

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

// Tests only: Now() returns fake() until called again with nullptr.
void SetClockForTesting(LocalTime (*fake)());

}  // namespace platform
