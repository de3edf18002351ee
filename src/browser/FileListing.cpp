#include "browser/FileListing.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <vector>

#include "platform/FileTicks.h"
#include "platform/NameMatch.h"

namespace dorimo {
namespace {

// The groups of the list in order, each with its patterns; JPEG also takes the desktop's
// ".jpeg" and ".jpe".
const std::array<std::vector<std::u16string_view>, 4> kPatterns = {
    {{u"*.gif"}, {u"*.jpg", u"*.jpeg", u"*.jpe"}, {u"*.bmp"}, {u"*.enc"}}};

bool MatchesGroup(std::u16string_view name, const std::vector<std::u16string_view>& patterns) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](std::u16string_view pattern) { return MatchesWildcard(name, pattern); });
}

std::u16string Widen(const char* text) {
    std::u16string wide;
    for (; *text != '\0'; ++text) wide.push_back(static_cast<char16_t>(*text));
    return wide;
}

}  // namespace

std::u16string FormatFileSize(std::int64_t bytes) {
    char text[32];
    if (bytes <= 1024) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(bytes));
    } else {
        std::snprintf(text, sizeof text, "%lldkb", static_cast<long long>(bytes / 1024));
    }
    return Widen(text);
}

std::u16string FormatFileTime(std::int64_t fileTime) {
    const std::time_t seconds = static_cast<std::time_t>(TimeOfTicks(fileTime).seconds);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return {};
    char text[40];
    std::snprintf(text, sizeof text, "%.4d/%.2d/%.2d %.2d:%.2d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    return Widen(text);
}

std::vector<FileListItem> ListPictures(std::u16string_view folder) {
    // One walk of the folder, each picture put in its pattern's group: the same list as one walk
    // per pattern, since every walk meets the names in the same order, at a quarter of the cost.
    std::array<std::vector<FileListItem>, kPatterns.size()> groups;
    FileFinder finder(std::u16string(folder) + u"*");
    while (auto found = finder.Next()) {
        if ((found->attributes & kAttributeDirectory) != 0) continue;
        if (found->name.find(u'\\') != std::u16string::npos) continue;
        for (std::size_t group = 0; group < kPatterns.size(); ++group) {
            if (!MatchesGroup(found->name, kPatterns[group])) continue;
            groups[group].push_back({std::move(found->name), FormatFileSize(found->size),
                                     FormatFileTime(found->times.lastWrite)});
            break;
        }
    }
    std::vector<FileListItem> items;
    for (auto& group : groups) {
        items.insert(items.end(), std::make_move_iterator(group.begin()),
                     std::make_move_iterator(group.end()));
    }
    return items;
}

}  // namespace dorimo
