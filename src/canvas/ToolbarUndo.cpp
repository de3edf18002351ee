// The toolbar's undo cell and the steps through the undo history.

#include "canvas/CanvasToolbar.h"

namespace dorimo {

bool CanvasToolbar::UndoCellActs() const {
    if (!state_.undoSurface || history_ == nullptr) return false;
    const bool again = cellUndidAt_ == history_->Moves();
    return again ? history_->CanRedo() : history_->CanUndo();
}

// Takes back the last step; tapped again with nothing done between, does it again, as the
// handheld's exchange with its one undo copy did.
ActionResult CanvasToolbar::UndoUp() {
    if (!UndoCellActs()) return ActionResult::Handled;
    if (cellUndidAt_ == history_->Moves()) {
        history_->Redo();
        cellUndidAt_.reset();
    } else if (history_->Undo()) {
        cellUndidAt_ = history_->Moves();
    }
    return AfterHistoryMove();
}

ActionResult CanvasToolbar::StepBack() {
    if (!ready_ || history_ == nullptr || !history_->Undo()) return ActionResult::Handled;
    return AfterHistoryMove();
}

ActionResult CanvasToolbar::StepForward() {
    if (!ready_ || history_ == nullptr || !history_->Redo()) return ActionResult::Handled;
    return AfterHistoryMove();
}

ActionResult CanvasToolbar::AfterHistoryMove() {
    // The palette, its count and the transparency come back with the pixels; the colour area
    // starts afresh when the picture changes between full colour and a palette.
    const bool wasPalette = state_.IsPalettePicture();
    state_.paletteCount = picture_->paletteCount;
    state_.modified = !history_->AtSaved();
    ColourPanel::Build(image_.View(), state_, wasPalette != state_.IsPalettePicture());
    Repaint(kStripPart | kPanelPart);
    return ActionResult::RefreshAll;
}

}  // namespace dorimo
