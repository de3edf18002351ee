/*
 * Checks the new name of a file before the dialog may close, leaving the character rules to
 * SaveDialog.
 */
#include "dialogs/RenameDialog.h"

#include "dialogs/SaveDialog.h"

namespace dorimo {

bool RenameDialog::HasName(std::u16string_view name) {
    // A leading period needs a second one: ".jpg" is refused, ".a.jpg" passes.
    return !name.empty() &&
           (name.front() != u'.' || name.find(u'.', 1) != std::u16string_view::npos);
}

bool RenameDialog::Accepts(std::u16string_view name) {
    return HasName(name) && SaveDialog::IsPlainFileName(name);
}

bool RenameDialog::Ok() {
    if (Accepts(newName)) return true;
    host_.ShowMessage(HasName(newName) ? SaveDialog::kBadName : SaveDialog::kNoName,
                      MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

}  // namespace dorimo
