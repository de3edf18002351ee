#include "installer/linux/CopyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <span>

#include "platform/Files.h"
#include "platform/ReplaceFile.h"

namespace carrow {
namespace {

std::error_code CopyContents(int from, int to) {
    std::array<std::uint8_t, 65536> buffer;
    for (;;) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {errno, std::generic_category()};
        if (got == 0) return {};
        if (auto error = dorimo::WriteAllBytes(to, std::span(buffer).first(std::size_t(got)))) {
            return error;
        }
    }
}

}  // namespace

bool CopyFileOverwriting(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int source = dorimo::OpenHostFileForReading(from);
    if (source < 0) return false;
    struct stat sourceInfo {
    }, targetInfo{};
    const bool sameFile = fstat(source, &sourceInfo) == 0 && stat(to.c_str(), &targetInfo) == 0 &&
                          targetInfo.st_dev == sourceInfo.st_dev &&
                          targetInfo.st_ino == sourceInfo.st_ino;
    // The copy replaces the target whole; a read-only target is refused by the replacing itself.
    const bool copied = !sameFile && !dorimo::ReplaceHostFileWith(
                                         to, [source](int fd) { return CopyContents(source, fd); },
                                         dorimo::ReplaceOptions::KeepOld());
    close(source);
    return copied;
}

}  // namespace carrow
