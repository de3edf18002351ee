#include "installer/linux/CopyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace carrow {
namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

  private:
    int fd_;
};

bool WriteAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

bool CopyContents(int from, int to) {
    std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!WriteAll(to, buffer.data(), got)) return false;
    }
}

}  // namespace

bool CopyFileOverwriting(const std::filesystem::path& from, const std::filesystem::path& to) {
    const FileDescriptor source(open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat sourceInfo {};
    if (!source.IsOpen() || fstat(source.Get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        return false;
    }
    // Not truncated on opening: whether the target may be replaced is decided by its permission
    // bits, which also holds for root, who may write anything.
    const FileDescriptor target(
        open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644));
    struct stat targetInfo {};
    if (!target.IsOpen() || fstat(target.Get(), &targetInfo) != 0 || !S_ISREG(targetInfo.st_mode) ||
        (targetInfo.st_mode & S_IWUSR) == 0) {
        return false;
    }
    const bool sameFile =
        targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino;
    return !sameFile && ftruncate(target.Get(), 0) == 0 && CopyContents(source.Get(), target.Get());
}

}  // namespace carrow
