// The toolbar's answers to the key actions of the key table.

#include "canvas/CanvasToolbar.h"

namespace dorimo {
// Splits each key action between the press and the release. KeyDown steps the colour, item or
// strength and switches the eyedropper and the preview on; KeyUp ends both of these modes and
// hands the action to RunKeyAction for zoom, saving, undo, tools and tabs. Both do nothing until
// ready_ is set, and both clear request_ before acting. They share the transient flags in state_:
// hadPreview is taken before the flags change, so that a preview which has just ended turns the
// answer into RefreshAll, unless the zoom changed.
ActionResult CanvasToolbar::KeyDown(KeyAction action) {
    if (!ready_) return ActionResult::NotHandled;
    request_.Clear();
    const bool hadPreview = state_.preview;
    if (action != KeyAction::Preview) state_.preview = false;
    if (action != KeyAction::Eyedropper) state_.eyedropper = false;
    ActionResult result = ActionResult::NotHandled;
    // Null while viewing, which is why the item and strength cases test it before they step.
    DrawingTool* tool = state_.tool == kToolView ? nullptr : CurrentTool();
    switch (action) {
        case KeyAction::NextColour:
        case KeyAction::PreviousColour:
            ColourPanel::Step(image_.View(), state_, action == KeyAction::NextColour ? 1 : -1);
            // The colour shows in the strip's swatch as well as in the panel, so both parts are
            // repainted.
            Repaint(kStripPart | kPanelPart);
            result = RefreshToolbar();
            break;
        case KeyAction::Eyedropper:
            state_.eyedropper = true;
            result = ActionResult::Handled;
            break;
        case KeyAction::NextItem:
        case KeyAction::PreviousItem:
            if (state_.editable && tool != nullptr) {
                result = AfterToolChange(tool->StepItem(action == KeyAction::NextItem ? 1 : -1));
            }
            break;
        case KeyAction::ToolA:
        case KeyAction::ToolB:
            if (state_.editable && tool != nullptr) {
                result = AfterToolChange(tool->StepStrength(action == KeyAction::ToolB ? 1 : -1));
            }
            break;
        case KeyAction::Preview:
            // Only the first press asks for a refresh; a press that finds the preview already on
            // is just Handled.
            if (!state_.preview) {
                state_.preview = true;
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

// Clears the preview and the eyedropper whichever key is released, before the action runs, so the
// action finds both off. The preview's own release therefore needs nothing in RunKeyAction but the
// refresh.
ActionResult CanvasToolbar::KeyUp(KeyAction action) {
    if (!ready_) return ActionResult::NotHandled;
    request_.Clear();
    const bool hadPreview = state_.preview;
    state_.preview = false;
    state_.eyedropper = false;
    ActionResult result = RunKeyAction(action);
    // ZoomChanged is passed on as it is: replaced by RefreshAll, it would hide the zoom change
    // from the caller.
    if (hadPreview && result != ActionResult::ZoomChanged) return ActionResult::RefreshAll;
    return result;
}

ActionResult CanvasToolbar::RunKeyAction(KeyAction action) {
    const bool editable = state_.editable;
    switch (action) {
        case KeyAction::ZoomIn:
        case KeyAction::ZoomOut: {
            // The keys go round the handheld's zooms: past 32 comes 1, and before 1 comes 32.
            // Below 1:1, where the handheld never went, they step and stop at the smallest.
            const int index = ZoomIndexOf(state_.zoomStep());
            // The index of the largest zoom, from which zooming in wraps to 1:1 and to which
            // zooming out from 1:1 wraps.
            const int last = static_cast<int>(kZoomSteps.size()) - 1;
            if (action == KeyAction::ZoomIn) {
                return SetZoom(index == last ? kOneToOne : ZoomStepAt(index + 1));
            }
            return SetZoom(index == kOneToOneIndex ? kZoomSteps[last] : ZoomStepAt(index - 1));
        }
        case KeyAction::Save:
            // Saving also needs a save_ object; without one the key counts as not handled, just as
            // when the picture is not editable.
            if (!editable || save_ == nullptr) return ActionResult::NotHandled;
            save_->SaveFromCanvas(true);
            Repaint(kStripPart | kPanelPart);
            return RefreshToolbar();
        case KeyAction::Undo:
            if (!editable) return ActionResult::NotHandled;
            return UndoUp();
        case KeyAction::NextTool:
            if (!editable) return ActionResult::NotHandled;
            // The remainder closes the ring of four tools: from 1 it gives 2, from 3 it gives (3 +
            // 1) % 4 = 0.
            return SelectTool((state_.tool + 1) % 4);
        case KeyAction::PreviousTool:
            if (!editable) return ActionResult::NotHandled;
            // Going back, the wrap is a case of its own: the view leads to the fill tool, any
            // other tool to the number below it.
            return SelectTool(state_.tool == kToolView ? kToolFill : state_.tool - 1);
        case KeyAction::EraserToggle:
            if (!editable) return ActionResult::NotHandled;
            if (state_.tool == kToolEraser) return SelectTool(state_.toolBeforeEraser);
            // Stored before SelectTool is called, while state_.tool still holds the tool to come
            // back to. The view toggle below keeps its own memory, so the two do not overwrite
            // each other.
            state_.toolBeforeEraser = state_.tool;
            return SelectTool(kToolEraser);
        case KeyAction::ViewToggle:
            if (!editable) return ActionResult::NotHandled;
            if (state_.tool == kToolView) return SelectTool(state_.toolBeforeView);
            state_.toolBeforeView = state_.tool;
            return SelectTool(kToolView);
        case KeyAction::FileMenu:
        case KeyAction::ToolMenu:
        case KeyAction::ColourMenu:
            if (!editable) return ActionResult::NotHandled;
            // The tab number is the action's distance from FileMenu, which itself gives 0. The
            // three menu actions must therefore stand in KeyAction in the order of the tabs.
            return ShowTab(static_cast<int>(action) - static_cast<int>(KeyAction::FileMenu));
        case KeyAction::Preview:
            return ActionResult::RefreshAll;
        default:
            return ActionResult::NotHandled;
    }
}

ActionResult CanvasToolbar::SetZoom(ZoomStep zoom) {
    // Must come before SetZoomStep, which overwrites the zoom recorded here.
    zoomBefore_ = state_.zoomStep();
    state_.SetZoomStep(zoom);
    Repaint(kStripPart);
    return ActionResult::ZoomChanged;
}

ActionResult CanvasToolbar::StepZoom(int steps) {
    const ZoomStep zoom = ZoomStepAt(ZoomIndexOf(state_.zoomStep()) + steps);
    // A step that ends on the zoom already set changes nothing: no repaint, and zoomBefore_ keeps
    // its value.
    return zoom == state_.zoomStep() ? ActionResult::Handled : SetZoom(zoom);
}

// Asking for the tab that is already open closes the panel; anything else opens it on that tab.
// With tab 1 open, ShowTab(1) closes it, while ShowTab(2) switches and leaves it open. The earlier
// expanded state goes to RefreshAfterFormChange, since state_ no longer has it by then.
ActionResult CanvasToolbar::ShowTab(int tab) {
    const bool was = state_.expanded;
    if (state_.tab == tab && was) {
        state_.expanded = false;
    } else {
        state_.tab = tab;
        state_.expanded = true;
    }
    Repaint(kStripPart | kPanelPart);
    return RefreshAfterFormChange(was);
}

}  // namespace dorimo
