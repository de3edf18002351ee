/*
 * Opens a file by its path under a size limit and, for ReadFileBytes, loads the content into a
 * vector.
 */
#include "imagefiles/FileBytes.h"

#include <new>
#include <utility>

#include "platform/Files.h"

namespace dorimo {

std::optional<std::pair<File, std::size_t>> OpenWholeFile(std::u16string_view path) {
    File file = File::OpenForReading(path);
    if (!file.IsOpen()) return std::nullopt;
    const std::int64_t size = file.Size();
    // Tested before the cast below, where a negative size would become a huge std::size_t.
    if (size < 0 || size > kMaxFileBytes) return std::nullopt;
    return std::pair{std::move(file), static_cast<std::size_t>(size)};
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(std::u16string_view path) {
    auto open = OpenWholeFile(path);
    if (!open) return std::nullopt;
    try {
        std::vector<std::uint8_t> bytes(open->second);
        // Shrinks the vector to the count actually read, which can be below the size taken at
        // opening.
        bytes.resize(open->first.Read(bytes.data(), bytes.size()));
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace dorimo
