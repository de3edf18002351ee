#include "platform/ReadableFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Files.h"

namespace dorimo {

std::optional<std::string> WhyUnreadable(const std::filesystem::path& file) {
    const int fd = OpenHostFileForReading(file);
    if (fd >= 0) {
        close(fd);
        return std::nullopt;
    }
    // A FIFO, device or socket is refused before it is opened.
    if (errno == EINVAL) return std::string("Not a regular file");
    return std::strerror(errno);
}

}  // namespace dorimo
