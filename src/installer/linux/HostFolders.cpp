#include "installer/linux/HostFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace carrow {
namespace {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        return found->pw_dir;
    }
    return "/";
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), else the folder under the home folder.
std::filesystem::path XdgFolder(const char* variable, const char* underHome) {
    if (const char* value = std::getenv(variable); value && *value == '/') return value;
    return HomeFolder() / underHome;
}

}  // namespace

std::filesystem::path OwnFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : program.parent_path();
}

std::filesystem::path ConfigHome() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path WindowsFolder() {
    const auto folder = XdgFolder("XDG_CACHE_HOME", ".cache") / "carrow";
    std::error_code ignored;  // a missing temp folder makes the copies fail, which is handled
    std::filesystem::create_directories(folder / "temp", ignored);
    return folder;
}

}  // namespace carrow
