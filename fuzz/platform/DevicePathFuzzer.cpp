// Any handheld path, from a settings file or a user's rename, lands inside one of the places:
// never above the storage root, the runtime, config or data folder; or nowhere.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/DevicePaths.h"
#include "platform/NameMatch.h"

namespace fs = std::filesystem;
using namespace dorimo;

namespace {

fs::path gTop;

bool Inside(const fs::path& path, const fs::path& base) {
    const fs::path relative = path.lexically_normal().lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string top = (fs::temp_directory_path() / "dorimo-fuzz-XXXXXX").native();
    if (mkdtemp(top.data()) == nullptr) std::abort();
    gTop = top;
    setenv("HOME", (gTop / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (gTop / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (gTop / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", gTop.c_str(), 1);
    unsetenv("DORIMO_ROOT");
    fs::create_directories(gTop / "home");
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(gTop, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string_view path(reinterpret_cast<const char16_t*>(data), size / 2);
    const fs::path host = devicepaths::ToHost(path);
    // A name that stands for no host name maps to no path at all, which opens nothing.
    if (host.empty()) return 0;
    // Cards live outside the test folder; a path that names one is checked by its own rule.
    const bool inPlace = Inside(host, gTop) || host.native().starts_with("/media/") ||
                         host.native().starts_with("/run/media/");
    if (!inPlace) std::abort();
    const std::size_t half = path.size() / 2;
    MatchesWildcard(path.substr(0, half), path.substr(half));
    return 0;
}
