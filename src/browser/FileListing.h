#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace dorimo {

// One row of the browser's file list: the three columns as they are shown, and the size and
// last-write time (1601-epoch ticks) they show, for sorting by them.
struct FileListItem {
    std::u16string name;
    std::u16string size;
    std::u16string modified;
    std::int64_t bytes = 0;
    std::int64_t lastWrite = 0;
    friend bool operator==(const FileListItem&, const FileListItem&) = default;
};

// The order chosen by a column header. Without one the list keeps the handheld's order: by
// group, each in the order the file system gives.
enum class ListSortColumn { Name, Size, Date };
struct ListOrder {
    ListSortColumn column = ListSortColumn::Name;
    bool descending = false;
    friend bool operator==(const ListOrder&, const ListOrder&) = default;
};

// Names without regard to case (then exactly), sizes by their bytes and dates by their times,
// each then by name; descending turns all of it round.
void SortPictures(std::vector<FileListItem>& items, ListOrder order);

// The order as it is remembered ("size descending") and back; nothing for any other text.
std::string ListOrderText(ListOrder order);
std::optional<ListOrder> ParseListOrder(std::string_view text);

// The column "サイズ": the byte count up to 1024 bytes, else whole kilobytes with "kb" (1025
// bytes is 1kb). Sizes are 64-bit, so a file of several gigabytes shows its true size.
std::u16string FormatFileSize(std::int64_t bytes);
// The column "更新日時": the last-write time in local time, "yyyy/mm/dd hh:mm".
std::u16string FormatFileTime(std::int64_t fileTime);

// The pictures of folder F (ending in "\"): the GIF, JPEG, BMP and encrypted files, grouped in
// that order, each group in the order the file system gives; folders are left out, and so are
// names holding "\" (F + name would name another file).
std::vector<FileListItem> ListPictures(std::u16string_view folder);

}  // namespace dorimo
