#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dorimo {

// A storage card is removable media that the desktop mounted for the user: a mount point at
// /media/$USER/NAME or /run/media/$USER/NAME. On the handheld it is the folder "\NAME\".
struct StorageCard {
    std::u16string name;
    std::filesystem::path hostPath;

    std::u16string DevicePath() const { return u"\\" + name + u"\\"; }
};

// The cards mounted now, in the order of the folders above and of their entries.
std::vector<StorageCard> ListStorageCards();
// The mount points directly inside `folders` (entries on another file system than their folder).
std::vector<StorageCard> ListStorageCardsIn(std::span<const std::filesystem::path> folders);
// The card of that name, compared without regard to case.
std::optional<StorageCard> FindStorageCard(std::u16string_view name);

}  // namespace dorimo
