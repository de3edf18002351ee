#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dorimo {

// Starts `program` with `arguments` (not counting the program itself) in `workingFolder` (ours
// when empty) and returns without waiting; true when the program started. No shell is involved,
// so an argument is passed as it is whatever characters it holds. A program name without '/' is
// looked up in PATH. The program runs in a session of its own with no signal blocked or ignored,
// and is reaped when it ends.
bool StartProgram(const std::filesystem::path& program, std::span<const std::string> arguments,
                  const std::filesystem::path& workingFolder = {});

// The executable `name` in PATH, or nothing when it is not installed.
std::optional<std::filesystem::path> FindProgram(std::string_view name);

}  // namespace dorimo
