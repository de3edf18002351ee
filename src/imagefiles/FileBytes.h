#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace dorimo {

// The whole content of a file named by its handheld path; nothing when it cannot be opened or
// read, or is larger than the readers accept (2 GiB, the reach of a 32-bit file position).
std::optional<std::vector<std::uint8_t>> ReadFileBytes(std::u16string_view path);

}  // namespace dorimo
