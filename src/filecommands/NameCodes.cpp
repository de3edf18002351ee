#include "filecommands/NameCodes.h"

#include <cstdio>
#include <ctime>

#include "platform/Files.h"

namespace dorimo {
namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

std::u16string Digits(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%.*d", width, value);
    return {text, text + std::char_traits<char>::length(text)};
}

// One pass of one code over the text: the inserted text is not searched again.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view code,
                          std::u16string_view by) {
    std::u16string result;
    std::size_t from = 0;
    for (std::size_t at = text.find(code); at != std::u16string_view::npos;
         at = text.find(code, from)) {
        result.append(text.substr(from, at - from)).append(by);
        from = at + code.size();
    }
    result.append(text.substr(from));
    return result;
}

}  // namespace

std::u16string ExpandDateCodes(std::u16string_view text, const LocalDateTime& when) {
    std::u16string result(text);
    if (result.find(u'%') == std::u16string::npos) return result;
    result = ReplaceAll(result, u"%y", Digits(when.year, 4));
    result = ReplaceAll(result, u"%m", Digits(when.month, 2));
    result = ReplaceAll(result, u"%d", Digits(when.day, 2));
    result = ReplaceAll(result, u"%H", Digits(when.hour, 2));
    result = ReplaceAll(result, u"%M", Digits(when.minute, 2));
    result = ReplaceAll(result, u"%S", Digits(when.second, 2));
    return ReplaceAll(result, u"%_", u"%");
}

LocalDateTime LocalTimeOf(std::int64_t unixSeconds) {
    const std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

LocalDateTime LocalNow() {
    return LocalTimeOf(std::time(nullptr));
}

bool FileCreationTime(std::u16string_view devicePath, LocalDateTime& when) {
    const std::optional<FileTimes> times = GetFileTimes(devicePath);
    if (!times) return false;
    when = LocalTimeOf(times->creation / kTicksPerSecond - kSecondsFrom1601To1970);
    return true;
}

std::u16string ExpandNameCodes(std::u16string_view text, std::u16string_view devicePath) {
    LocalDateTime when;
    if (!FileCreationTime(devicePath, when)) return std::u16string(text);
    return ExpandDateCodes(text, when);
}

}  // namespace dorimo
