/*
 * Carries out the handheld's file operations with Linux system calls. Paths given in handheld form
 * go through devicepaths::ToHost first, and what the host reports is turned back into handheld
 * terms: ticks, attribute bits and wide names. Failures come back as false, -1, an empty result or
 * a short count, not as exceptions thrown here. Moving a file tries an atomic rename first and
 * falls back to a link or a full copy, depending on why the rename failed.
 */
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/DevicePaths.h"
#include "platform/FilePermissions.h"
#include "platform/FileTicks.h"
#include "platform/NameMatch.h"
#include "platform/ReplaceFile.h"
#include "platform/Utf8.h"

namespace dorimo {
namespace {

std::string HostPath(std::u16string_view devicePath) {
    return devicepaths::ToHost(devicePath).native();
}

std::int64_t ToTicks(const statx_timestamp& time) {
    return TicksOfTime(time.tv_sec, time.tv_nsec);
}

// A zero time means "leave this time as it is", as the handheld's call has it.
timespec ToTimespec(std::int64_t ticks) {
    if (ticks == 0) return {0, UTIME_OMIT};
    // For example, 116444736005000000 ticks are 11644473600 whole seconds and 5000000 ticks over,
    // which gives second 0 of 1970 and 500000000 nanoseconds.
    const UnixTime time = TimeOfTicks(ticks);
    return {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)};
}

bool StatxAt(int folder, const char* path, struct statx& info) {
    return statx(folder, path, 0, STATX_BASIC_STATS | STATX_BTIME, &info) == 0;
}

FileTimes TimesOf(const struct statx& info) {
    // statx succeeds even where no birth time is kept; only the returned mask tells whether
    // stx_btime was filled in.
    const bool hasBirth = (info.stx_mask & STATX_BTIME) != 0;
    return {ToTicks(hasBirth ? info.stx_btime : info.stx_ctime), ToTicks(info.stx_atime),
            ToTicks(info.stx_mtime)};
}

std::uint32_t AttributesOf(std::string_view name, const struct statx& info) {
    std::uint32_t attributes = 0;
    if (S_ISDIR(info.stx_mode)) {
        attributes |= kAttributeDirectory;
        // A mount point stands for removable media, which the handheld marks temporary.
        if (info.stx_attributes & info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) {
            attributes |= kAttributeTemporary;
        }
    }
    if (name.starts_with('.')) attributes |= kAttributeHidden;
    if (IsReadOnly(info.stx_mode, info.stx_uid, info.stx_gid)) attributes |= kAttributeReadOnly;
    // Normal stands alone, for an entry with no other bit: a writable "a.jpg" gives 0x80, a
    // read-only ".a.jpg" gives 0x02 | 0x01 = 0x03.
    return attributes != 0 ? attributes : kAttributeNormal;
}

bool StatPath(const std::string& path, struct stat& info) {
    return stat(path.c_str(), &info) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    // Inode numbers are unique only within one file system, so the device has to match too.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

class OpenSource {
  public:
    explicit OpenSource(const std::string& path) : fd_(OpenHostFileForReading(path)) {}
    ~OpenSource() {
        if (fd_ >= 0) close(fd_);
    }
    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }

  private:
    int fd_;
};

// Across file systems: a complete, flushed copy under the new name (never over another file), with
// the source's mode and write time; the source goes only after that.
bool MoveByCopy(const std::string& from, const std::string& to) {
    const OpenSource source(from);
    struct stat info {};
    if (!source.IsOpen() || fstat(source.Get(), &info) != 0) return false;
    const auto copy = [&](int fd) {
        // Set after the bytes are copied, because writing would change the write time again. The
        // access time is left alone.
        const timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
        if (std::error_code error = CopyAllBytes(source.Get(), fd)) return error;
        return futimens(fd, times) == 0 ? std::error_code()
                                        : std::error_code(errno, std::generic_category());
    };
    // The mask keeps the nine permission bits and drops set-user-ID, set-group-ID and sticky. In
    // the runtime folder the source's mode is ignored, as files there are owner-only.
    const mode_t mode = devicepaths::InRuntimeFolder(to) ? kOwnerOnlyMode : (info.st_mode & 0777);
    const ReplaceOptions options = ReplaceOptions::Exactly(mode).NotReplacing();
    if (ReplaceHostFileWith(to, copy, options)) return false;
    // When the source cannot be removed, the new copy is deleted again, so that a failed move does
    // not leave the file under both names.
    if (unlink(from.c_str()) == 0) return true;
    unlink(to.c_str());
    return false;
}

// For file systems without RENAME_NOREPLACE: a hard link fails on an existing name just as well.
bool MoveByLink(const std::string& from, const std::string& to) {
    // For a moment both names lead to the same file; removing the old one completes the move, and
    // if that fails the new name is taken back.
    if (link(from.c_str(), to.c_str()) == 0) {
        if (unlink(from.c_str()) == 0) return true;
        unlink(to.c_str());
        return false;
    }
    if (errno == EEXIST) return false;
    // No hard links here either (folders, some removable media): check, then rename.
    struct stat existing {};
    // lstat does not follow links, so even a broken link counts as an existing target. Only ENOENT
    // proves the name free; any other error refuses the move.
    if (lstat(to.c_str(), &existing) == 0 || errno != ENOENT) return false;
    return rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

int OpenHostFileForReading(const std::filesystem::path& file) {
    // Decided before opening: opening a FIFO waits for a writer, and a device may act on it.
    struct stat before {};
    if (stat(file.c_str(), &before) != 0) return -1;
    if (!S_ISREG(before.st_mode)) {
        errno = S_ISDIR(before.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    // O_NONBLOCK matters if a FIFO has taken the file's place since stat: the open then returns at
    // once, and the comparison below rejects it.
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat opened {};
    if (fd >= 0 && (fstat(fd, &opened) != 0 || !SameFile(before, opened))) {
        close(fd);
        errno = EINVAL;  // swapped for something else meanwhile
        return -1;
    }
    return fd;
}

File File::OpenForReading(std::u16string_view devicePath) {
    return File(OpenHostFileForReading(devicepaths::ToHost(devicePath)));
}

File::File(File&& other) noexcept : fd_(other.fd_) {
    // The moved-from object must give up the descriptor, or both destructors would close the same
    // number.
    other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

File::~File() {
    if (fd_ >= 0) close(fd_);
}

std::size_t File::Read(void* into, std::size_t count) {
    if (fd_ < 0) return 0;
    auto* bytes = static_cast<std::uint8_t*>(into);
    std::size_t total = 0;
    // read() may deliver less than asked, so the loop goes on until the count is met: 60 and then
    // 40 bytes make a request for 100. An interrupted call is repeated; an error after 60 bytes
    // returns those 60.
    while (total < count) {
        const ssize_t got = read(fd_, bytes + total, count - total);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

bool File::Seek(std::int64_t position) {
    return fd_ >= 0 && position >= 0 && lseek(fd_, position, SEEK_SET) == position;
}

std::int64_t File::Position() const {
    return fd_ >= 0 ? lseek(fd_, 0, SEEK_CUR) : -1;
}

std::int64_t File::Size() const {
    struct stat info {};
    return fd_ >= 0 && fstat(fd_, &info) == 0 ? info.st_size : -1;
}

std::uint32_t File::Permissions() const {
    struct stat info {};
    return fd_ >= 0 && fstat(fd_, &info) == 0 ? info.st_mode & 0777 : 0;
}

bool File::Close() {
    if (fd_ < 0) return false;
    const int fd = fd_;
    // Cleared before closing, so that the destructor does not close the number a second time, even
    // if close() reports an error.
    fd_ = -1;
    return close(fd) == 0;
}

struct FileFinder::State {
    DIR* folder = nullptr;
    std::u16string pattern;
    ~State() {
        if (folder != nullptr) closedir(folder);
    }
};

FileFinder::FileFinder(std::u16string_view devicePattern) : state_(std::make_unique<State>()) {
    // Splits after the last separator: "\My Documents\*.jpg" becomes the folder "\My Documents\"
    // and the pattern "*.jpg". A pattern without a separator searches "\". One that ends in a
    // separator leaves no pattern, so the folder is not opened and Next finds nothing.
    const std::size_t split = devicePattern.find_last_of(u"\\/");
    const std::u16string_view folder =
        split == std::u16string_view::npos ? u"\\" : devicePattern.substr(0, split + 1);
    state_->pattern = devicePattern.substr(split == std::u16string_view::npos ? 0 : split + 1);
    if (!state_->pattern.empty()) state_->folder = opendir(HostPath(folder).c_str());
}

FileFinder::~FileFinder() = default;

std::optional<FoundFile> FileFinder::Next() {
    if (state_->folder == nullptr) return std::nullopt;
    while (const dirent* entry = readdir(state_->folder)) {
        const std::string_view hostName = entry->d_name;
        if (hostName == "." || hostName == "..") continue;
        std::u16string name = FromHostName(hostName);
        // Matching comes before statx, which spares a system call for each entry that does not
        // match.
        if (!MatchesWildcard(name, state_->pattern)) continue;
        struct statx info {};
        if (!StatxAt(dirfd(state_->folder), entry->d_name, info)) continue;  // a broken link
        return FoundFile{std::move(name), AttributesOf(hostName, info),
                         static_cast<std::int64_t>(info.stx_size), TimesOf(info)};
    }
    return std::nullopt;
}

bool FileExists(std::u16string_view devicePath) {
    struct stat info {};
    return StatPath(HostPath(devicePath), info) && !S_ISDIR(info.st_mode);
}

bool FolderExists(std::u16string_view devicePath) {
    struct stat info {};
    return StatPath(HostPath(devicePath), info) && S_ISDIR(info.st_mode);
}

bool CreateFolder(std::u16string_view devicePath) {
    // The process's umask reduces the mode. The call fails when the name already exists or the
    // parent folder is missing.
    return mkdir(HostPath(devicePath).c_str(), 0777) == 0;
}

bool DeleteFile(std::u16string_view devicePath) {
    return unlink(HostPath(devicePath).c_str()) == 0;
}

bool MoveFile(std::u16string_view fromDevicePath, std::u16string_view toDevicePath) {
    const std::string from = HostPath(fromDevicePath);
    const std::string to = HostPath(toDevicePath);
    // RENAME_NOREPLACE makes the check for an existing target and the rename one atomic step.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // EXDEV means that the two paths lie on different file systems. The next three can mean that
    // the kernel or file system does not support the flag. Other errors, such as EEXIST for a
    // taken name, are final.
    switch (errno) {
        case EXDEV:
            return MoveByCopy(from, to);
        case EINVAL:
        case ENOSYS:
        case ENOTSUP:
            return MoveByLink(from, to);
        default:
            return false;
    }
}

std::optional<FileTimes> GetFileTimes(std::u16string_view devicePath) {
    struct statx info {};
    if (!StatxAt(AT_FDCWD, HostPath(devicePath).c_str(), info)) return std::nullopt;
    return TimesOf(info);
}

bool SetFileTimes(std::u16string_view devicePath, const FileTimes& times) {
    const timespec hostTimes[2] = {ToTimespec(times.lastAccess), ToTimespec(times.lastWrite)};
    return utimensat(AT_FDCWD, HostPath(devicePath).c_str(), hostTimes, 0) == 0;
}

std::optional<std::int64_t> GetFileSize(std::u16string_view devicePath) {
    struct stat info {};
    if (!StatPath(HostPath(devicePath), info) || S_ISDIR(info.st_mode)) return std::nullopt;
    return info.st_size;
}

// The directory is read in large pieces with getdents64, each entry's facts with statx asking for
// the type, size and last-write time alone.
constexpr std::size_t kScanBuffer = std::size_t{64} << 10;

FolderScan::FolderScan(std::u16string_view deviceFolder)
    : folder_(open(HostPath(deviceFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // Allocated only for an opened folder; Next returns before touching the buffer otherwise.
    // Plain new[] leaves the 64 KiB uninitialised, as getdents64 fills what is read.
    if (folder_ >= 0) buffer_.reset(new char[kScanBuffer]);
}

FolderScan::~FolderScan() {
    if (folder_ >= 0) close(folder_);
}

std::string_view FolderScan::Next() {
    if (folder_ < 0) return {};
    for (;;) {
        // Records vary in length, so d_reclen leads to the next one. With two records of 32 and 24
        // bytes, filled_ is 56 and at_ goes 0, 32, 56, after which the buffer is refilled.
        if (at_ >= filled_) {
            const ssize_t got = getdents64(folder_, buffer_.get(), kScanBuffer);
            if (got <= 0) return {};
            filled_ = static_cast<std::size_t>(got);
            at_ = 0;
        }
        const auto* entry = reinterpret_cast<const dirent64*>(buffer_.get() + at_);
        at_ += entry->d_reclen;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Points into buffer_, where a later refill overwrites it. Stat relies on name_ and type_,
        // so it may be called only after Next has returned a name.
        name_ = entry->d_name;
        type_ = entry->d_type;
        return name;
    }
}

std::optional<FolderScan::SizeAndTime> FolderScan::Stat() const {
    // A known folder is answered without a system call. The directory may also give a link or an
    // unknown type, so the mode is checked again after statx, which follows links.
    if (type_ == DT_DIR) return std::nullopt;
    struct statx info {};
    if (statx(folder_, name_, 0, STATX_TYPE | STATX_SIZE | STATX_MTIME, &info) != 0 ||
        S_ISDIR(info.stx_mode)) {
        return std::nullopt;
    }
    return SizeAndTime{static_cast<std::int64_t>(info.stx_size), ToTicks(info.stx_mtime)};
}

}  // namespace dorimo
