#pragma once

#include "picture/UndoHistory.h"
#include "tools/ToolbarLink.h"

namespace dorimo {

// The one rule for what the undo history takes back: every change a stroke, a fill, a colour
// command or a picture command makes to an editable picture is one step, recorded while the
// picture's history runs. Begins the change and returns the history that records it: tell it
// what the change touches, then end it there. Null when the change is not recorded.
inline UndoHistory* BeginUndoableChange(ToolbarLink& toolbar) {
    UndoHistory* history = toolbar.History();
    if (!toolbar.State().editable || history == nullptr || !history->Ready()) return nullptr;
    history->Begin();
    return history;
}

}  // namespace dorimo
