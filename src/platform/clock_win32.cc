#include "platform/clock.h"

#include <windows.h>

namespace platform {

// The system keeps the local time itself (its time zone and daylight
// saving time included), at the cost of one call.
LocalTime Now() {
  SYSTEMTIME parts{};
  GetLocalTime(&parts);
  LocalTime t;
  t.year = parts.wYear;
  t.month = parts.wMonth;
  t.day = parts.wDay;
  t.hour = parts.wHour;
  t.minute = parts.wMinute;
  t.second = parts.wSecond;
  t.weekday = parts.wDayOfWeek;  // 0 Sunday, as LocalTime counts
  return t;
}

void Pause(std::chrono::milliseconds duration) {
  if (duration.count() <= 0) return;
  Sleep(static_cast<DWORD>(duration.count()));
}

}  // namespace platform
