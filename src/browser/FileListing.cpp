#include "browser/FileListing.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include "platform/FileTicks.h"
#include "platform/NameMatch.h"
#include "platform/Utf8.h"

namespace dorimo {
namespace {

// The groups of the list in order, each with its extensions in capitals; JPEG also takes the
// desktop's ".jpeg" and ".jpe", and the desktop's PNG comes after the handheld's BMP.
const std::array<std::vector<std::u16string_view>, 5> kExtensions = {
    {{u"GIF"}, {u"JPG", u"JPEG", u"JPE"}, {u"BMP"}, {u"PNG"}, {u"ENC"}}};
constexpr int kNoGroup = -1;

// The group whose "*.EXT" the name matches (without regard to case, as the handheld's patterns
// match), or kNoGroup.
int GroupOf(std::u16string_view name) {
    const std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos) return kNoGroup;
    const std::u16string_view extension = name.substr(dot + 1);
    for (std::size_t group = 0; group < kExtensions.size(); ++group) {
        for (std::u16string_view wanted : kExtensions[group]) {
            if (EqualsIgnoringCase(extension, wanted)) return static_cast<int>(group);
        }
    }
    return kNoGroup;
}

// Appends the wide form of a host name (FromHostName, which leads back to exactly its bytes).
// Plain ASCII names, nearly all of them, are widened directly.
void AppendWideName(std::u16string& names, std::string_view hostName) {
    if (std::all_of(hostName.begin(), hostName.end(), [](char c) { return c > 0; })) {
        names.append(hostName.begin(), hostName.end());
        return;
    }
    names += FromHostName(hostName);
}

std::time_t SecondsOf(std::int64_t fileTime) {
    return static_cast<std::time_t>(TimeOfTicks(fileTime).seconds);
}

// "yyyy/mm/dd hh:mm" of a local time.
std::u16string TimeText(const std::tm& local) {
    char text[40];
    std::snprintf(text, sizeof text, "%.4d/%.2d/%.2d %.2d:%.2d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    return std::u16string(text, text + std::strlen(text));
}

// The time column of one listing: the files of a folder mostly share their minutes, so the text
// of the last minute met is kept with the seconds it covers. The first time another second of it
// is asked for, both ends of the minute are checked to lie at the offset from UTC it was worked
// out at, since a change of offset (which need not fall on a whole minute of UTC) may cut it.
class TimeTexts {
  public:
    const std::u16string& Of(std::int64_t fileTime) {
        const std::time_t seconds = SecondsOf(fileTime);
        if (seconds == known_ || (seconds >= from_ && seconds < to_ && WholeMinute())) return text_;
        std::tm local{};
        if (localtime_r(&seconds, &local) == nullptr) {
            text_.clear();
            known_ = seconds;
            from_ = to_ = 0;
            return text_;
        }
        text_ = TimeText(local);
        known_ = seconds;
        offset_ = local.tm_gmtoff;
        from_ = seconds - std::min(local.tm_sec, 59);
        to_ = from_ + 60;
        checked_ = false;
        return text_;
    }

  private:
    bool WholeMinute() {
        if (!checked_) {
            checked_ = true;
            std::tm first{}, last{};
            const std::time_t lastSecond = to_ - 1;
            if (localtime_r(&from_, &first) == nullptr ||
                localtime_r(&lastSecond, &last) == nullptr || first.tm_gmtoff != offset_ ||
                last.tm_gmtoff != offset_) {
                to_ = from_;  // no second of it but the one worked out is known
            }
        }
        return to_ > from_;
    }

    std::u16string text_;
    std::time_t known_ = 0;  // the second text_ was worked out for
    long offset_ = 0;
    std::time_t from_ = 0, to_ = 0;
    bool checked_ = false;
};

}  // namespace

std::u16string FormatFileSize(std::int64_t bytes) {
    const bool kilobytes = bytes > 1024;
    const bool negative = bytes < 0;
    std::uint64_t value = kilobytes  ? static_cast<std::uint64_t>(bytes / 1024)
                          : negative ? 0 - static_cast<std::uint64_t>(bytes)
                                     : static_cast<std::uint64_t>(bytes);
    char16_t digits[24];
    char16_t* const end = digits + std::size(digits);
    char16_t* at = end;
    if (kilobytes) *--at = u'b', *--at = u'k';
    do {
        *--at = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (negative) *--at = u'-';
    return std::u16string(at, end);
}

std::u16string FormatFileTime(std::int64_t fileTime) {
    const std::time_t seconds = SecondsOf(fileTime);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return {};
    return TimeText(local);
}

std::vector<FileListItem> ListPictures(std::u16string_view folder) {
    // One pass over the folder: the names side by side in one string, the pictures' facts in one
    // table, and only pictures are asked their size and time; then the rows, group by group, each
    // group in the order the file system gave.
    struct Found {
        std::size_t nameStart;
        std::size_t nameLength;
        int group;
        FolderScan::SizeAndTime facts;
    };
    std::vector<Found> found;
    std::u16string names;
    FolderScan scan(folder);
    for (std::string_view host = scan.Next(); !host.empty(); host = scan.Next()) {
        const std::size_t start = names.size();
        AppendWideName(names, host);
        const std::u16string_view name = std::u16string_view(names).substr(start);
        const int group = name.find(u'\\') == std::u16string_view::npos ? GroupOf(name) : kNoGroup;
        const auto facts = group == kNoGroup ? std::nullopt : scan.Stat();
        if (!facts) {
            names.resize(start);
            continue;
        }
        found.push_back({start, name.size(), group, *facts});
    }
    std::vector<FileListItem> items;
    items.reserve(found.size());
    TimeTexts times;
    for (int group = 0; group < static_cast<int>(kExtensions.size()); ++group) {
        for (const Found& f : found) {
            if (f.group != group) continue;
            items.push_back({names.substr(f.nameStart, f.nameLength), FormatFileSize(f.facts.size),
                             times.Of(f.facts.lastWrite), f.facts.size, f.facts.lastWrite});
        }
    }
    return items;
}

namespace {

constexpr std::array<std::string_view, 3> kColumnWords = {"name", "size", "date"};
constexpr std::string_view kDescending = " descending";

char16_t Folded(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Negative, zero or positive as `a` sorts before, with or after `b` by name.
int CompareNames(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (Folded(a[i]) != Folded(b[i])) return Folded(a[i]) < Folded(b[i]) ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

}  // namespace

void SortPictures(std::vector<FileListItem>& items, ListOrder order) {
    const auto before = [order](const FileListItem& a, const FileListItem& b) {
        std::int64_t by = 0;
        if (order.column == ListSortColumn::Size) by = (a.bytes > b.bytes) - (a.bytes < b.bytes);
        if (order.column == ListSortColumn::Date) {
            by = (a.lastWrite > b.lastWrite) - (a.lastWrite < b.lastWrite);
        }
        if (by == 0) by = CompareNames(a.name, b.name);
        return order.descending ? by > 0 : by < 0;
    };
    std::stable_sort(items.begin(), items.end(), before);
}

std::string ListOrderText(ListOrder order) {
    std::string text(kColumnWords[static_cast<std::size_t>(order.column)]);
    if (order.descending) text += kDescending;
    return text;
}

std::optional<ListOrder> ParseListOrder(std::string_view text) {
    ListOrder order;
    if (text.ends_with(kDescending)) {
        order.descending = true;
        text.remove_suffix(kDescending.size());
    }
    const auto found = std::find(kColumnWords.begin(), kColumnWords.end(), text);
    if (found == kColumnWords.end()) return std::nullopt;
    order.column = static_cast<ListSortColumn>(found - kColumnWords.begin());
    return order;
}

}  // namespace dorimo
