#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace dorimo {

// One row of the browser's file list: the three columns as they are shown.
struct FileListItem {
    std::u16string name;
    std::u16string size;
    std::u16string modified;
    friend bool operator==(const FileListItem&, const FileListItem&) = default;
};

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
