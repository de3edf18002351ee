#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dorimo {

// Why a host file cannot be opened for reading, in the operating system's words ("No such file
// or directory", "Is a directory", "Permission denied"), or nothing when it can. A FIFO, device
// or socket is refused without blocking ("Not a regular file").
std::optional<std::string> WhyUnreadable(const std::filesystem::path& file);

}  // namespace dorimo
