#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "imagefiles/PictureResult.h"
#include "platform/Files.h"

namespace dorimo {

// The largest file read whole: 2 GiB, the reach of a 32-bit file position.
inline constexpr std::int64_t kMaxFileBytes = std::numeric_limits<std::int32_t>::max();

// The content of a regular file named by its handheld path, read at once into a buffer of the
// size the file has when it is opened: bytes appended after that are not read, and a file that
// shrinks meanwhile gives what is left. The fault when the file cannot be opened or read, is not a
// regular file (a FIFO is refused before it can block), or is larger than kMaxFileBytes.
FaultOr<std::vector<std::uint8_t>> ReadFileBytes(std::u16string_view path);
// The same file open for reading, with its size, for a reader that takes only part of it.
FaultOr<std::pair<File, std::size_t>> OpenWholeFile(std::u16string_view path);
// A file open for reading, or why it could not be opened.
FaultOr<File> OpenPictureFileForReading(std::u16string_view path);

}  // namespace dorimo
