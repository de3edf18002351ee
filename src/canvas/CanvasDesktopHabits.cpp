// What the canvas does for desktop shortcuts and the mouse wheel.

#include "canvas/CanvasDialog.h"

namespace dorimo {

bool CanvasDialog::BindsKey(int keyCode) const {
    return settings_.keyTable.ActionFor(keyCode).has_value();
}

// Plays a bound key's press and release back to back without consulting the key table. Each half's
// result goes to AfterToolbar, since either may ask for a redraw.
void CanvasDialog::RunAction(KeyAction action) {
    if (!initialised_) return;
    AfterToolbar(toolbar_.KeyDown(action));
    AfterToolbar(toolbar_.KeyUp(action));
}

// Only what may be drawn on is saved: an animation or a decrypted copy is no file of its own.
bool CanvasDialog::SaveToOwnFile() {
    // Each failed test gives false, the same answer as a save that was cancelled or failed.
    return initialised_ && mode_ == PointerMode::Idle && picture_.IsEditable() && file_.Save();
}

bool CanvasDialog::SaveAs() {
    return initialised_ && mode_ == PointerMode::Idle && picture_.IsEditable() && file_.SaveAs();
}

void CanvasDialog::StartAsNewPicture(std::u16string name) {
    file_.SetNameForNewPicture(std::move(name));
    newPicture_ = true;
    // Before Initialise the flag alone is kept, and Initialise sets modified from it as its last
    // step.
    if (initialised_) toolbar_.State().modified = true;
}

void CanvasDialog::RunPictureCommand(PictureCommand command) {
    if (initialised_ && mode_ == PointerMode::Idle) AfterToolbar(pictureCommands_.Run(command));
}

void CanvasDialog::StepBack() {
    if (initialised_ && mode_ == PointerMode::Idle) AfterToolbar(toolbar_.StepBack());
}

void CanvasDialog::StepForward() {
    if (initialised_ && mode_ == PointerMode::Idle) AfterToolbar(toolbar_.StepForward());
}

bool CanvasDialog::WheelMayAct() const {
    return initialised_ && !cleanedUp_ && mode_ == PointerMode::Idle && !toolbar_.Busy();
}

void CanvasDialog::WheelPan(int dx, int dy) {
    if (!WheelMayAct()) return;
    view_.Pan(picture_, dx, dy, toolbar_.state().zoomStep());
    RedrawAll();
}

void CanvasDialog::WheelZoom(int steps, int x, int y) {
    // The result is handled here instead of in AfterToolbar, whose Rezoom is not given the
    // pointer's position. A step that leaves the zoom as it was draws nothing.
    if (!WheelMayAct() || toolbar_.StepZoom(steps) != ActionResult::ZoomChanged) return;
    view_.ZoomAround(picture_, toolbar_.ZoomBeforeChange(), toolbar_.state().zoomStep(), x, y);
    RedrawAll();
}

void CanvasDialog::StepZoom(int steps) {
    if (WheelMayAct() && toolbar_.StepZoom(steps) == ActionResult::ZoomChanged) {
        AfterToolbar(ActionResult::ZoomChanged);
    }
}

void CanvasDialog::ZoomToFit() {
    if (!WheelMayAct()) return;
    FitToView();
    RedrawAll();
}

void CanvasDialog::ZoomOneToOne() {
    if (WheelMayAct()) AfterToolbar(toolbar_.SetZoom(kOneToOne));
}

void CanvasDialog::FitToView() {
    // SetZoom's result is dropped because the view is centred afterwards in either case. Drawing
    // is left to the callers: ZoomToFit and Initialise both call RedrawAll next.
    toolbar_.SetZoom(FitZoom(picture_.width(), picture_.height(), view_.viewW, view_.viewH));
    view_.ZoomCentred(picture_, toolbar_.ZoomBeforeChange(), toolbar_.state().zoomStep());
}

}  // namespace dorimo
