#include "platform/ReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dorimo {

std::optional<std::string> WhyUnreadable(const std::filesystem::path& file) {
    // O_NONBLOCK: a FIFO given by mistake must not hang the check.
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat info {};
    const bool statted = fstat(fd, &info) == 0;
    const int error = errno;
    close(fd);
    if (!statted) return std::strerror(error);
    if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(info.st_mode)) return std::string("Not a regular file");
    return std::nullopt;
}

}  // namespace dorimo
