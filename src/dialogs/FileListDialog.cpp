/*
 * Collects the matching file names once, at construction, so files added later do not appear; OK
 * only joins the folder and the chosen name, without looking at the disk again.
 */
#include "dialogs/FileListDialog.h"

#include "platform/DevicePaths.h"
#include "platform/Files.h"

namespace dorimo {

FileListDialog::FileListDialog(std::u16string_view subfolder, std::u16string_view pattern)
    : folder_(devicepaths::ProgramFolder() + std::u16string(subfolder) + u"\\") {
    FileFinder finder(folder_ + std::u16string(pattern));
    while (const auto found = finder.Next()) {
        if ((found->attributes & kAttributeDirectory) == 0) names_.push_back(found->name);
    }
}

void FileListDialog::Ok() {
    resultPath = chosenName.empty() ? std::u16string() : folder_ + chosenName;
}

}  // namespace dorimo
