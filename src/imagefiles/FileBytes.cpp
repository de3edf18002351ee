#include "imagefiles/FileBytes.h"

#include <cstdint>
#include <limits>
#include <new>

#include "platform/Files.h"

namespace dorimo {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(std::u16string_view path) {
    constexpr std::int64_t kMaxBytes = std::numeric_limits<std::int32_t>::max();
    File file = File::OpenForReading(path);
    if (!file.IsOpen()) return std::nullopt;
    const std::int64_t size = file.Size();
    if (size > kMaxBytes) return std::nullopt;
    try {
        std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
        std::size_t filled = 0;
        // Read until the end rather than trusting the size: the file may be growing or unsized.
        for (;;) {
            if (filled == bytes.size()) {
                if (bytes.size() >= kMaxBytes) return std::nullopt;
                bytes.resize(bytes.size() + 65536);
            }
            const std::size_t got = file.Read(bytes.data() + filled, bytes.size() - filled);
            if (got == 0) break;
            filled += got;
        }
        bytes.resize(filled);
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace dorimo
