#pragma once

#include <ctime>

namespace dorimo {

// A moment in local time, split as date codes and mail headers read it.
struct LocalTime {
    int year = 0;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int weekday = 0;  // 0 Sunday .. 6 Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;
    long utcOffsetSeconds = 0;  // east of UTC
};

// The local time of `moment` in the process's time zone (TZ).
LocalTime LocalTimeOf(std::time_t moment);
LocalTime CurrentLocalTime();

}  // namespace dorimo
