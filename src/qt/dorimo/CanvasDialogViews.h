#pragma once

namespace dorimo {

// Makes the Qt host show the save, comment, key settings and key capture views for their
// models. Called once at start-up; tests may register views of their own afterwards.
void RegisterCanvasDialogViews();

}  // namespace dorimo
