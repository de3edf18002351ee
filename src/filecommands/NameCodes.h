#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/LocalTime.h"

namespace dorimo {

// Replaces the date codes of a rename pattern: every "%y" by the year (4 digits), then "%m",
// "%d", "%H", "%M", "%S" by month, day, hour, minute and second (2 digits each), and last "%_"
// by "%". Each code runs once over the whole text, left to right; what a step inserts is not
// looked at again, so "%_y" gives "%y". A text without "%" is left as it is.
std::u16string ExpandDateCodes(std::u16string_view text, const LocalTime& when);

// The creation time of a file as local time; false when the file is not found.
bool FileCreationTime(std::u16string_view devicePath, LocalTime& when);

// ExpandDateCodes with the creation time of the file `devicePath`; a file that is not found
// leaves the text unchanged.
std::u16string ExpandNameCodes(std::u16string_view text, std::u16string_view devicePath);

}  // namespace dorimo
