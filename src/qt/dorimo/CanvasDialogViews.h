#pragma once

namespace dorimo {

// Makes the Qt host show the save, comment, key settings, key capture, colour, HLS, resize,
// palette list and pen list views for their models. Called once at start-up; tests may register
// views of their own afterwards.
void RegisterCanvasDialogViews();

}  // namespace dorimo
