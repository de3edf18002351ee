#pragma once

namespace dorimo {

// Registers the Qt views of the browser's dialogs (the password, the program picker, the icon help) with the host.
void RegisterBrowserDialogs();

}  // namespace dorimo
