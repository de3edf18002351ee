/*
 * Keeps key and value pairs in a list, read from and written to a text file with one pair per
 * line. Load passes each line it can split to Set, so the file and a caller's change follow the
 * same rules, and Save rebuilds the whole text from the list.
 */
#include "settings/DesktopChoices.h"

#include <algorithm>
#include <fstream>
#include <span>

#include "platform/DevicePaths.h"
#include "platform/ReplaceFile.h"

namespace dorimo {

std::filesystem::path DesktopChoices::FilePath() {
    return devicepaths::ConfigFolder() / kFileName;
}

DesktopChoices DesktopChoices::Load() {
    return Load(FilePath());
}

DesktopChoices DesktopChoices::Load(const std::filesystem::path& file) {
    DesktopChoices choices;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Only the first '=' splits: a=b=c gives the key a and the value b=c. Lines passed over
        // here are not kept, so the next save drops them.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        choices.Set(std::string_view(line).substr(0, equals),
                    std::string_view(line).substr(equals + 1));
    }
    return choices;
}

std::optional<std::string> DesktopChoices::Get(std::string_view key) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const auto& entry) { return entry.first == key; });
    // nullopt means the key is absent; a line such as key= gives an empty string instead.
    if (found == entries_.end()) return std::nullopt;
    return found->second;
}

void DesktopChoices::Set(std::string_view key, std::string_view value) {
    // This also drops the '\r' that getline leaves on a CRLF line; with no break, npos keeps the
    // whole value.
    value = value.substr(0, value.find_first_of("\r\n"));
    for (auto& entry : entries_) {
        if (entry.first == key) {
            // A key repeated in the file keeps its first place and takes the last value.
            entry.second = value;
            return;
        }
    }
    entries_.emplace_back(key, value);
}

std::error_code DesktopChoices::Save() const {
    return Save(FilePath());
}

std::error_code DesktopChoices::Save(const std::filesystem::path& file) const {
    std::string text;
    for (const auto& [key, value] : entries_) text += key + "=" + value + "\n";
    return ReplaceHostFileContents(
        file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        ReplaceOptions::KeepOld());
}

void RememberDesktopChoice(std::string_view key, std::string_view value) {
    DesktopChoices choices = DesktopChoices::Load();
    choices.Set(key, value);
    // Nothing the desktop remembers is worth a message: the next run starts as a first one.
    static_cast<void>(choices.Save());
}

}  // namespace dorimo
