/*
 * Turns mouse and wheel input into changes of the editor state and redraws the parts they affect.
 * A press records in `dragMode` what was grabbed, moves continue just that, and the release
 * handles the final position and resets the mode. Painted cells go straight into the current tip
 * and the grid, while the palette previews catch up when the button is released.
 */
#include <algorithm>

#include "peneditor/EditorDrawing.h"
#include "peneditor/EditorLayout.h"
#include "peneditor/PenEditor.h"
#include "peneditor/SliderScale.h"

// The mouse and the wheel. Bounds are open; a press goes to the first region that matches, a drag
// only acts in the region of what the press started.
namespace dorimo {
namespace {

using namespace editorlayout;

// Reaches a little past both ends of the track (10 to 418), which SliderValueAt clamps: y = 6
// gives 257 and so 255, y = 424 gives -3 and so 0.
bool InSliderHeight(int y) {
    return 5 < y && y < 425;
}
bool OnPaintSlider(int x, int y) {
    return kPaintSliderX < x && x < kPaintSliderX + kSliderWidth && InSliderHeight(y);
}
// A drag on the density slider follows the pointer at any height; a press needs the slider's.
bool OnDensitySlider(int x) {
    return kDensitySliderX < x && x < kDensitySliderX + kSliderWidth;
}
// The open bounds admit 11 to 389, which keeps SetCellAt's row and column within 0 to 18: (389 -
// 10) / 20 = 18.
bool InGrid(int x, int y) {
    return kGridOrigin < x && x < kGridEnd && kGridOrigin < y && y < kGridEnd;
}
bool InTestArea(int x, int y) {
    return kTestArea.x < x && x < kTestArea.x + kTestArea.w && kTestArea.y < y &&
           y < kTestArea.y + kTestArea.h;
}
bool InPalette(int x, int y) {
    return kPalette.x < x && x < kPalette.x + kPalette.w && kPalette.y < y &&
           y < kPalette.y + kPalette.h;
}
bool OnModeButtons(int x, int y) {
    return kButtonsLeft < x && x < kButtonsLeft + 2 * kButtonSize && kButtonsTop < y &&
           y < kButtonsTop + kButtonSize;
}

}  // namespace

// The position must have passed InGrid, because the indices are not checked here. For x = 215, y =
// 35 the cell is row 25 / 20 = 1, column 205 / 20 = 10. Setting `modified` and redrawing the
// palette are left to the callers.
void PenEditor::SetCellAt(int x, int y, int value) {
    const int row = (y - kGridOrigin) / kCellPitch;
    const int col = (x - kGridOrigin) / kCellPitch;
    PenTip& tip = state_.set.pattern[state_.currentTip];
    tip.At(row, col) = static_cast<std::uint8_t>(value);
    update_.Add(DrawCell(Screen(), tip, row, col, art_));
}

void PenEditor::LeftButtonDown(int x, int y) {
    state_.dragMode = kDragNone;
    if (OnPaintSlider(x, y)) {
        state_.dragMode = kDragPaintSlider;
        state_.paintValue = SliderValueAt(y);
        RedrawSliders();
    } else if (OnDensitySlider(x) && InSliderHeight(y)) {
        state_.dragMode = kDragDensitySlider;
        state_.previewDensity = SliderValueAt(y);
        RedrawSliders();
        RedrawPalette();
    } else if (InTestArea(x, y)) {
        state_.dragMode = kDragTestStroke;
        // Nothing is stamped yet: a click without a move gets its single stamp on release, from a
        // segment of no length.
        state_.lastTestPoint = {x, y};
    } else if (OnModeButtons(x, y)) {
        state_.dragMode = kDragModeButtons;  // the choice is made on release
    } else if (InGrid(x, y)) {
        state_.dragMode = kDragPaintCells;
        SetCellAt(x, y, PaintedValue());
        // Set once at the press, even if the cell already held this value; the moves that follow
        // do not set it.
        state_.modified = true;
    }
}

void PenEditor::MouseMove(int x, int y) {
    switch (state_.dragMode) {
        case kDragPaintSlider:
            if (OnPaintSlider(x, y)) {
                state_.paintValue = SliderValueAt(y);
                RedrawSliders();
            }
            break;
        case kDragDensitySlider:
            if (OnDensitySlider(x)) {
                state_.previewDensity = SliderValueAt(y);
                RedrawSliders();
                RedrawPalette();
            }
            break;
        case kDragTestStroke:
            // Outside the area the last point stays put, so a stroke that leaves and comes back is
            // joined by a straight segment.
            if (InTestArea(x, y)) {
                testArea_.Stroke(state_.set.pattern[state_.currentTip], state_.previewDensity,
                                 state_.lastTestPoint, {x, y});
                update_.Add(testArea_.ShowOn(Screen()));
                state_.lastTestPoint = {x, y};
            }
            break;
        case kDragPaintCells:
            if (InGrid(x, y)) SetCellAt(x, y, PaintedValue());
            break;
        case kDragClearCells:
            if (InGrid(x, y)) SetCellAt(x, y, 0);
            break;
        case kDragNone:
        case kDragModeButtons:
            break;
    }
}

void PenEditor::LeftButtonUp(int x, int y) {
    // The mode is kept in a local for the checks below; `dragMode` itself is reset at the end,
    // whatever the release hit.
    const DragMode mode = state_.dragMode;
    if (mode == kDragPaintSlider && OnPaintSlider(x, y)) {
        state_.paintValue = SliderValueAt(y);
        RedrawSliders();
    }
    if (mode == kDragDensitySlider && OnDensitySlider(x)) {
        state_.previewDensity = SliderValueAt(y);
        RedrawSliders();
        RedrawPalette();
    }
    // A release over the palette picks a tip wherever the press started.
    if (InPalette(x, y)) {
        // Division before multiplication cuts the row down to a whole number first: x = 500, y =
        // 40 gives 70 / 22 + 30 / 22 * 8 = 3 + 8 = tip 11. InPalette limits the result to 0 to 23.
        state_.currentTip =
            (x - kPaletteLeft) / kPaletteBox + (y - kPaletteTop) / kPaletteBox * kPaletteColumns;
        RedrawPalette();
        update_.Add(DrawGrid(Screen(), state_.set.pattern[state_.currentTip], art_));
    }
    if (mode == kDragTestStroke && InTestArea(x, y)) {
        testArea_.Stroke(state_.set.pattern[state_.currentTip], state_.previewDensity,
                         state_.lastTestPoint, {x, y});
        update_.Add(testArea_.ShowOn(Screen()));
    }
    if (mode == kDragModeButtons && OnModeButtons(x, y)) {
        // The button under the release counts, even if the press was on the other one: x = 340
        // gives 0 (pen), x = 360 gives 1 (eraser).
        state_.eraserMode = (x - kButtonsLeft) / kButtonSize;
        update_.Add(DrawModeButtons(Screen(), state_.eraserMode, art_));
    }
    if (mode == kDragPaintCells && InGrid(x, y)) SetCellAt(x, y, PaintedValue());
    // Also needed when the release falls outside the grid, since cells were already changed during
    // the drag.
    if (mode == kDragPaintCells) RedrawPalette();
    state_.dragMode = kDragNone;
}

void PenEditor::RightButtonDown(int x, int y) {
    // Both buttons share one drag mode, so this press ends a left drag still in progress.
    state_.dragMode = kDragNone;
    if (InGrid(x, y)) {
        state_.dragMode = kDragClearCells;
        SetCellAt(x, y, 0);
        state_.modified = true;
    }
}

void PenEditor::RightButtonUp(int x, int y) {
    const DragMode mode = state_.dragMode;
    // Clearing depends only on where the right button comes up, not on where it went down.
    if (InTestArea(x, y)) {
        RedrawTestArea();
    } else if (mode == kDragClearCells && InGrid(x, y)) {
        SetCellAt(x, y, 0);
    }
    if (mode == kDragClearCells) RedrawPalette();
    state_.dragMode = kDragNone;
}

void PenEditor::MouseWheel(int delta) {
    // Small deltas add up until they reach 120 either way: three of 40 make one step of 10. A call
    // makes at most one step, stopped at 0 or 255, and the total then starts again from 0.
    state_.wheelTotal += delta;
    if (state_.wheelTotal >= 120) {
        state_.paintValue = std::min(state_.paintValue + 10, 255);
    } else if (state_.wheelTotal <= -120) {
        state_.paintValue = std::max(state_.paintValue - 10, 0);
    } else {
        return;
    }
    RedrawSliders();
    state_.wheelTotal = 0;
}

}  // namespace dorimo
