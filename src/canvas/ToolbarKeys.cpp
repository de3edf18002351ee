// The toolbar's answers to the key actions of the key table.

#include "canvas/CanvasToolbar.h"

namespace dorimo {
namespace {

enum KeyActionCode : int {
    kZoomIn = 1,
    kZoomOut = 2,
    kNextColour = 3,
    kPreviousColour = 4,
    kSave = 5,
    kUndo = 6,
    kNextTool = 7,
    kPreviousTool = 8,
    kEraserToggle = 9,
    kViewToggle = 10,
    kEyedropper = 11,
    kFileMenu = 12,
    kToolMenu = 13,
    kColourMenu = 14,
    kNextItem = 15,
    kPreviousItem = 16,
    kToolA = 17,
    kToolB = 18,
    kPreview = 19,
};

}  // namespace

ActionResult CanvasToolbar::KeyDown(int action) {
    if (!ready_) return ActionResult::NotHandled;
    request_.Clear();
    const bool hadPreview = state_.preview;
    if (action != kPreview) state_.preview = 0;
    if (action != kEyedropper) state_.eyedropper = 0;
    ActionResult result = ActionResult::NotHandled;
    DrawingTool* tool = state_.tool == kToolView ? nullptr : CurrentTool();
    switch (action) {
        case kNextColour:
        case kPreviousColour:
            ColourPanel::Step(image_.View(), state_, action == kNextColour ? 1 : -1);
            Repaint(kStripPart | kPanelPart);
            result = RefreshToolbar();
            break;
        case kEyedropper:
            state_.eyedropper = 1;
            result = ActionResult::Handled;
            break;
        case kNextItem:
        case kPreviousItem:
            if (state_.editable && tool != nullptr) {
                result = AfterToolChange(tool->StepItem(action == kNextItem ? 1 : -1));
            }
            break;
        case kToolA:
        case kToolB:
            if (state_.editable && tool != nullptr) {
                result = AfterToolChange(tool->StepStrength(action == kToolB ? 1 : -1));
            }
            break;
        case kPreview:
            if (!state_.preview) {
                state_.preview = 1;
                return ActionResult::RefreshAll;
            }
            result = ActionResult::Handled;
            break;
        default:
            break;
    }
    // A preview ended by another key must leave the screen too.
    if (hadPreview && !state_.preview && result != ActionResult::ZoomChanged) {
        return ActionResult::RefreshAll;
    }
    return result;
}

ActionResult CanvasToolbar::KeyUp(int action) {
    if (!ready_) return ActionResult::NotHandled;
    request_.Clear();
    const bool hadPreview = state_.preview;
    state_.preview = 0;
    state_.eyedropper = 0;
    ActionResult result = KeyAction(action);
    if (hadPreview && result != ActionResult::ZoomChanged) return ActionResult::RefreshAll;
    return result;
}

ActionResult CanvasToolbar::KeyAction(int action) {
    const bool editable = state_.editable;
    switch (action) {
        case kZoomIn:
        case kZoomOut: {
            zoomBefore_ = state_.zoom;
            int zoom = action == kZoomIn ? state_.zoom * 2 : state_.zoom / 2;
            if (zoom > 32) zoom = 1;
            if (zoom < 1) zoom = 32;
            state_.zoom = zoom;
            Repaint(kStripPart);
            return ActionResult::ZoomChanged;
        }
        case kSave:
            if (!editable || save_ == nullptr) return ActionResult::NotHandled;
            save_->SaveFromCanvas(true);
            Repaint(kStripPart | kPanelPart);
            return RefreshToolbar();
        case kUndo:
            if (!editable) return ActionResult::NotHandled;
            return UndoUp();
        case kNextTool:
            if (!editable) return ActionResult::NotHandled;
            return SelectTool((state_.tool + 1) % 4);
        case kPreviousTool:
            if (!editable) return ActionResult::NotHandled;
            return SelectTool(state_.tool == kToolView ? kToolFill : state_.tool - 1);
        case kEraserToggle:
            if (!editable) return ActionResult::NotHandled;
            if (state_.tool == kToolEraser) return SelectTool(state_.toolBeforeEraser);
            state_.toolBeforeEraser = state_.tool;
            return SelectTool(kToolEraser);
        case kViewToggle:
            if (!editable) return ActionResult::NotHandled;
            if (state_.tool == kToolView) return SelectTool(state_.toolBeforeView);
            state_.toolBeforeView = state_.tool;
            return SelectTool(kToolView);
        case kFileMenu:
        case kToolMenu:
        case kColourMenu:
            if (!editable) return ActionResult::NotHandled;
            return ShowTab(action - kFileMenu);
        case kPreview:
            return ActionResult::RefreshAll;
        default:
            return ActionResult::NotHandled;
    }
}

ActionResult CanvasToolbar::ShowTab(int tab) {
    const bool was = state_.expanded;
    if (state_.tab == tab && was) {
        state_.expanded = 0;
    } else {
        state_.tab = tab;
        state_.expanded = 1;
    }
    Repaint(kStripPart | kPanelPart);
    return RefreshAfterFormChange(was);
}

}  // namespace dorimo
