#pragma once

#include <cstdint>

namespace dorimo {

// The handheld's read-only attribute on the host: the permission bits give the class of user we
// are (owner, group, others) no write permission. The bits decide, also for root, who could
// write the file anyway: a file someone made read-only stays so whoever runs the program.
bool IsReadOnly(std::uint32_t mode, std::uint32_t ownerId, std::uint32_t groupId);

}  // namespace dorimo
