// The time of day the simulators' programs put before each line they write.
#pragma once

#include <sys/time.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace vela_test {

// "14:03:27.512", local time.
inline std::string TimeOfDay() {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(now.tv_usec / 1000));
  return text;
}

}  // namespace vela_test
