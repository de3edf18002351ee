#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dorimo {

// A moment in local time, split as the date codes of rename patterns use it.
struct LocalDateTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;
    int hour = 0;  // 0..23
    int minute = 0;
    int second = 0;
};

// Replaces the date codes of a rename pattern: every "%y" by the year (4 digits), then "%m",
// "%d", "%H", "%M", "%S" by month, day, hour, minute and second (2 digits each), and last "%_"
// by "%". Each code runs once over the whole text, left to right; what a step inserts is not
// looked at again, so "%_y" gives "%y". A text without "%" is left as it is.
std::u16string ExpandDateCodes(std::u16string_view text, const LocalDateTime& when);

// A moment given in seconds since 1970 (UTC), and the present, in local time.
LocalDateTime LocalTimeOf(std::int64_t unixSeconds);
LocalDateTime LocalNow();

// The creation time of a file as local time; false when the file is not found.
bool FileCreationTime(std::u16string_view devicePath, LocalDateTime& when);

// ExpandDateCodes with the creation time of the file `devicePath`; a file that is not found
// leaves the text unchanged.
std::u16string ExpandNameCodes(std::u16string_view text, std::u16string_view devicePath);

}  // namespace dorimo
