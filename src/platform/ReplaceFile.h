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

// Every temporary file the suite makes starts with this, so that its leftovers are known as ours.
inline constexpr std::string_view kTemporaryPrefix = ".dorimo-tmp-";

struct ReplaceOptions {
    // The permission bits of the new file. Without them the file keeps the old one's (less the
    // set-user, set-group and sticky bits), and a new file gets the usual ones (0666 less the
    // umask).
    std::optional<std::uint32_t> mode;
    // False: an existing name (a file, a folder, a link, even a dangling one) is never replaced;
    // the new file appears whole under the name or not at all (file_exists).
    bool mayReplace = true;

    static ReplaceOptions KeepOld() { return {}; }
    static ReplaceOptions Exactly(std::uint32_t bits) { return {bits, true}; }
    static ReplaceOptions OwnerOnly() { return Exactly(kOwnerOnlyMode); }
    ReplaceOptions NotReplacing() const { return {mode, false}; }
};

// Writes the whole new content into `fd`, a new empty file open for reading and writing.
using ContentWriter = std::function<std::error_code(int fd)>;

// Gives a host file new content, creating it if need be, so that a crash, a full disk or any
// other failure leaves the old content or the new one, never a mix. The content goes to a new
// temporary file beside it (kTemporaryPrefix and a random name, created exclusively, never
// through a link), which is flushed, given its mode and renamed over the old one; then the folder
// is flushed. On failure the old file is untouched, the temporary file removed, and the error
// says why. Refused, and left as they are: a folder (is_a_directory), anything but a regular file
// (invalid_argument), a read-only file or one of another user (permission_denied). A symbolic
// link is followed only when it is our own and names an existing file in one of the program's
// places (the storage root, cards, its own folders, "\windows\"); any other link is refused
// (too_many_symbolic_link_levels). The first write into a folder in a run removes the leftovers
// of our own earlier runs there (RemoveLeftoverTemporaries).
std::error_code ReplaceHostFileWith(const std::filesystem::path& file, const ContentWriter& write,
                                    const ReplaceOptions& options);
std::error_code ReplaceHostFileContents(const std::filesystem::path& file,
                                        std::span<const std::uint8_t> bytes,
                                        const ReplaceOptions& options);
// The same for a handheld path; files in "\windows\" are owner-only whatever the options say.
std::error_code ReplaceFileWith(std::u16string_view devicePath, const ContentWriter& write,
                                const ReplaceOptions& options);
std::error_code ReplaceFileContents(std::u16string_view devicePath,
                                    std::span<const std::uint8_t> bytes,
                                    const ReplaceOptions& options);

// What the routine refuses about replacing an existing file (above), or the error of looking it
// up: a file that another one takes the place of (encrypt, decrypt) is deleted only under the
// same rules.
std::error_code CheckReplaceable(std::u16string_view devicePath);

// Writes all bytes to `fd`, looping over short writes.
std::error_code WriteAllBytes(int fd, std::span<const std::uint8_t> bytes);
// Copies what is left to read from `from` into `to`: the content of a copy.
std::error_code CopyAllBytes(int from, int to);

// Removes our temporary files in `folder` whose writer has gone: those no running writer holds
// locked, and those older than an hour where locks cannot tell. Another user's files, and
// anything that is not a regular file, stay.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder);

}  // namespace dorimo
