#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace dorimo {

// The largest file read whole: 2 GiB, the reach of a 32-bit file position.
inline constexpr std::int64_t kMaxFileBytes = std::numeric_limits<std::int32_t>::max();

// The content of a regular file named by its handheld path, read at once into a buffer of the
// size the file has when it is opened: bytes appended after that are not read, and a file that
// shrinks meanwhile gives what is left. Nothing when the file cannot be opened or read, is not a
// regular file (a FIFO is refused before it can block), or is larger than kMaxFileBytes.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(std::u16string_view path);

// The same content in memory of its own, for readers that only look at it: unlike a vector's
// it is not zeroed before the read, and from 2 MiB on it lies on huge pages where the system
// has them, so a large file costs a few page faults instead of one per 4 KiB.
class FileContent {
  public:
    FileContent() = default;
    FileContent(FileContent&& other) noexcept;
    FileContent& operator=(FileContent&& other) noexcept;
    ~FileContent();

    std::span<const std::uint8_t> bytes() const { return {base_, size_}; }

  private:
    friend std::optional<FileContent> ReadFileContent(std::u16string_view path);
    std::uint8_t* base_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
};
std::optional<FileContent> ReadFileContent(std::u16string_view path);

}  // namespace dorimo
