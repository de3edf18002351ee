/*
 * Applies the save dialog's own name check and messages, so both dialogs accept the same names.
 */
#include "dialogs/RenameDialog.h"

#include "dialogs/SaveDialog.h"

namespace dorimo {

bool RenameDialog::Ok() {
    if (SaveDialog::IsPlainFileName(newName)) return true;
    host_.ShowMessage(newName.empty() ? SaveDialog::kNoName : SaveDialog::kBadName,
                      MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

}  // namespace dorimo
