/*
 * Copies the folder texts in the order UsedFolders gives them; with none, folderChoice stays -1.
 */
#include "dialogs/MoveDialog.h"

namespace dorimo {

MoveDialog::MoveDialog(const SettingsRecord& settings) {
    for (const PathField& folder : settings.UsedFolders()) folders_.emplace_back(folder.View());
    if (!folders_.empty()) folderChoice = 0;
}

}  // namespace dorimo
