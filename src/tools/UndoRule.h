#pragma once

#include "picture/Picture.h"
#include "tools/DrawState.h"

namespace dorimo {

// The one rule for what the undo cell can take back: a stroke, a fill or a colour command takes
// a snapshot before it changes anything, but only on an editable picture with an undo surface;
// the snapshot makes the undo cell active.
inline void SnapshotBeforeChange(Picture& picture, DrawState& state) {
    if (!state.editable || !picture.HasUndoSurface()) return;
    picture.SnapshotForUndo();
    state.undoAvailable = true;
}

}  // namespace dorimo
