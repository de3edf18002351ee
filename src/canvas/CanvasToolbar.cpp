/*
 * Keeps the floating toolbar's two faces painted in an off-screen image and turns presses, moves
 * and releases into changes of the DrawState. PointerDown picks a zone, and PointerMove and
 * PointerUp act on that zone until the release sets it back to None. Handlers change the state
 * first and repaint afterwards, because painting reads the state, the zone and the pressed button.
 * RefreshRects as a result means that request_ holds the areas to redraw, to be read before the
 * next pointer call clears it. Without an image, painting and pointer calls do nothing.
 */
#include "canvas/CanvasToolbar.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "canvas/PaletteGrid.h"
#include "picture/RectMath.h"
#include "toolbar/ToolbarSheet.h"

namespace dorimo {
namespace {

using namespace toolbarsheet;

// A press stays a tap while both axes are less than this many pixels from where it began: 6 across
// and 6 down is still a tap, 7 on either axis is a drag.
constexpr int kDragThreshold = 7;

// The points strictly inside a place: its left and top edges belong to the neighbours.
constexpr Rect Interior(const Rect& r) {
    // Only the left and top move in; the right and bottom ends stay put. The zoom cell at (0, 80),
    // 40 by 40, becomes (1, 81), 39 by 39.
    return {r.x + 1, r.y + 1, r.w - 1, r.h - 1};
}

PixelBuffer ReducedZoomLabels() {
    const std::span<const std::uint8_t> bits = ReducedZoomLabelBits();
    static_assert(kOneToOneIndex == kReducedZoomLabelCount);
    // PixelBuffer wants a writable pointer, but these bits are constant data: use the result as
    // the source of a blit, never as its target.
    return {const_cast<std::uint8_t*>(bits.data()), kReducedZoomLabelsWidth,
            kReducedZoomLabelsHeight, static_cast<std::int32_t>(bits.size())};
}

// The zoom cell's label: ×1 to ×32 from the sheet, 1/2 to 1/32 from the labels below 1:1.
std::pair<PixelBuffer, Piece> ZoomLabelOf(ZoomStep zoom, const PixelBuffer& sheet) {
    // Indexes below kOneToOneIndex are the reductions. The assertion above ties that number to the
    // count of reduced labels, so neither lookup is given an index outside its own set.
    const int index = ZoomIndexOf(zoom);
    if (index < kOneToOneIndex) return {ReducedZoomLabels(), ReducedZoomLabel(index)};
    return {sheet, ZoomLabel(index - kOneToOneIndex)};
}

}  // namespace

CanvasToolbar::CanvasToolbar() {
    ready_ = image_.Create(kImageWidth, kImageHeight);
    if (!ready_) return;
    const PixelBuffer image = image_.View();
    FillWhite(image, 0, 0, kImageWidth, kImageHeight);
    // The sheet has the image's width and row layout: it is the image's rows from
    // kToolbarSheetTop on.
    static_assert(kToolbarSheetWidth == kImageWidth);
    const std::span<const std::uint8_t> sheet = ToolbarSheetBits();
    // The offset counts the rows below the sheet, not those above it, because the image's rows are
    // stored from the bottom up. The sheet's data has to be in the same order for this single copy
    // to work.
    std::copy(sheet.begin(), sheet.end(),
              image.bits + std::int64_t{image.stride()} *
                               (kImageHeight - kToolbarSheetTop - kToolbarSheetHeight));
    FillBlack(image, 0, 900, 200, 10);
}

void CanvasToolbar::SetCanvas(Picture& picture, UndoHistory* history, DrawingTool* pen,
                              DrawingTool* eraser, DrawingTool* fill) {
    picture_ = &picture;
    history_ = history;
    // CurrentTool indexes this array with the tool number, so the order must match those numbers.
    // The first slot is null because viewing has no tool object.
    tools_ = {nullptr, pen, eraser, fill};
}

bool CanvasToolbar::Init(int viewWidth, int viewHeight, bool editable, bool undoSurface) {
    viewWidth_ = viewWidth;
    viewHeight_ = viewHeight;
    collapsedX_ = 0;
    // The open toolbar starts 40 rows higher than the strip, since its strip begins 40 rows down.
    // For a view 480 high that gives 200 and 160, and 160 + 40 is 200 again, so opening leaves the
    // strip where it was.
    collapsedY_ = viewHeight / 2 - 40;
    expandedX_ = 0;
    expandedY_ = viewHeight / 2 - 80;

    state_.SetZoomStep(kOneToOne);
    state_.expanded = false;
    state_.editable = editable;
    state_.undoSurface = undoSurface;
    state_.undoAvailable = false;
    state_.tool = kToolView;
    // A picture that can't be edited starts on the colour tab and stays there for taps, as
    // PanelZoneDown then never reaches the tabs.
    state_.tab = editable ? kTabTool : kTabColour;
    state_.preview = state_.modified = state_.eyedropper = state_.colourButtons = false;
    state_.toolBeforeEraser = state_.toolBeforeView = kToolView;
    state_.pen.Take(0);
    PaletteGrid::Mark(state_.pen, 0);
    zoomBefore_ = kOneToOne;

    // The state above is set even when there is no image; only the drawing is left out.
    if (!ready_) return false;
    ColourPanel::Build(image_.View(), state_, true);
    return true;
}

void CanvasToolbar::SetPicture(std::array<PaletteEntry, 256>* palette, int paletteCount) {
    // The pointer is kept, not the colours, so the array must outlive its use here. It is set
    // before Build, which draws from the state.
    state_.palette = palette;
    state_.paletteCount = paletteCount;
    if (!ready_) return;
    ColourPanel::Build(image_.View(), state_, true);
    Repaint(kStripPart | kPanelPart);
}

void CanvasToolbar::SetViewSize(int width, int height) {
    viewWidth_ = width;
    viewHeight_ = height;
    // A move by nothing still clamps both forms, which brings the toolbar back inside a view that
    // has shrunk.
    MoveBy(0, 0);
}

DigitStrip CanvasToolbar::Digits() const {
    return {image_.View(), kDigits.x, kDigits.y};
}

Rect CanvasToolbar::StripArea() const {
    return state_.expanded ? Rect{expandedX_, expandedY_ + 40, 40, 120} : CollapsedArea();
}

Rect CanvasToolbar::Area() const {
    return state_.expanded ? ExpandedArea() : CollapsedArea();
}

DrawingTool* CanvasToolbar::CurrentTool() const {
    // Null has two meanings for callers: the current tool has no object, or none was given to
    // SetCanvas. They check for it before each use.
    return state_.tool >= 0 && state_.tool < 4 ? tools_[state_.tool] : nullptr;
}

ActionResult CanvasToolbar::RefreshToolbar() {
    request_.Clear();
    request_.Add(Area());
    return ActionResult::RefreshRects;
}

ActionResult CanvasToolbar::RepaintAll() {
    if (!ready_) return ActionResult::NotHandled;
    Repaint(kStripPart | kPanelPart);
    return RefreshToolbar();
}

ActionResult CanvasToolbar::AfterToolChange(ActionResult result) {
    if (result != ActionResult::RefreshRects) return result;
    Repaint(kStripPart | kPanelPart);
    return RefreshToolbar();
}

ActionResult CanvasToolbar::RefreshAfterFormChange(bool wasExpanded) {
    request_.Clear();
    if (wasExpanded != state_.expanded) {
        // The area must cover both forms: on closing, the canvas under the panel has to be drawn
        // again, and on opening, the panel itself.
        request_.Add(UnionOf(ExpandedArea(), CollapsedArea()));
    } else {
        request_.Add(Area());
    }
    return ActionResult::RefreshRects;
}

ActionResult CanvasToolbar::ToggleExpanded() {
    const bool was = state_.expanded;
    state_.expanded = !was;
    Repaint(kStripPart | kPanelPart);
    return RefreshAfterFormChange(was);
}

void CanvasToolbar::MoveBy(int dx, int dy) {
    // A view smaller than the toolbar pins it to the top-left.
    if (state_.expanded) {
        // The form on show moves, and the hidden one is then derived from it, so ToggleExpanded
        // needs no placing of its own. In a view 640 wide a strip at x = 600 puts the open form at
        // 400, the furthest it can go. Closing it again without a drag returns the strip to 600.
        expandedX_ = ClampLowWins(expandedX_ + dx, 0, viewWidth_ - 240);
        expandedY_ = ClampLowWins(expandedY_ + dy, 0, viewHeight_ - 160);
        collapsedX_ = ClampLowWins(expandedX_, 0, viewWidth_ - 40);
        collapsedY_ = ClampLowWins(expandedY_ + 40, 0, viewHeight_ - 120);
    } else {
        collapsedX_ = ClampLowWins(collapsedX_ + dx, 0, viewWidth_ - 40);
        collapsedY_ = ClampLowWins(collapsedY_ + dy, 0, viewHeight_ - 120);
        expandedX_ = ClampLowWins(collapsedX_, 0, viewWidth_ - 240);
        expandedY_ = ClampLowWins(collapsedY_ - 40, 0, viewHeight_ - 160);
    }
}

// ---- painting the faces

void CanvasToolbar::Repaint(int parts) {
    if (!ready_) return;
    if (parts & kStripPart) {
        // The undo cell shows whether a tap would do anything, whatever recorded or undid last.
        state_.undoAvailable = UndoCellActs();
        PaintStrip();
    }
    if (parts & kPanelPart) PaintPanel();
}

void CanvasToolbar::PaintStrip() {
    const PixelBuffer image = image_.View();
    static_assert(kStrip.w == kStripFace.w && kStrip.h == kStripFace.h);
    // Each repaint starts from the clean artwork elsewhere in the same image. Without this copy
    // the lightening and multiplying below would add up from one repaint to the next.
    BlitRop(image, kStripFace.x, kStripFace.y, kStrip.w, kStrip.h, image, kStrip.x, kStrip.y,
            SRCCOPY);
    if (!state_.undoAvailable || !state_.undoSurface) {
        LightenRect(image, kUndoArrow.x, kUndoArrow.y, kUndoArrow.w, kUndoArrow.h);
    }
    const Piece label = ToolLabel(state_.tool);
    // Multiply lets white parts of the label leave the cell as it is, so only the dark parts show.
    BlitMode(image, kToolCell.x, kToolCell.y, label.w, label.h, image, label.x, label.y,
             BlendMode::Multiply);
    // During a zoom drag the label shows the zoom that a release would choose, not the one in
    // force. That is why ZoomUp resets the zone before it repaints.
    const auto [labels, zoom] =
        ZoomLabelOf(zone_ == Zone::Zoom ? pendingZoom_ : state_.zoomStep(), image);
    BlitMode(image, kZoomCell.x, kZoomCell.y, zoom.w, zoom.h, labels, zoom.x, zoom.y,
             BlendMode::Multiply);
    if (state_.tool == kToolPen || state_.tool == kToolEraser) {
        if (DrawingTool* tool = CurrentTool()) tool->DrawIndicator(kToolCell.x, kToolCell.y);
    }
}

void CanvasToolbar::PaintPanel() {
    const PixelBuffer image = image_.View();
    static_assert(kPanel.w == kPanelFace.w && kPanel.h == kPanelFace.h);
    // As with the strip, the clean panel goes down first. The marks then follow in layers, with
    // the inversion of a pressed tab last so that it also covers the tint of the current one.
    BlitRop(image, kPanelFace.x, kPanelFace.y, kPanel.w, kPanel.h, image, kPanel.x, kPanel.y,
            SRCCOPY);
    if (!state_.editable) {
        LightenRect(image, kTabBar.x, kTabBar.y, kTabBar.w, kTabBar.h);
    } else {
        const Rect tab = TabPlace(state_.tab);
        TintRect(image, tab.x, tab.y, tab.w, tab.h);
    }
    const COLORREF colour = state_.CurrentColour();
    // The three numbers sit in the tab bar to the right of the tabs, which end at x = 160, and are
    // 19 pixels apart.
    DrawNumber3(image, 170, 149, RedOf(colour), Digits());
    DrawNumber3(image, 189, 149, GreenOf(colour), Digits());
    DrawNumber3(image, 208, 149, BlueOf(colour), Digits());
    switch (state_.tab) {
        case kTabFile:
            static_assert(kSaveButton.w == kSaveButtonPlace.w &&
                          kSaveButton.h == kSaveButtonPlace.h);
            BlitMode(image, kSaveButtonPlace.x, kSaveButtonPlace.y, kSaveButton.w, kSaveButton.h,
                     image, kSaveButton.x, kSaveButton.y, BlendMode::Multiply);
            // pressedButton_ is shared by tabs, tool buttons and the save button, so its number
            // means something only together with the zone and the open tab.
            if (zone_ == Zone::Panel && pressedButton_ == 0) {
                InvertRect(image, kSaveButtonPlace.x, kSaveButtonPlace.y, kSaveButtonPlace.w,
                           kSaveButtonPlace.h);
            }
            break;
        case kTabTool:
            PaintToolTab();
            break;
        default:
            colour_.DrawFace(image, state_, picture_);
            break;
    }
    if (zone_ == Zone::Tab && pressedButton_ >= 0) {
        const Rect pressed = TabPlace(pressedButton_);
        InvertRect(image, pressed.x, pressed.y, pressed.w, pressed.h);
    }
}

void CanvasToolbar::PaintToolTab() {
    const PixelBuffer image = image_.View();
    for (int tool = kToolPen; tool <= kToolFill; ++tool) {
        const Piece button = ToolButton(tool - kToolPen);
        const Rect place = ToolButtonPlace(tool);
        BlitMode(image, place.x, place.y, button.w, button.h, image, button.x, button.y,
                 BlendMode::Multiply);
    }
    // The view tool has no button of its own, so nothing is tinted for it.
    if (state_.tool != kToolView) {
        const Rect current = ToolButtonPlace(state_.tool);
        TintRect(image, current.x, current.y, current.w, current.h);
    }
    if (zone_ == Zone::Panel && pressedButton_ >= kToolPen) {
        const Rect pressed = ToolButtonPlace(pressedButton_);
        InvertRect(image, pressed.x, pressed.y, pressed.w, pressed.h);
    }
    // The tool draws last, over the finished tab, with the panel face's top-left corner as its
    // origin.
    if (DrawingTool* tool = CurrentTool()) tool->DrawPanel(40, 0);
}

// ---- pointer

ActionResult CanvasToolbar::PointerDown(int x, int y) {
    if (!ready_) return ActionResult::NotHandled;
    request_.Clear();
    zone_ = Zone::None;
    pressedButton_ = -1;
    const ActionResult result = ZoneDown(x, y);
    // The press missed the toolbar, so the caller may give it to the canvas. No drag values are
    // set, and the moves and the release that follow are refused as well.
    if (zone_ == Zone::None && result == ActionResult::NotHandled) return result;
    dragStartX_ = x;
    dragStartY_ = y;
    pendingZoom_ = state_.zoomStep();
    zoomChanged_ = false;
    return result;
}

Point CanvasToolbar::FacePoint(int x, int y) const {
    if (state_.expanded) return {x - expandedX_, y - expandedY_};
    // The collapsed strip is mapped onto the open layout, so one set of places serves both forms.
    // With the strip at (0, 200), a press at (10, 250) becomes (10, 90), which is in the zoom
    // cell.
    return {x - collapsedX_ + kStripCells.x, y - collapsedY_ + kStripCells.y};
}

ActionResult CanvasToolbar::ZoneDown(int x, int y) {
    const Point face = FacePoint(x, y);
    Rect strip = Interior(kStripCells);
    // Open, the strip's top row is no border: the panel's edge runs along it.
    if (state_.expanded) {
        --strip.y;
        ++strip.h;
    }
    if (strip.Contains(face)) {
        // The lines between the cells, at y = 80 and y = 120, lie in no cell's interior and fall
        // through to the drag handle. A tap there opens or closes the panel.
        zone_ = Interior(kZoomCell).Contains(face)   ? Zone::Zoom
                : Interior(kUndoCell).Contains(face) ? Zone::Undo
                : face.y < kZoomCell.y               ? Zone::ToolCell
                                                     : Zone::DragHandle;
        return ActionResult::Handled;
    }
    // The 40 by 40 corner above the open strip belongs to neither strip nor panel, so a press
    // there is not handled.
    if (!state_.expanded || !Interior(kPanelFace).Contains(face)) return ActionResult::NotHandled;
    return PanelZoneDown(face, x, y);
}

ActionResult CanvasToolbar::PanelZoneDown(Point face, int x, int y) {
    if (!state_.editable) {
        // A picture that cannot be drawn on has only the colour tab: the panel is a handle.
        zone_ = Zone::DragHandle;
        return ActionResult::Handled;
    }
    if (!Interior(kTabBar).Contains(face)) {
        zone_ = Zone::Panel;
        return PanelDown(x, y);
    }
    // A press on the colour read-out is swallowed, but the zone stays None, so no drag can start
    // from it.
    if (!Interior(kTabs).Contains(face)) return ActionResult::Handled;
    zone_ = Zone::Tab;
    // Whole division gives the tab's place in the row: x = 95 is 55 past the start, and 55 / 40 is
    // 1, the second tab.
    pressedButton_ = (face.x - kTabs.x) / kButtonSize;
    const Rect pressed = TabPlace(pressedButton_);
    InvertRect(image_.View(), pressed.x, pressed.y, pressed.w, pressed.h);
    return RefreshToolbar();
}

ActionResult CanvasToolbar::PointerMove(int x, int y) {
    if (!ready_ || zone_ == Zone::None) return ActionResult::NotHandled;
    request_.Clear();
    if (zone_ == Zone::Dragging) {
        const Rect before = Area();
        MoveBy(x - dragStartX_, y - dragStartY_);
        // The start follows the pointer, so each move adds only the distance since the last one.
        // Distance lost against the view's edge is not kept, and the toolbar moves as soon as the
        // pointer turns back.
        dragStartX_ = x;
        dragStartY_ = y;
        request_.Add(UnionOf(before, Area()));
        return ActionResult::RefreshRects;
    }
    // This comes before the threshold test so that the panel's contents also get moves of a few
    // pixels. A press that began in the panel never drags the toolbar.
    if (zone_ == Zone::Panel) return PanelMove(x, y);
    if (std::abs(x - dragStartX_) < kDragThreshold && std::abs(y - dragStartY_) < kDragThreshold) {
        return ActionResult::Handled;
    }
    if (zone_ == Zone::Zoom) return ZoomMove(y);
    const bool tabWasPressed = zone_ == Zone::Tab;
    // Any other zone turns into a drag here, which cancels its tap. The start is set anew so that
    // the toolbar doesn't jump by the distance already moved.
    zone_ = Zone::Dragging;
    pressedButton_ = -1;
    dragStartX_ = x;
    dragStartY_ = y;
    if (!tabWasPressed) return ActionResult::Handled;
    Repaint(kPanelPart);
    return RefreshToolbar();
}

ActionResult CanvasToolbar::ZoomMove(int y) {
    const int dy = y - dragStartY_;
    const int faceY = FacePoint(0, y).y;
    // Only a drag that has left the zoom cell past its lower or upper border zooms: a step for
    // every 20 pixels, halving or doubling above 1:1.
    int steps = 0;
    if (dy >= 21 && faceY > kUndoCell.y) {
        // Distance counts from the press, not from the cell's border: 45 pixels down gives -(45 /
        // 20), two steps out, and 45 up gives two steps in. Back inside the cell, steps returns to
        // 0.
        steps = -(dy / 20);
    } else if (dy <= -21 && faceY < kZoomCell.y) {
        steps = -dy / 20;
    }
    // Steps are added to the zoom in force, which doesn't change until the release, so repeated
    // moves don't pile up.
    const ZoomStep pending = ZoomStepAt(ZoomIndexOf(state_.zoomStep()) + steps);
    if (pending != pendingZoom_) zoomChanged_ = true;
    pendingZoom_ = pending;
    Repaint(kStripPart);
    request_.Add(StripArea());
    return ActionResult::RefreshRects;
}

ActionResult CanvasToolbar::PointerUp(int x, int y) {
    if (!ready_ || zone_ == Zone::None) return ActionResult::NotHandled;
    request_.Clear();
    const Zone zone = zone_;
    ActionResult result = ActionResult::Handled;
    switch (zone) {
        case Zone::Zoom:
            result = ZoomUp(y);
            break;
        case Zone::Tab:
            result = TabUp(x, y);
            break;
        case Zone::Panel:
            result = PanelUp(x, y);
            break;
        case Zone::Undo:
            result = UndoUp();
            break;
        case Zone::ToolCell:
            // Each tap goes to the next of the four tool numbers, and after 3 comes 0 again.
            result = state_.editable ? SelectTool((state_.tool + 1) % 4) : ActionResult::Handled;
            break;
        case Zone::DragHandle:
            zone_ = Zone::None;
            result = ToggleExpanded();
            break;
        case Zone::Dragging:
        case Zone::None:
            break;
    }
    zone_ = Zone::None;
    pressedButton_ = -1;
    return result;
}

ActionResult CanvasToolbar::ZoomUp(int y) {
    const int faceY = FacePoint(0, y).y;
    zone_ = Zone::None;  // the strip shows the zoom in force again
    // Only the height counts, not x. A release inside the cell is a tap if the zoom label never
    // changed. After a change it cancels the drag: the zoom in force stays, and zoomBefore_ is set
    // equal to it.
    if (faceY > kZoomCell.y && faceY < kZoomCell.y + kZoomCell.h) {
        if (!zoomChanged_) return ToggleExpanded();
        zoomBefore_ = state_.zoomStep();
        Repaint(kStripPart);
        return ActionResult::ZoomChanged;
    }
    return SetZoom(pendingZoom_);
}

ActionResult CanvasToolbar::TabUp(int x, int y) {
    const Point face = FacePoint(x, y);
    const int tab = pressedButton_;
    zone_ = Zone::None;
    pressedButton_ = -1;
    if (Interior(kTabs).Contains(face) && (face.x - kTabs.x) / kButtonSize == tab) {
        // This must be tested before the tab is set. Otherwise the tap that opens the colour tab
        // would also switch its button row.
        if (tab == kTabColour && state_.tab == kTabColour)
            state_.colourButtons = !state_.colourButtons;
        state_.tab = tab;
    }
    Repaint(kPanelPart);
    return RefreshToolbar();
}

ActionResult CanvasToolbar::SelectTool(int tool) {
    state_.tool = tool;
    Repaint(kStripPart | kPanelPart);
    return RefreshToolbar();
}

// ---- the panel's own taps

ActionResult CanvasToolbar::PanelDown(int x, int y) {
    const Point face = FacePoint(x, y);
    switch (state_.tab) {
        case kTabFile:
            if (Interior(kSaveButtonPlace).Contains(face)) {
                pressedButton_ = 0;
                Repaint(kPanelPart);
                return RefreshToolbar();
            }
            return ActionResult::Handled;
        case kTabTool:
            if (Interior(kToolButtons).Contains(face)) {
                pressedButton_ = ToolButtonAt(face);
                Repaint(kPanelPart);
                return RefreshToolbar();
            }
            // No button is marked here, so pressedButton_ stays -1. PanelMove and PanelUp take
            // that as the sign to pass the rest of the gesture to the tool.
            if (DrawingTool* tool = CurrentTool()) return AfterToolChange(tool->PanelDown(x, y));
            return ActionResult::Handled;
        default: {
            const ActionResult r =
                colour_.Down(image_.View(), state_, x, y, expandedX_, expandedY_, request_);
            if (r == ActionResult::RefreshRects) Repaint(kStripPart | kPanelPart);
            return r;
        }
    }
}

ActionResult CanvasToolbar::PanelMove(int x, int y) {
    if (state_.tab == kTabTool && pressedButton_ < 0) {
        if (DrawingTool* tool = CurrentTool()) return AfterToolChange(tool->PanelMove(x, y));
    }
    if (state_.tab == kTabColour) {
        const ActionResult r =
            colour_.Move(image_.View(), state_, x, y, expandedX_, expandedY_, request_);
        if (r == ActionResult::RefreshRects) Repaint(kStripPart | kPanelPart);
        return r;
    }
    // A pressed button ignores moves and stays drawn as pressed; where the pointer is matters only
    // at the release.
    return ActionResult::Handled;
}

ActionResult CanvasToolbar::PanelUp(int x, int y) {
    const Point face = FacePoint(x, y);
    const int pressed = pressedButton_;
    switch (state_.tab) {
        case kTabFile:
            if (pressed < 0) return ActionResult::Handled;
            // PointerUp clears this only after the call, while the zone is still Panel, so without
            // this line the repaint would draw the button as pressed.
            pressedButton_ = -1;
            Repaint(kPanelPart);
            if (Interior(kSaveButtonPlace).Contains(face) && save_ != nullptr) {
                save_->SaveFromCanvas(false);
                // Saving can change what the faces show, so both are painted again before the
                // refresh.
                Repaint(kStripPart | kPanelPart);
            }
            return RefreshToolbar();
        case kTabTool:
            if (pressed < 0) {
                if (DrawingTool* tool = CurrentTool()) return AfterToolChange(tool->PanelUp(x, y));
                return ActionResult::Handled;
            }
            pressedButton_ = -1;
            // The release must be on the button that was pressed; sliding to another one selects
            // neither.
            if (Interior(kToolButtons).Contains(face) && ToolButtonAt(face) == pressed) {
                return SelectTool(pressed);
            }
            Repaint(kPanelPart);
            return RefreshToolbar();
        default:
            return ColourPanelUp(x, y);
    }
}

ActionResult CanvasToolbar::ColourPanelUp(int x, int y) {
    const ActionResult r =
        colour_.Up(image_.View(), state_, x, y, expandedX_, expandedY_, request_);
    if (r == ActionResult::RefreshRects) Repaint(kStripPart | kPanelPart);
    const ColourCommand command = colour_.TakeCommand();
    // With no command, or nobody to run it, the panel's own answer stands.
    if (command == ColourCommand::None || colourCommands_ == nullptr) return r;
    // A command that changed nothing still shows its button released.
    const ActionResult after = colourCommands_->RunColourCommand(command);
    return after == ActionResult::Handled ? r : after;
}

}  // namespace dorimo
