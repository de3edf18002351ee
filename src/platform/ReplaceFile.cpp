#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include "platform/DevicePaths.h"
#include "platform/FilePermissions.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

// Room for the dot and the random suffix within the host's longest name.
constexpr std::size_t kLongestKeptName = 200;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

std::error_code WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return LastError();
        if (written == 0) return std::make_error_code(std::errc::no_space_on_device);
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

// A new hidden file beside `file` with an unguessable name, created with `mode` (less the umask).
int CreateTemporaryBeside(const fs::path& file, mode_t mode, std::string& temporary) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const std::string name = file.filename().native().substr(0, kLongestKeptName);
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[20];
        std::snprintf(suffix, sizeof suffix, ".%08x%08x", random(), random());
        temporary = (folder / ("." + name + suffix)).native();
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// So that the rename itself survives a crash; once it is done a failure here cannot be undone.
void SyncFolderOf(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// What stops the replacement before anything is written; a missing file stops nothing.
std::error_code CheckOldFile(const struct stat* old, const ReplaceOptions& options) {
    if (old == nullptr) return {};
    if (S_ISDIR(old->st_mode)) return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(old->st_mode)) return std::make_error_code(std::errc::invalid_argument);
    if (options.refuseReadOnly && IsReadOnly(old->st_mode, old->st_uid, old->st_gid)) {
        return std::make_error_code(std::errc::permission_denied);
    }
    return {};
}

// The mode to force on the new file, if any: the one asked for, else the old file's.
std::optional<mode_t> ForcedMode(const struct stat* old, const ReplaceOptions& options) {
    if (options.mode) return static_cast<mode_t>(*options.mode & 07777);
    if (old != nullptr) return old->st_mode & 07777;
    return std::nullopt;
}

}  // namespace

std::error_code ReplaceHostFileWith(const fs::path& file, const ContentWriter& write,
                                    const ReplaceOptions& options) {
    struct stat info {};
    const struct stat* old = stat(file.c_str(), &info) == 0 ? &info : nullptr;
    if (std::error_code refused = CheckOldFile(old, options)) return refused;

    const std::optional<mode_t> mode = ForcedMode(old, options);
    std::string temporary;
    const int fd = CreateTemporaryBeside(file, mode.value_or(0666), temporary);
    if (fd < 0) return LastError();
    std::error_code error;
    if (mode && fchmod(fd, *mode) != 0) error = LastError();  // past the umask
    if (!error) error = write(fd);
    if (!error && fsync(fd) != 0) error = LastError();
    if (close(fd) != 0 && !error) error = LastError();
    if (!error && rename(temporary.c_str(), file.c_str()) != 0) error = LastError();
    if (error) {
        unlink(temporary.c_str());
        return error;
    }
    SyncFolderOf(file);
    return {};
}

std::error_code ReplaceHostFileContents(const fs::path& file, std::span<const std::uint8_t> bytes,
                                        const ReplaceOptions& options) {
    return ReplaceHostFileWith(
        file, [bytes](int fd) { return WriteAll(fd, bytes); }, options);
}

std::error_code ReplaceFileContents(std::u16string_view devicePath,
                                    std::span<const std::uint8_t> bytes,
                                    const ReplaceOptions& options) {
    const fs::path file = devicepaths::ToHost(devicePath);
    ReplaceOptions chosen = options;
    if (devicepaths::InRuntimeFolder(file)) chosen.mode = kOwnerOnlyMode;
    return ReplaceHostFileContents(file, bytes, chosen);
}

}  // namespace dorimo
