/*
 * Tests the write bit of one class only, owner first, so mode 0577 is read-only for its owner
 * although group and others may write.
 */
#include "platform/FilePermissions.h"

#include <sys/stat.h>
#include <unistd.h>

namespace dorimo {

bool IsReadOnly(std::uint32_t mode, std::uint32_t ownerId, std::uint32_t groupId) {
    if (ownerId == geteuid()) return (mode & S_IWUSR) == 0;
    if (groupId == getegid()) return (mode & S_IWGRP) == 0;
    return (mode & S_IWOTH) == 0;
}

}  // namespace dorimo
