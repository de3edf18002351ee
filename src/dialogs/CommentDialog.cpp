/*
 * Holds OK back while the comment exceeds the limit, counted in UTF-16 units, so exactly 110 pass.
 */
#include "dialogs/CommentDialog.h"

namespace dorimo {

bool CommentDialog::Ok() {
    if (comment.size() <= kMaxLength) return true;
    host_.ShowMessage(kTooLong, MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

}  // namespace dorimo
