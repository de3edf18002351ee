#include "platform/UserDirs.h"

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace dorimo {
namespace {

namespace fs = std::filesystem;

// The value of a line `XDG_PICTURES_DIR="…"`, with its quotes and the escapes the format allows
// (a backslash before '"', '\\', '$' or '`') taken off; nothing for any other line.
std::optional<std::string> PicturesValue(std::string_view line) {
    constexpr std::string_view kName = "XDG_PICTURES_DIR";
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line.substr(start, kName.size()) != kName) {
        return std::nullopt;
    }
    std::string_view rest = line.substr(start + kName.size());
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    if (!rest.starts_with('=')) return std::nullopt;
    rest.remove_prefix(1);
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    if (!rest.starts_with('"')) return std::nullopt;
    std::string value;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] == '"') return value;
        if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
        value += rest[i];
    }
    return std::nullopt;  // no closing quote
}

// "$HOME/…" below the home, an absolute path as it is; anything else means nothing.
std::optional<fs::path> Expanded(const std::string& value, const fs::path& home) {
    constexpr std::string_view kHome = "$HOME";
    if (value == kHome) return home;
    if (value.starts_with(std::string(kHome) + "/")) return home / value.substr(kHome.size() + 1);
    if (!value.empty() && value.front() == '/') return fs::path(value);
    return std::nullopt;
}

}  // namespace

fs::path PicturesFolderIn(const fs::path& home, const fs::path& configHome) {
    std::optional<fs::path> named;
    std::ifstream file(configHome / "user-dirs.dirs");
    for (std::string line; std::getline(file, line);) {
        if (const auto value = PicturesValue(line)) named = Expanded(*value, home);  // last wins
    }
    if (!named || named->lexically_normal().lexically_relative(home.lexically_normal()) == ".") {
        return home / "Pictures";
    }
    return named->lexically_normal();
}

}  // namespace dorimo
