/*
 * Converts the embedded bitmap's width, height and bits into a QIcon for the window.
 */
#include "qt/nibwell/NibwellIcon.h"

#include "icons/ProgramIcons.h"
#include "qt/host/IconImage.h"

namespace dorimo {

QIcon ProgramIcon() {
    const icons::Bitmap icon = icons::NibwellIcon();
    return IconFromBitmap(icon.width, icon.height, icon.bits);
}

}  // namespace dorimo
