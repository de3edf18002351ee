/*
 * Turns stylus, key, timer and window events into work for the toolbar, the tools and the view,
 * and answers their ActionResult with a redraw. A press is offered to the toolbar first, then to
 * the eyedropper or a tool when it lands on an editable picture, and pans otherwise; mode_ keeps
 * that choice until the lift, so the samples between follow the same route. The handlers for
 * samples, keys, painting and resizing do nothing until Initialise has set initialised_. Closing
 * goes through CanvasFile::ConfirmClose and then Cleanup, which does its work once and not while
 * modified is set.
 */
#include "canvas/CanvasDialog.h"

#include <algorithm>

#include "canvas/PaletteGrid.h"
#include "dialogs/FileListDialog.h"
#include "dialogs/KeySettingsDialog.h"
#include "settings/SettingsFile.h"

namespace dorimo {

// Members are built in the order the header declares them, not in the order of this list. toolbar_
// and history_ must stay declared before save_ and file_, which take toolbar_.State() and history_
// here.
CanvasDialog::CanvasDialog(Host& host, CanvasScreen& screen, PictureReader& reader,
                           Picture& picture, SettingsRecord& settings)
    : host_(host),
      screen_(screen),
      reader_(reader),
      pen_(kPenKind, toolRequest_),
      eraser_(kEraserKind, toolRequest_),
      fill_(host, toolRequest_),
      picture_(picture),
      settings_(settings),
      history_(picture),
      save_(host, picture, settings, toolbar_.State(), history_),
      file_(host, picture, settings, toolbar_.State(), history_),
      colours_(host, picture, settings, toolbar_),
      pictureCommands_(host, picture, toolbar_) {
    pen_.SetPenFileChooser([this] { return ChoosePenFile(); });
    eraser_.SetPenFileChooser([this] { return ChoosePenFile(); });
    pen_.Init();
    eraser_.Init();
    fill_.Init();
}

CanvasDialog::~CanvasDialog() {
    Cleanup();
    // The window is gone whatever the cleanup decided: no timer may outlive it.
    host_.KillTimer(*this, kAnimationTimer);
}

void CanvasDialog::Initialise(int viewWidth, int viewHeight) {
    view_.Place(0, 0, viewWidth, viewHeight);
    reader_.Reopen(picture_);
    toolbar_.SetCanvas(picture_, &history_, &pen_, &eraser_, &fill_);
    toolbar_.SetSaveCommand(&save_);
    toolbar_.SetColourCommands(&colours_);
    if (picture_.IsEditable()) {
        // The history starts before the toolbar's Init, which is told whether it is ready, and the
        // tools are attached after that Init.
        history_.Start();
        toolbar_.Init(viewWidth, viewHeight, true, history_.Ready());
        pen_.Attach(picture_, toolbar_, host_, settings_);
        eraser_.Attach(picture_, toolbar_, host_, settings_);
        fill_.Attach(picture_, toolbar_, settings_);
        toolsAttached_ = true;
        toolbar_.Repaint(CanvasToolbar::kStripPart | CanvasToolbar::kPanelPart);
    } else {
        toolbar_.Init(viewWidth, viewHeight, false, false);
    }
    colours_.LoadRememberedPaletteImage();
    toolbar_.SetPicture(&picture_.palette, picture_.paletteCount);
    if (!picture_.IsLoaded()) {
        // The message takes the picture's place, so it is made before the layout below and then
        // measured, fitted and drawn like a loaded picture.
        picture_.CreateMessagePicture(u"File load error");
    } else if (picture_.frameCount > 1) {
        host_.SetTimer(*this, kAnimationTimer, static_cast<unsigned>(picture_.frameDelayMs));
    }
    LayOutPicture();
    // A picture larger than the window opens whole, at the zoom that fits it.
    if (picture_.width() > viewWidth || picture_.height() > viewHeight) FitToView();
    RedrawAll();
    initialised_ = true;
    mode_ = PointerMode::Idle;
    if (newPicture_) toolbar_.State().modified = true;
}

// ---- stylus

void CanvasDialog::StylusDown(int x, int y) {
    if (settings_.penSkipGuard) {
        // With the guard on, the filter decides what a sample becomes: its output carries a count,
        // so Deliver may pass on no event, one or several.
        Deliver(penSkip_.Down(x, y));
    } else {
        PointerDown(x, y);
    }
}

void CanvasDialog::StylusMove(int x, int y) {
    if (settings_.penSkipGuard) {
        Deliver(penSkip_.Move(x, y));
    } else {
        PointerMove(x, y);
    }
}

void CanvasDialog::StylusUp(int x, int y) {
    if (settings_.penSkipGuard) {
        Deliver(penSkip_.Up(x, y));
    } else {
        PointerUp(x, y);
    }
}

void CanvasDialog::SetStylus(const StylusTool& stylus) {
    // The end a stroke began with stays for its samples; its pressure follows every sample.
    if (mode_ != PointerMode::Drawing) stylus_ = stylus;
    stylus_.pressure = stylus.pressure;
    pen_.SetPressure(stylus.pressure);
    eraser_.SetPressure(stylus.pressure);
}

void CanvasDialog::Deliver(const PenSkipFilter::Output& events) {
    for (int i = 0; i < events.count; ++i) {
        const StylusEvent& e = events.events[i];
        switch (e.kind) {
            case StylusKind::Down:
                PointerDown(e.x, e.y);
                break;
            case StylusKind::Move:
                PointerMove(e.x, e.y);
                break;
            case StylusKind::Up:
                PointerUp(e.x, e.y);
                break;
        }
    }
}

DrawingTool* CanvasDialog::CurrentTool() {
    switch (toolbar_.state().tool) {
        case kToolPen:
            return &pen_;
        case kToolEraser:
            return &eraser_;
        case kToolFill:
            return &fill_;
        default:
            return nullptr;
    }
}

void CanvasDialog::PointerDown(int x, int y) {
    if (!initialised_) return;
    // An animation stands still while the pointer is down; RestartAnimation at the end of
    // PointerUp sets the timer again.
    host_.KillTimer(*this, kAnimationTimer);
    lastX_ = x;
    lastY_ = y;
    mode_ = PointerMode::Idle;
    const ActionResult toolbarResult = toolbar_.PointerDown(x, y);
    if (toolbarResult != ActionResult::NotHandled) {
        AfterToolbar(toolbarResult);
        mode_ = PointerMode::Toolbar;
        return;
    }
    const std::optional<Point> point = PicturePointAt(x, y);
    if (toolbar_.state().editable && point) {
        // Set before the eyedropper test, so that moving on with the eyedropper keeps picking
        // colours through the Drawing case of PointerMove.
        mode_ = PointerMode::Drawing;
        if (toolbar_.state().eyedropper) {
            PickColour(*point);
            return;
        }
        DrawingTool* tool = CurrentTool();
        if (tool == nullptr) {
            mode_ = PointerMode::Panning;
            return;
        }
        // A tablet's eraser end erases whatever tool the tip has.
        if (stylus_.eraserEnd) tool = &eraser_;
        // The tool is remembered for the whole stroke: PointerMove and PointerUp use strokeTool_
        // and do not ask CurrentTool again, so StrokeMove and StrokeEnd reach the tool that got
        // StrokeBegin.
        strokeTool_ = tool;
        toolRequest_.Clear();
        // Filled from the first sample, so a stroke that leaves the picture at once still has a
        // point inside to end on.
        lastInside_ = {x, y, point->x, point->y};
        AfterTool(tool->StrokeBegin(x, y, point->x, point->y));
        return;
    }
    mode_ = PointerMode::Panning;
}

void CanvasDialog::PointerMove(int x, int y) {
    if (!initialised_) return;
    switch (mode_) {
        case PointerMode::Panning:
            if (picture_.IsLoaded()) {
                PanTo(x, y);
                RedrawAll(true);
            }
            break;
        case PointerMode::Drawing:
            // Samples off the picture are dropped, but the mode stays Drawing, so the stroke goes
            // on when the pointer comes back.
            if (const std::optional<Point> point = PicturePointAt(x, y)) {
                if (toolbar_.state().eyedropper) {
                    PickColour(*point);
                } else if (DrawingTool* tool = strokeTool_) {
                    toolRequest_.Clear();
                    lastInside_ = {x, y, point->x, point->y};
                    AfterTool(tool->StrokeMove(x, y, point->x, point->y));
                }
            }
            break;
        case PointerMode::Toolbar:
            AfterToolbar(toolbar_.PointerMove(x, y));
            break;
        case PointerMode::Idle:
            break;
    }
}

void CanvasDialog::PointerUp(int x, int y) {
    if (!initialised_) return;
    switch (mode_) {
        case PointerMode::Panning:
            if (picture_.IsLoaded()) PanTo(x, y);
            RedrawAll(false);
            lastX_ = x;
            lastY_ = y;
            break;
        case PointerMode::Toolbar:
            AfterToolbar(toolbar_.PointerUp(x, y));
            break;
        case PointerMode::Drawing:
            if (toolbar_.state().eyedropper) {
                if (const std::optional<Point> point = PicturePointAt(x, y)) PickColour(*point);
            } else if (DrawingTool* tool = strokeTool_) {
                // A lift outside the picture ends the stroke at its last point inside, so the
                // stroke still counts as a change.
                StrokePoint end = lastInside_;
                if (const std::optional<Point> point = PicturePointAt(x, y)) {
                    end = {x, y, point->x, point->y};
                }
                toolRequest_.Clear();
                AfterTool(tool->StrokeEnd(end.screenX, end.screenY, end.pictureX, end.pictureY));
            }
            break;
        case PointerMode::Idle:
            break;
    }
    // Reset after the event is handled: saving, undo, picture commands and the wheel all wait for
    // Idle.
    mode_ = PointerMode::Idle;
    RestartAnimation();
}

void CanvasDialog::PanTo(int x, int y) {
    // The reference point moves on only along an axis that Pan reports as moved, so small
    // movements add up instead of being lost. If lastX_ is 100 and a sample at 103 moves nothing,
    // lastX_ stays 100 and the next sample at 106 asks for 6, not 3.
    const PanAxes moved = view_.Pan(picture_, x - lastX_, y - lastY_, toolbar_.state().zoomStep());
    if (moved.x) lastX_ = x;
    if (moved.y) lastY_ = y;
}

std::optional<Point> CanvasDialog::PicturePointAt(int x, int y) const {
    return view_.PicturePointAt(picture_, x, y, toolbar_.state().zoomStep());
}

void CanvasDialog::PickColour(Point at) {
    DrawState& state = toolbar_.State();
    const COLORREF colour = picture_.ReadPixel(at.x, at.y);
    ToolColour& current = state.Current();
    current.Take(colour);
    // The search stops at the first equal entry, so of duplicate palette colours the lowest index
    // is marked. With no match, or a palette count of 0, the colour is still taken but no entry is
    // marked.
    const int count = std::min(state.paletteCount, 256);
    for (int i = 0; i < count; ++i) {
        if (picture_.PaletteColour(i) == colour) {
            PaletteGrid::Mark(current, i);
            break;
        }
    }
    AfterToolbar(toolbar_.RepaintAll());
}

void CanvasDialog::AfterTool(ActionResult result) {
    // A tool's rectangles are in toolRequest_, which is cleared before each stroke call so that
    // none from an earlier sample is drawn again; the toolbar keeps a request of its own, used in
    // AfterToolbar.
    if (result == ActionResult::RefreshRects) {
        view_.RefreshRequest(picture_, toolbar_, screen_, toolRequest_);
    } else if (result == ActionResult::RefreshAll) {
        RedrawAll();
    }
}

void CanvasDialog::AfterToolbar(ActionResult result) {
    switch (result) {
        case ActionResult::RefreshRects:
            view_.RefreshRequest(picture_, toolbar_, screen_, toolbar_.Request());
            break;
        case ActionResult::ZoomChanged:
            // Rezoom needs the zoom on both sides of the change, because the toolbar already holds
            // the new one when its result arrives here.
            view_.Rezoom(picture_, toolbar_.ZoomBeforeChange(), toolbar_.state().zoomStep());
            RedrawAll();
            break;
        case ActionResult::RefreshAll:
            RedrawAll();
            break;
        default:
            break;
    }
}

void CanvasDialog::RedrawAll(bool indicators) {
    // A turn or a new size, or taking one back, gives the picture another size.
    if (picture_.width() != laidOutWidth_ || picture_.height() != laidOutHeight_) LayOutPicture();
    view_.RedrawAll(picture_, toolbar_, screen_, indicators);
}

void CanvasDialog::LayOutPicture() {
    // LayoutInitial is given no zoom, so the view is laid out first and then taken from 1:1 to the
    // present zoom. The size noted below is what RedrawAll compares with; without it, each redraw
    // would lay the view out afresh.
    view_.LayoutInitial(picture_);
    const ZoomStep zoom = toolbar_.state().zoomStep();
    if (zoom != kOneToOne) view_.Rezoom(picture_, kOneToOne, zoom);
    laidOutWidth_ = picture_.width();
    laidOutHeight_ = picture_.height();
}

void CanvasDialog::RestartAnimation() {
    if (picture_.IsLoaded() && picture_.frameCount > 1) {
        host_.SetTimer(*this, kAnimationTimer, static_cast<unsigned>(picture_.frameDelayMs));
    }
}

// ---- keys, paint, size

KeyAction CanvasDialog::LookUpAction(int keyCode) const {
    // An unbound key becomes KeyAction::None and is still passed to the toolbar by KeyDown and
    // KeyUp.
    return settings_.keyTable.ActionFor(keyCode).value_or(KeyAction::None);
}

void CanvasDialog::KeyDown(int keyCode) {
    if (initialised_) AfterToolbar(toolbar_.KeyDown(LookUpAction(keyCode)));
}

void CanvasDialog::KeyUp(int keyCode) {
    if (initialised_) AfterToolbar(toolbar_.KeyUp(LookUpAction(keyCode)));
}

void CanvasDialog::Paint() {
    if (initialised_) RedrawAll();
}

void CanvasDialog::Resize(int viewWidth, int viewHeight) {
    if (!initialised_ || toolbar_.Busy() || cleanedUp_) return;
    // View and toolbar both learn the new size before the relayout and the repaint, which are
    // followed by one full redraw.
    view_.Place(0, 0, viewWidth, viewHeight);
    toolbar_.SetViewSize(viewWidth, viewHeight);
    view_.Relayout(picture_, toolbar_.state().zoomStep());
    toolbar_.Repaint(CanvasToolbar::kStripPart | CanvasToolbar::kPanelPart);
    RedrawAll();
}

// ---- timer, closing

void CanvasDialog::OnTimer(int timerId) {
    if (timerId != kAnimationTimer) return;
    // The timer is stopped before the next frame is read and set again only after it has been
    // drawn, with the delay the picture holds by then. When reading fails, this path leaves it
    // stopped and shows the message picture instead.
    host_.KillTimer(*this, kAnimationTimer);
    if (reader_.NextFrame(picture_)) {
        RedrawAll();
        RestartAnimation();
        return;
    }
    picture_.CreateMessagePicture(u"Load Frame Error");
    LayOutPicture();
    RedrawAll();
}

bool CanvasDialog::CloseWithConfirmation() {
    if (!file_.ConfirmClose()) return false;
    // Cleaning up is left to OnCloseRequest, whereas ConfirmWindowClose does it at once.
    host_.PostClose(*this);
    return true;
}

bool CanvasDialog::ConfirmWindowClose() {
    // After a cleanup there is nothing left to ask, so a repeated close is let through without a
    // second question.
    if (cleanedUp_) return true;
    if (!file_.ConfirmClose()) return false;
    Cleanup();
    return true;
}

void CanvasDialog::OnCloseRequest() {
    Cleanup();
    if (closeWindow_) closeWindow_();
}

void CanvasDialog::ShowHelp() {
    host_.ShowMessage(kHelpText, MessageButtons::Ok);
}

void CanvasDialog::EditKeys() {
    KeySettingsDialog keys(host_, settings_.keyTable, settings_.penSkipGuard != 0);
    if (host_.RunModal(keys) != DialogResult::Ok) return;
    // The dialog's results are copied back only after OK, so a cancel leaves the key table and the
    // guard as they were.
    settings_.keyTable = keys.Result();
    settings_.penSkipGuard = keys.penSkipGuard ? 1 : 0;
    SaveAtSavePoint(settings_);
}

std::u16string CanvasDialog::ChoosePenFile() {
    PenListDialog list;
    if (host_.RunModal(list) != DialogResult::Ok) return {};
    return list.resultPath;
}

void CanvasDialog::Cleanup() {
    // Unsaved changes block the cleanup, which is why ConfirmClose clears modified when the user
    // discards them. cleanedUp_ makes a later call, such as the destructor's, do nothing.
    if (cleanedUp_ || toolbar_.state().modified) return;
    cleanedUp_ = true;
    // Initialise attaches the tools for an editable picture only; for others there is nothing of
    // theirs to store.
    if (toolsAttached_) {
        pen_.Store();
        eraser_.Store();
        fill_.Store();
    }
    host_.KillTimer(*this, kAnimationTimer);
    view_.ReleaseBackBuffer();
}

}  // namespace dorimo
