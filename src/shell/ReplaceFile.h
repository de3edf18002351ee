#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace dorimo {

// Makes `bytes` the whole content of `file`: they go to a temporary file beside it, created with
// owner-only permissions and flushed to the storage, which is then renamed over the old file. A
// crash or a full disk leaves the old content or the new one, never a mix; on failure the old
// file is untouched and the temporary file removed.
std::error_code ReplaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

}  // namespace dorimo
