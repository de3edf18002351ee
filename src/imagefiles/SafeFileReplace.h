#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace dorimo {

// Gives the file at a handheld path exactly these bytes, creating it if need be, so that a
// failure at any point leaves the old file as it was: the bytes go to a temporary file in the
// same folder, which is flushed and then renamed over the old one. The new file keeps the old
// one's permissions. A file without write permission (read-only) is refused, as is a folder.
bool ReplaceFileContents(std::u16string_view path, std::span<const std::uint8_t> bytes);

}  // namespace dorimo
