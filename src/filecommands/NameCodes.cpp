/*
 * Fills date codes into name patterns, from a given time or from a file's creation time, which is
 * looked up first and then handed to the same expansion.
 */
#include "filecommands/NameCodes.h"

#include <cstdio>
#include <ctime>

#include "platform/FileTicks.h"
#include "platform/Files.h"
#include "platform/TextReplace.h"

namespace dorimo {
namespace {

// The precision pads with zeros but does not cut: 7 at width 2 gives "07", and 123 at width 2
// stays "123".
std::u16string Digits(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%.*d", width, value);
    return {text, text + std::char_traits<char>::length(text)};
}

}  // namespace

std::u16string ExpandDateCodes(std::u16string_view text, const LocalTime& when) {
    std::u16string result(text);
    if (result.find(u'%') == std::u16string::npos) return result;
    ReplaceEach(result, u"%y", Digits(when.year, 4));
    ReplaceEach(result, u"%m", Digits(when.month, 2));
    ReplaceEach(result, u"%d", Digits(when.day, 2));
    ReplaceEach(result, u"%H", Digits(when.hour, 2));
    ReplaceEach(result, u"%M", Digits(when.minute, 2));
    ReplaceEach(result, u"%S", Digits(when.second, 2));
    ReplaceEach(result, u"%_", u"%");
    return result;
}

bool FileCreationTime(std::u16string_view devicePath, LocalTime& when) {
    const std::optional<FileTimes> times = GetFileTimes(devicePath);
    if (!times) return false;
    // Works in whole seconds; the finer part of the file's ticks is not used.
    when = LocalTimeOf(static_cast<std::time_t>(TimeOfTicks(times->creation).seconds));
    return true;
}

std::u16string ExpandNameCodes(std::u16string_view text, std::u16string_view devicePath) {
    LocalTime when;
    if (!FileCreationTime(devicePath, when)) return std::u16string(text);
    return ExpandDateCodes(text, when);
}

}  // namespace dorimo
