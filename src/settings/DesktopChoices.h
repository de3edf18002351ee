#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace dorimo {

// What the desktop remembers beside the handheld's settings record, never in it: the windows'
// sizes and places and the order of the browser's list. One "key=value" line each in
// desktop.conf in the program's own folder ($XDG_CONFIG_HOME/dorimo/), written whole through the
// replacing routine. A missing or unreadable file reads as no choices; lines that are not
// key=value are passed over.
class DesktopChoices {
  public:
    static constexpr char kFileName[] = "desktop.conf";
    static std::filesystem::path FilePath();

    static DesktopChoices Load();
    static DesktopChoices Load(const std::filesystem::path& file);

    std::optional<std::string> Get(std::string_view key) const;
    // A value holds no line break; one that does is cut at it.
    void Set(std::string_view key, std::string_view value);
    [[nodiscard]] std::error_code Save() const;
    [[nodiscard]] std::error_code Save(const std::filesystem::path& file) const;

  private:
    std::vector<std::pair<std::string, std::string>> entries_;  // in the file's order
};

// One choice remembered: the file read again, the key set and the file written, so that what
// another window remembered meanwhile stays. A failed write loses only this choice.
void RememberDesktopChoice(std::string_view key, std::string_view value);

}  // namespace dorimo
