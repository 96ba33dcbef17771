#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace platform {
LocalTime Now() {
  std::time_t now = std::time(nullptr);
  // A template shows the clock in many codes, and turning the seconds into
  // local time costs far more than the rest of a code: within one second
  // the answer is the one before.
  static bool converted = false;
  static std::time_t converted_at = 0;
  static LocalTime converted_time;
  if (converted && now == converted_at) return converted_time;
  std::tm parts{};
  localtime_r(&now, &parts);
  LocalTime t;
  t.year = parts.tm_year + 1900;
  t.month = parts.tm_mon + 1;
  t.day = parts.tm_mday;
  t.hour = parts.tm_hour;
  t.minute = parts.tm_min;
  t.second = parts.tm_sec;
  t.weekday = parts.tm_wday;
  converted = true;
  converted_at = now;
  converted_time = t;
  return t;
}

void Pause(std::chrono::milliseconds duration) {
  if (duration.count() <= 0) return;
  std::timespec left{};
  left.tv_sec = static_cast<std::time_t>(duration.count() / 1000);
  left.tv_nsec = static_cast<long>(duration.count() % 1000) * 1000000L;
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
