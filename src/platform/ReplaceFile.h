#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

namespace dorimo {

inline constexpr std::uint32_t kOwnerOnlyMode = 0600;

struct ReplaceOptions {
    // The permission bits of the new file. Without them the file keeps the old one's, and a new
    // file gets the usual ones (0666 less the umask).
    std::optional<std::uint32_t> mode;
    // Refuse a file that reads as read-only (IsReadOnly) with permission_denied.
    bool refuseReadOnly = false;

    static ReplaceOptions KeepOld() { return {}; }
    static ReplaceOptions Exactly(std::uint32_t bits) { return {bits, false}; }
    static ReplaceOptions OwnerOnly() { return Exactly(kOwnerOnlyMode); }
    ReplaceOptions RefusingReadOnly() const { return {mode, true}; }
};

// Writes the whole new content into `fd`, a new empty file open for writing.
using ContentWriter = std::function<std::error_code(int fd)>;

// Gives a host file new content, creating it if need be, so that a crash, a full disk or any
// other failure leaves the old content or the new one, never a mix: the content goes to a hidden
// temporary file beside it, which is flushed to the storage and renamed over the old one. A
// folder is refused (is_a_directory). On failure the old file is untouched, the temporary file
// removed, and the error says why.
std::error_code ReplaceHostFileWith(const std::filesystem::path& file, const ContentWriter& write,
                                    const ReplaceOptions& options);
std::error_code ReplaceHostFileContents(const std::filesystem::path& file,
                                        std::span<const std::uint8_t> bytes,
                                        const ReplaceOptions& options);
// The same for a handheld path; files in "\windows\" are owner-only whatever the options say.
std::error_code ReplaceFileContents(std::u16string_view devicePath,
                                    std::span<const std::uint8_t> bytes,
                                    const ReplaceOptions& options);

}  // namespace dorimo
