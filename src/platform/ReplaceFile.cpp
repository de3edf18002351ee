#include "platform/ReplaceFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/DevicePaths.h"
#include "platform/FilePermissions.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kLeftoverAgeSeconds = 60 * 60;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

std::error_code Refusal(std::errc reason) {
    return std::make_error_code(reason);
}

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // The content is flushed before the rename, so closing has nothing left to report.
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

  private:
    int fd_;
};

std::string RandomTemporaryName() {
    static std::random_device random;
    char name[64];
    std::snprintf(name, sizeof name, "%.*s%08x%08x", int(kTemporaryPrefix.size()),
                  kTemporaryPrefix.data(), random(), random());
    return name;
}

// A new temporary file in `folder`, locked for as long as this run holds it open (until it has its
// final name), so that a sweep of leftovers never takes it. Open for reading too, so that a writer
// may check what it wrote.
int CreateTemporaryIn(int folder, mode_t mode, std::string& name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = RandomTemporaryName();
        const int fd =
            openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        struct stat info {};
        // A sweep between the creation and the lock has removed it: make another.
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &info) == 0 && info.st_nlink == 0) {
            close(fd);
            continue;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

bool OlderThanAnHour(const struct stat& info) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count() - info.st_mtim.tv_sec >
           kLeftoverAgeSeconds;
}

// Whether a temporary file's writer has gone: nobody holds its lock (kept by the sweep until the
// file is removed), or it is old where locks cannot tell.
bool RemoveIfLeftover(int folder, const char* name) {
    const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool leftover = false;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid()) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            leftover = true;
        } else if (errno != EWOULDBLOCK) {
            leftover = OlderThanAnHour(info);
        }
    }
    if (leftover) unlinkat(folder, name, 0);
    close(fd);
    return leftover;
}

void SweepFolder(int folder) {
    const int listed = dup(folder);
    if (listed < 0) return;
    DIR* entries = fdopendir(listed);
    if (entries == nullptr) {
        close(listed);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        if (std::string_view(entry->d_name).starts_with(kTemporaryPrefix)) {
            RemoveIfLeftover(folder, entry->d_name);
        }
    }
    closedir(entries);
}

// Once per folder and run: the first write there is the run's start as far as the folder goes.
void SweepOnFirstWrite(int folder) {
    static std::mutex mutex;
    static std::set<std::pair<dev_t, ino_t>> swept;
    struct stat info {};
    if (fstat(folder, &info) != 0) return;
    {
        std::lock_guard lock(mutex);
        if (!swept.insert({info.st_dev, info.st_ino}).second) return;
    }
    SweepFolder(folder);
}

// A link we may write through: our own, naming an existing regular file in the program's places.
std::error_code FollowLink(const fs::path& link, const struct stat& linkInfo, fs::path& target) {
    if (linkInfo.st_uid != geteuid()) return Refusal(std::errc::too_many_symbolic_link_levels);
    std::error_code error;
    target = fs::canonical(link, error);
    if (error || devicepaths::ToDevice(target).empty()) {
        return Refusal(std::errc::too_many_symbolic_link_levels);
    }
    return {};
}

// What stops the replacement before anything is written; a missing file stops nothing.
std::error_code CheckOldFile(const struct stat& old) {
    if (S_ISDIR(old.st_mode)) return Refusal(std::errc::is_a_directory);
    if (!S_ISREG(old.st_mode)) return Refusal(std::errc::invalid_argument);
    if (old.st_uid != geteuid() || IsReadOnly(old.st_mode, old.st_uid, old.st_gid)) {
        return Refusal(std::errc::permission_denied);
    }
    return {};
}

// What stops an existing file (`info`, not following a link) being replaced. A link we may write
// through leaves the file it names in `target` and `info`.
std::error_code CheckExistingFile(const fs::path& file, struct stat& info, fs::path& target) {
    if (S_ISLNK(info.st_mode)) {
        if (std::error_code refused = FollowLink(file, info, target)) return refused;
        if (stat(target.c_str(), &info) != 0) return LastError();
    }
    return CheckOldFile(info);
}

// The mode to force on the new file, if any: the one asked for, else the old file's.
std::optional<mode_t> ForcedMode(const struct stat* old, const ReplaceOptions& options) {
    if (options.mode) return static_cast<mode_t>(*options.mode & 0777);
    if (old != nullptr) return old->st_mode & 0777;
    return std::nullopt;
}

