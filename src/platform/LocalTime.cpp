/*
 * Splits a moment into local calendar fields, turning the C library's years since 1900 and
 * zero-based months into ordinary numbers.
 */
#include "platform/LocalTime.h"

namespace dorimo {

LocalTime LocalTimeOf(std::time_t moment) {
    std::tm parts{};
    localtime_r(&moment, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec,  parts.tm_gmtoff};
}

LocalTime CurrentLocalTime() {
    return LocalTimeOf(std::time(nullptr));
}

}  // namespace dorimo
