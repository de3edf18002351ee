#include "installer/linux/AppPaths.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "installer/linux/HostFolders.h"
#include "installer/linux/ProfileString.h"

namespace carrow {
namespace {

// The registry value the list stands for holds at most 500 bytes.
constexpr std::size_t kAppPathBuffer = 500;

// Only absolute paths: the manager is started in another working folder, where a relative one
// would name something else.
bool IsExecutableFile(const std::filesystem::path& program) {
    std::error_code error;
    return program.is_absolute() && std::filesystem::is_regular_file(program, error) &&
           access(program.c_str(), X_OK) == 0;
}

std::optional<std::filesystem::path> FromAppPathsList() {
    const std::filesystem::path program = ReadProfileString(
        ConfigHome() / "carrow" / "app-paths.ini", "App Paths", "CEAPPMGR.EXE", "", kAppPathBuffer);
    if (IsExecutableFile(program)) return program;
    return std::nullopt;
}

// Empty and relative PATH entries are skipped: they would find a program in whatever folder the
// installer was started from.
std::optional<std::filesystem::path> FromSearchPath(std::string_view name) {
    const char* variable = std::getenv("PATH");
    std::string_view entries = variable ? variable : "";
    while (!entries.empty()) {
        const auto colon = entries.find(':');
        const auto program = std::filesystem::path(entries.substr(0, colon)) / name;
        if (IsExecutableFile(program)) return program;
        entries = colon == std::string_view::npos ? "" : entries.substr(colon + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> FindManagerProgram() {
    if (auto listed = FromAppPathsList()) return listed;
    return FromSearchPath("ceappmgr");
}

}  // namespace carrow
