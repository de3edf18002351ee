#pragma once

#include <QIcon>
#include <QImage>

namespace dorimo {

// The program's icon, for its windows and the about box.
QIcon ProgramIcon();
// The icon help's picture: 180 × 120 for narrow screens, 360 × 240 for wide ones.
QImage IconHelpPicture(bool wide);

// Registers the Qt views of the browser's dialogs (the password, the program picker, the icon help)
// with the host.
void RegisterBrowserDialogs();

}  // namespace dorimo
