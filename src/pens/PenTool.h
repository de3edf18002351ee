#pragma once

#include <cstdint>

#include "canvas/DrawState.h"
#include "canvas/Picture.h"
#include "canvas/ToolbarLink.h"
#include "pens/PenStamp.h"
#include "pens/PenTips.h"

namespace dorimo {

// What tells the pen from the eraser: data only.
struct PenToolKind {
    std::int32_t toolNumber;      // in DrawState
    COLORREF DrawState::*colour;  // the colour it stamps
    std::int32_t defaultAntialias;
    std::int32_t defaultDensity;
    std::int32_t defaultTip;
    Rect stripRefresh;  // what a stroke's end refreshes of the toolbar strip
};

// The pen refreshes the whole strip after a stroke, the eraser only the undo cell.
inline constexpr PenToolKind kPenKind{kToolPen, &DrawState::penColour, 1, 255, 0, {0, 0, 40, 120}};
inline constexpr PenToolKind kEraserKind{kToolEraser, &DrawState::eraserColour, 0, 255,
                                         1,           {0, 80, 40, 40}};

// The pen and the eraser: stamps a tip of the pen set along the stylus path into the picture,
// anti-aliased at sub-pixel positions or solid, and reports the screen rectangles it changed.
class PenTool {
  public:
    // `request` is the canvas's RedrawRequest for the tools; `tips` the set stamped from.
    PenTool(const PenToolKind& kind, RedrawRequest& request,
            const pattern_set& tips = CurrentPatternSet());

    // The picture and toolbar of an opening canvas; kept until the canvas closes.
    void Attach(Picture& picture, ToolbarLink& toolbar);

    // Screen points are window coordinates, picture points picture pixels.
    ActionResult StrokeBegin(int screenX, int screenY, int pictureX, int pictureY);
    ActionResult StrokeMove(int screenX, int screenY, int pictureX, int pictureY);
    ActionResult StrokeEnd(int screenX, int screenY, int pictureX, int pictureY);

    const PenToolKind& kind() const { return kind_; }
    // Anti-aliasing is used when it is on and the picture is not a palette picture.
    bool UsesAntialias() const;

    std::int32_t antialias;
    std::int32_t density;  // 0 to 255
    std::int32_t tip;      // 0 to 23

  private:
    void StampAt(float x, float y, bool verticalFraction);
    void DrawSegment(int x0, int y0, int x1, int y1);
    Rect StrokeRect(int screenX, int screenY) const;
    void Remember(int screenX, int screenY, int pictureX, int pictureY);

    const PenToolKind& kind_;
    RedrawRequest& request_;
    const pattern_set& tips_;
    Picture* picture_ = nullptr;
    ToolbarLink* toolbar_ = nullptr;
    std::int32_t lastScreenX_ = 0;
    std::int32_t lastScreenY_ = 0;
    std::int32_t lastPictureX_ = 0;
    std::int32_t lastPictureY_ = 0;
    std::int32_t width_ = 1;  // of the tip, taken when a stroke starts
    std::int32_t skipCounter_ = 0;
    // The tip at the stroke's density, made when the stroke starts.
    PreparedTip prepared_;
};

}  // namespace dorimo
