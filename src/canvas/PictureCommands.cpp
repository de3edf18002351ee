/*
 * Turns, flips or resizes the whole picture, each as one undo step. Run stops at a picture that is
 * not editable, before any step is opened. The work itself can fail, which shows a message and
 * commits nothing; only a success reaches the commit and then Changed, which marks the picture and
 * has the view refreshed.
 */
#include "canvas/PictureCommands.h"

#include "dialogs/ResizeDialog.h"
#include "picture/PictureTurns.h"
#include "picture/Resample.h"
#include "tools/BucketTool.h"
#include "tools/UndoRule.h"

namespace dorimo {

ActionResult PictureCommands::Run(PictureCommand command) {
    if (!toolbar_.State().editable) return ActionResult::Handled;
    switch (command) {
        case PictureCommand::TurnLeft:
            return TurnBy(Turn::Left);
        case PictureCommand::TurnRight:
            return TurnBy(Turn::Right);
        case PictureCommand::Mirror:
            return TurnBy(Turn::Mirror);
        case PictureCommand::UpsideDown:
            return TurnBy(Turn::UpsideDown);
        case PictureCommand::Resize:
            return Resize();
    }
    return ActionResult::Handled;
}

ActionResult PictureCommands::TurnBy(Turn turn) {
    UndoHistory* history = BeginUndoableChange(toolbar_);
    if (!TurnPicture(picture_, turn)) {
        host_.ShowMessage(BucketTool::kNoMemory, MessageButtons::Ok, MessageIcon::Warning);
        return ActionResult::Handled;
    }
    // The kind of turn is enough to undo it: a left turn is reversed by a right one, a mirroring
    // by mirroring again.
    if (history != nullptr) history->CommitTurned(turn);
    return Changed();
}

ActionResult PictureCommands::Resize() {
    ResizeDialog dialog(host_, picture_.width(), picture_.height());
    if (host_.RunModal(dialog) != DialogResult::Ok) return ActionResult::Handled;
    // Accepting the size the picture already has ends here, before an undo step is opened or a
    // pixel resampled.
    if (dialog.NewWidth() == picture_.width() && dialog.NewHeight() == picture_.height()) {
        return ActionResult::Handled;
    }
    UndoHistory* history = BeginUndoableChange(toolbar_);
    // A large picture takes a moment: a busy cursor meanwhile.
    host_.ShowBusy(true);
    // Receives the old surface from ResizePicture and is moved into the history; without a history
    // it is released when this method returns.
    StoredSurface before;
    const bool resized = ResizePicture(picture_, dialog.NewWidth(), dialog.NewHeight(), before);
    host_.ShowBusy(false);
    if (!resized) {
        host_.ShowMessage(BucketTool::kNoMemory, MessageButtons::Ok, MessageIcon::Warning);
        return ActionResult::Handled;
    }
    if (history != nullptr) history->CommitReplaced(std::move(before));
    return Changed();
}

ActionResult PictureCommands::Changed() {
    toolbar_.State().modified = true;
    toolbar_.Repaint(CanvasToolbar::kStripPart | CanvasToolbar::kPanelPart);
    return ActionResult::RefreshAll;
}

}  // namespace dorimo
