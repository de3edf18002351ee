#pragma once

#include <filesystem>
#include <string_view>

namespace dorimo {

enum class TrashOutcome {
    Trashed,  // in a trash folder, with its record of where it came from
    Deleted,  // no trash could be had for the file's file system, so it is gone
    Failed,   // still where it was
};

// Moves a host file to the desktop Trash as the freedesktop.org trash specification lays out:
// the user's own trash ($XDG_DATA_HOME/Trash) for files on its file system, else the trash at
// the top of the file's own file system (a card's ".Trash/$UID" when an administrator made
// ".Trash" sticky, else ".Trash-$UID"). Only where neither can be had is the file deleted.
TrashOutcome MoveHostFileToTrash(const std::filesystem::path& file);
// The same for a handheld path.
TrashOutcome MoveFileToTrash(std::u16string_view devicePath);

}  // namespace dorimo