// The temporary file takes the final name: over an old file, or only where there is none.
std::error_code PutInPlace(int folder, const std::string& temporary, const std::string& name,
                           bool mayReplace) {
    if (mayReplace) {
        return renameat(folder, temporary.c_str(), folder, name.c_str()) == 0 ? std::error_code()
                                                                              : LastError();
    }
    if (renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return LastError();
    // Without RENAME_NOREPLACE here, a hard link refuses an existing name just as well.
    if (linkat(folder, temporary.c_str(), folder, name.c_str(), 0) != 0) return LastError();
    unlinkat(folder, temporary.c_str(), 0);
    return {};
}

std::error_code WriteTemporary(int fd, const ContentWriter& write, std::optional<mode_t> mode) {
    if (mode && fchmod(fd, *mode) != 0) return LastError();  // past the umask
    if (std::error_code error = write(fd)) return error;
    if (fsync(fd) != 0) return LastError();
    return {};
}

std::error_code ReplaceResolved(const fs::path& file, const struct stat* old,
                                const ContentWriter& write, const ReplaceOptions& options) {
    const fs::path folderPath = file.has_parent_path() ? file.parent_path() : ".";
    const std::string name = file.filename().native();
    Descriptor folder(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen()) return LastError();
    SweepOnFirstWrite(folder.Get());

    const std::optional<mode_t> mode = ForcedMode(old, options);
    std::string temporary;
    Descriptor fd(CreateTemporaryIn(folder.Get(), mode.value_or(0666), temporary));
    if (!fd.IsOpen()) return LastError();
    std::error_code error = WriteTemporary(fd.Get(), write, mode);
    // Still open, so still locked: another run's sweep takes it for a leftover once it is closed.
    if (!error) error = PutInPlace(folder.Get(), temporary, name, options.mayReplace);
    if (error) {
        unlinkat(folder.Get(), temporary.c_str(), 0);
        return error;
    }
    // So that the rename itself survives a crash; once it is done a failure cannot be undone.
    fsync(folder.Get());
    return {};
}

}  // namespace

std::error_code WriteAllBytes(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return LastError();
        if (written == 0) return Refusal(std::errc::no_space_on_device);
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code CopyAllBytes(int from, int to) {
    std::vector<std::uint8_t> buffer(1 << 16);
    for (;;) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return LastError();
        if (got == 0) return {};
        if (auto error = WriteAllBytes(to, std::span(buffer).first(std::size_t(got)))) return error;
    }
}

std::error_code ReplaceHostFileWith(const fs::path& file, const ContentWriter& write,
                                    const ReplaceOptions& options) {
    if (!file.has_filename()) return Refusal(std::errc::is_a_directory);
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0) {
        if (errno != ENOENT) return LastError();
        return ReplaceResolved(file, nullptr, write, options);
    }
    if (!options.mayReplace) return Refusal(std::errc::file_exists);
    fs::path target = file;
    if (std::error_code refused = CheckExistingFile(file, info, target)) return refused;
    return ReplaceResolved(target, &info, write, options);
}

std::error_code ReplaceHostFileContents(const fs::path& file, std::span<const std::uint8_t> bytes,
                                        const ReplaceOptions& options) {
    return ReplaceHostFileWith(
        file, [bytes](int fd) { return WriteAllBytes(fd, bytes); }, options);
}

std::error_code ReplaceFileWith(std::u16string_view devicePath, const ContentWriter& write,
                                const ReplaceOptions& options) {
    const fs::path file = devicepaths::ToHost(devicePath);
    if (file.empty()) return Refusal(std::errc::illegal_byte_sequence);  // names no host file
    ReplaceOptions chosen = options;
    if (devicepaths::InRuntimeFolder(file)) chosen.mode = kOwnerOnlyMode;
    return ReplaceHostFileWith(file, write, chosen);
}

std::error_code ReplaceFileContents(std::u16string_view devicePath,
                                    std::span<const std::uint8_t> bytes,
                                    const ReplaceOptions& options) {
    return ReplaceFileWith(
        devicePath, [bytes](int fd) { return WriteAllBytes(fd, bytes); }, options);
}

std::error_code CheckReplaceable(std::u16string_view devicePath) {
    const fs::path file = devicepaths::ToHost(devicePath);
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0) return LastError();
    fs::path target = file;
    return CheckExistingFile(file, info, target);
}

void RemoveLeftoverTemporaries(const fs::path& folder) {
    Descriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen()) SweepFolder(fd.Get());
}

}  // namespace dorimo
