/*
 * Copies through a descriptor on the source that is opened first and stays open while the platform
 * routine writes the new target.
 */
#include "installer/linux/CopyFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/ReplaceFile.h"

namespace carrow {

bool CopyFileOverwriting(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int source = dorimo::OpenHostFileForReading(from);
    if (source < 0) return false;
    struct stat sourceInfo {};
    struct stat targetInfo {};
    // Device and inode are compared instead of the paths, so a symbolic or hard link to the source
    // is recognised too. When the target does not exist, stat fails, sameFile is false and the
    // copy goes ahead.
    const bool sameFile = fstat(source, &sourceInfo) == 0 && stat(to.c_str(), &targetInfo) == 0 &&
                          targetInfo.st_dev == sourceInfo.st_dev &&
                          targetInfo.st_ino == sourceInfo.st_ino;
    // The copy replaces the target whole; a read-only target is refused by the replacing itself.
    const bool copied =
        !sameFile && !dorimo::ReplaceHostFileWith(
                         to, [source](int fd) { return dorimo::CopyAllBytes(source, fd); },
                         dorimo::ReplaceOptions::KeepOld());
    close(source);
    return copied;
}

}  // namespace carrow
