#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "picture/Picture.h"
#include "platform/PixelBuffer.h"
#include "tools/ZoomStep.h"

namespace dorimo {

enum CanvasTool : std::int32_t { kToolView = 0, kToolPen = 1, kToolEraser = 2, kToolFill = 3 };
enum ToolbarTab : std::int32_t { kTabFile = 0, kTabTool = 1, kTabColour = 2 };

// The colour one tool paints with: the colour picked (`base`), the shade steps taken from it,
// the colour that results, and where the pick is marked in the colour area.
struct ToolColour {
    COLORREF base = 0;
    std::int32_t shade = 0;  // -10 to 10
    COLORREF colour = 0;
    std::int32_t markX = 0;
    std::int32_t markY = 0;

    // A colour taken as it is: no shade; the mark is the caller's.
    void Take(COLORREF picked) {
        base = colour = picked;
        shade = 0;
    }
};

// What the canvas shares while a picture is open: zoom, current tool, colours and flags. Owned
// by the toolbar; all zero until its Init.
struct DrawState {
    std::int32_t zoom = 0;  // 1, 2, 4, 8, 16 or 32; 1 below 1:1
    bool expanded = false;
    bool editable = false;
    std::array<PaletteEntry, 256>* palette = nullptr;  // the picture's palette
    std::int32_t paletteCount = 0;                     // > 0: a palette picture
    std::int32_t tool = kToolView;
    std::int32_t tab = kTabFile;
    bool preview = false;
    bool modified = false;
    bool eyedropper = false;
    ToolColour pen;
    ToolColour eraser;
    bool colourButtons = false;
    bool undoSurface = false;
    bool undoAvailable = false;
    std::int32_t toolBeforeEraser = 0;
    std::int32_t toolBeforeView = 0;
    std::int32_t reduction = 0;  // below 1:1 the picture pixels across a screen pixel, else 1

    // The zoom in force; 1:1 before the toolbar's Init gave it one.
    ZoomStep zoomStep() const { return {std::max(zoom, 1), std::max(reduction, 1)}; }
    void SetZoomStep(ZoomStep step) {
        zoom = step.magnification;
        reduction = step.reduction;
    }

    bool IsPalettePicture() const { return paletteCount > 0; }
    // The eraser uses its own colour; the pen and the fill use the pen's.
    ToolColour& Current() { return tool == kToolEraser ? eraser : pen; }
    const ToolColour& Current() const { return tool == kToolEraser ? eraser : pen; }
    COLORREF CurrentColour() const { return Current().colour; }
};

// Screen rectangles to refresh, in window coordinates; a refresh takes at most five.
struct RedrawRequest {
    static constexpr int kMaxRects = 5;
    Rect rects[kMaxRects];
    std::int32_t count = 0;

    void Clear() { count = 0; }
    // Rectangles beyond the fifth are dropped.
    void Add(const Rect& rect) {
        if (count < kMaxRects) rects[count++] = rect;
    }
};

// What a pointer, key or tool operation asks the canvas to do.
enum class ActionResult : std::int32_t {
    NotHandled = 0,    // a tap the toolbar did not take goes to the picture; a key did nothing
    Handled = 1,       // nothing to refresh
    RefreshRects = 2,  // refresh the RedrawRequest of whoever answered
    ZoomChanged = 3,   // re-centre, then refresh everything
    RefreshAll = 4,
};

}  // namespace dorimo
