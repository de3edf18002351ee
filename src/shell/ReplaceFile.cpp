/*
 * Replaces a file so that its name leads to either the old contents or the complete new ones. The
 * bytes go to a temporary file, which is synced and closed before a rename puts it in place. The
 * first error skips the remaining steps, removes the temporary file and is returned.
 */
#include "shell/ReplaceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace dorimo {
namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

std::error_code WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return LastError();
        // Without this, a write that takes nothing would repeat forever.
        if (written == 0) return std::make_error_code(std::errc::no_space_on_device);
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

// So that the rename itself survives a crash.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure here is not reported, as the new file is already in place.
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

std::error_code ReplaceFile(const std::filesystem::path& file,
                            std::span<const std::uint8_t> bytes) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // In the target's own folder, because rename cannot cross file systems.
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return LastError();
    std::error_code error = WriteAll(fd, bytes);
    if (!error && fsync(fd) != 0) error = LastError();
    // Closes even after a failure, but keeps the earlier error.
    if (close(fd) != 0 && !error) error = LastError();
    if (!error && rename(temporary.c_str(), file.c_str()) != 0) error = LastError();
    if (error) {
        unlink(temporary.c_str());
        return error;
    }
    SyncFolder(folder);
    return {};
}

}  // namespace dorimo
