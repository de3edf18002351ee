#include "dialogs/NewPictureDialog.h"

#include <algorithm>
#include <string_view>

namespace dorimo {
namespace {

int LeadingNumber(std::u16string_view text) {
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        // Past the largest side any longer number is refused the same, and must not overflow.
        value = std::min(value * 10 + (c - u'0'), NewPictureDialog::kMaxSide + 1);
    }
    return value;
}

}  // namespace

bool NewPictureDialog::Ok() {
    newWidth = LeadingNumber(widthText);
    newHeight = LeadingNumber(heightText);
    const bool valid =
        newWidth >= 1 && newWidth <= kMaxSide && newHeight >= 1 && newHeight <= kMaxSide;
    if (!valid) host_.ShowMessage(kBadSize, MessageButtons::Ok, MessageIcon::Warning);
    return valid;
}

}  // namespace dorimo
