#pragma once

namespace dorimo {

// Makes the Qt host show the views of the file commands' dialogs for their models: target
// folders, rename rules, move, rename, new picture and program. Called once at start-up.
void RegisterFileCommandDialogViews();

}  // namespace dorimo
