#pragma once

#include <cstdint>
#include <limits>

namespace dorimo {

// File times as the handheld keeps them count 100-nanosecond ticks since 1601-01-01 UTC; the
// host counts seconds and nanoseconds since 1970-01-01 UTC.
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

struct UnixTime {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;  // 0 to 999 999 900
    friend bool operator==(const UnixTime&, const UnixTime&) = default;
};

// The moment `ticks` stands for. Rounded down, before 1970 too: a tick short of a whole second
// belongs to the second before it, so a time shown or set is never later than the file's.
constexpr UnixTime TimeOfTicks(std::int64_t ticks) {
    std::int64_t seconds = ticks / kTicksPerSecond;
    std::int64_t rest = ticks % kTicksPerSecond;
    if (rest < 0) --seconds, rest += kTicksPerSecond;
    return {seconds - kSecondsFrom1601To1970, rest * 100};
}

// The ticks of a moment (`nanoseconds` 0 to 999 999 999), rounded down to a whole tick; a moment
// before 1601 gives 0 and one past the ticks' range the largest count.
constexpr std::int64_t TicksOfTime(std::int64_t seconds, std::int64_t nanoseconds) {
    constexpr std::int64_t kLastSecond =
        std::numeric_limits<std::int64_t>::max() / kTicksPerSecond - kSecondsFrom1601To1970 - 1;
    if (seconds > kLastSecond) return std::numeric_limits<std::int64_t>::max();
    if (seconds < -kSecondsFrom1601To1970) return 0;
    return (seconds + kSecondsFrom1601To1970) * kTicksPerSecond + nanoseconds / 100;
}

}  // namespace dorimo
