#include "imagefiles/SafeFileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/DevicePaths.h"

namespace dorimo {

namespace {

bool WriteAll(int fd, const std::uint8_t* data, std::size_t count) {
    while (count > 0) {
        const ssize_t done = write(fd, data, count);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        count -= static_cast<std::size_t>(done);
    }
    return true;
}

// A new hidden file beside the target, created exclusively so no other file is ever reused.
int CreateTemporaryBeside(const std::filesystem::path& target, std::string& name) {
    const std::string folder = target.parent_path().string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/.qkdr_temp_" + std::to_string(getpid()) + "_" + std::to_string(attempt) +
               ".bin";
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void FlushFolder(const std::filesystem::path& target) {
    const int fd = open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);  // the rename is done; a failed flush of the folder cannot be undone here
    close(fd);
}

}  // namespace

bool ReplaceFileContents(std::u16string_view path, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path target = devicepaths::ToHost(path);
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || access(target.c_str(), W_OK) != 0)) return false;

    std::string temporary;
    const int fd = CreateTemporaryBeside(target, temporary);
    if (fd < 0) return false;
    bool ok = (!exists || fchmod(fd, old.st_mode & 07777) == 0) &&
              WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    FlushFolder(target);
    return true;
}

}  // namespace dorimo
